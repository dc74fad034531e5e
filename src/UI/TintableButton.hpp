#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/UI/Sprite.hpp"

#include <array>

namespace Engine::UI
{
class Image;
}

namespace SW::UI
{

// A button whose face shows one of four looks: neutral, positive, negative or unusable.
class TintableButton : public Engine::Component
{
public:
    enum class Tint
    {
        Neutral = 0,
        Positive = 1,
        Negative = 2,
        Unusable = 3,
    };

    Engine::UI::Image* m_container = nullptr;
    Engine::UI::Sprite m_neutralTintSP;
    Engine::UI::Sprite m_negativeTintSP;
    Engine::UI::Sprite m_unusableTintSP;
    Engine::UI::Sprite m_positiveTintSP;
    // Our pictures are white shapes tinted per look; by Tint value.
    std::array<Engine::Color, 4> m_tintColors{Engine::Color::White(), Engine::Color::White(),
                                              Engine::Color::White(), Engine::Color::White()};

    void Setup(Tint tint);
    Tint CurrentTint() const { return m_tint; }

private:
    Tint m_tint = Tint::Neutral;
};

} // namespace SW::UI
