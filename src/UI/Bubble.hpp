#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "UI/UISkin.hpp"

#include <string>

namespace Engine
{
class Node;
}

namespace SW::UI
{

class Textable;

// A speech bubble with a title and a text; reversed it points the other way, text still readable.
class Bubble : public Engine::Component
{
public:
    Textable* m_titleLabel = nullptr;
    Textable* m_descriptionLabel = nullptr;
    Engine::Node* m_content = nullptr;
    Engine::Node* m_container = nullptr;

    void Setup(const std::string& title, const std::string& description, bool reverse);
    // An endless float: 10 units down and back, a second each way.
    void ToggleAnimate(bool enable);
    void Clear();
    bool IsFloating() const { return m_tween.IsPlaying(); }
    bool IsReversed() const;

    // A bubble `width` wide on `parent` whose height follows its title and text: its pivot at
    // `pivot`, its tail on the top or the bottom edge at `tailX` (0..1 from the left). Reversed,
    // only the frame turns over, so the tail moves to the mirrored place and the texts stay.
    // `tailRoom` leaves that much of the rectangle clear on the tail's side (the tail reaches into it).
    static Bubble* Create(Engine::Node* parent, const std::string& name, float width, Engine::Vector2 pivot,
                          float tailX, bool tailOnTop, float titleSize = UISkin::FontBody,
                          float textSize = UISkin::FontCaption, float tailRoom = 0.0f);

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Tween m_tween;
};

} // namespace SW::UI
