#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/Sprite.hpp"

namespace Engine::UI
{
class Image;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI
{

// An on/off switch of the settings: check icon and background follow the state; turning it on
// with animation plays a shine across it. A switch with a knob slides it to its side (at once
// without animation).
class ToggleButton : public Engine::Component
{
public:
    Engine::UI::Image* m_background = nullptr;
    Engine::Node* m_checkIcon = nullptr;
    Engine::Node* m_shiny = nullptr;
    Engine::UI::Sprite m_normalBackgroundSP;
    Engine::UI::Sprite m_selectedBackgroundSP;
    Engine::Color m_normalColor = Engine::Color::White();
    Engine::Color m_selectedColor = Engine::Color::White();
    // Optional: the knob of a sliding switch and its anchored positions.
    Engine::UI::RectTransform* m_knob = nullptr;
    Engine::Vector2 m_knobOffPosition;
    Engine::Vector2 m_knobOnPosition;

    bool IsOn = false;

    void Toggle(bool isOn, bool animated);
    bool IsShining() const { return m_shine.IsPlaying(); }
    bool IsSliding() const { return m_slide.IsPlaying(); }

protected:
    void OnDestroy() override
    {
        m_shine.Kill(false);
        m_slide.Kill(false);
    }

private:
    Engine::Tween m_shine;
    Engine::Tween m_slide;
};

} // namespace SW::UI
