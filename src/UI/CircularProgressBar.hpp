/*
 * Setup is the one way in: it replaces the animation in progress, and the single tween is what
 * IsAnimating reports on.
 */
#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"

#include <functional>
#include <optional>

namespace Engine::UI
{
class Image;
}

namespace SW::UI
{

// A ring filled clockwise, with an end cap that rides on the fill's leading edge.
class CircularProgressBar : public Engine::Component
{
public:
    Engine::UI::Image* m_contentBar = nullptr;
    Engine::UI::Image* m_endingImage = nullptr;
    Engine::Node* m_endingAnchor = nullptr;
    // Fill amounts for progress 0 and 1; with 0.1 and 0.9 the ring never looks quite empty or
    // full.
    float m_minProgress = 0.0f;
    float m_maxProgress = 1.0f;
    Engine::Color m_defaultColor = Engine::Color::White();

    // Progress is clamped to 0 to 1. Without a colour the ring goes to m_defaultColor, not its
    // current colour.
    void Setup(float progress, std::optional<Engine::Color> targetColor = std::nullopt, bool animated = false,
               float duration = 0.5f, std::function<void()> onComplete = {});
    bool IsAnimating() const { return m_tween.IsPlaying(); }

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    void Apply(Engine::Color color, float fill, float angle);
    Engine::Tween m_tween;
};

} // namespace SW::UI
