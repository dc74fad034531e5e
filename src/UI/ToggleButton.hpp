#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/Sprite.hpp"

namespace Engine::UI
{
class Image;
}

namespace SW::UI
{

// An on/off switch of the settings: check icon and background follow the state; turning it on
// with animation plays a shine across it.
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

    bool IsOn = false;

    void Toggle(bool isOn, bool animated);
    bool IsShining() const { return m_shine.IsPlaying(); }

protected:
    void OnDestroy() override { m_shine.Kill(false); }

private:
    Engine::Tween m_shine;
};

} // namespace SW::UI
