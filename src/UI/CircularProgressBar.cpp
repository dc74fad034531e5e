/*
 * Maps a progress to a colour, a fill amount and a cap angle, then applies them at once or through
 * one tween that blends all three. Both ways end in Apply, which skips the parts that are not
 * assigned.
 */
#include "UI/CircularProgressBar.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Image.hpp"

#include <algorithm>

namespace SW::UI
{

void CircularProgressBar::Apply(Engine::Color color, float fill, float angle)
{
    if (m_contentBar != nullptr)
    {
        m_contentBar->SetColor(color);
        m_contentBar->SetFillAmount(fill);
    }
    if (m_endingImage != nullptr)
        m_endingImage->SetColor(color);
    if (m_endingAnchor != nullptr)
        m_endingAnchor->SetLocalRotation(Engine::Quaternion::AngleAxis(angle, {0, 0, 1}));
}

void CircularProgressBar::Setup(float progress, std::optional<Engine::Color> targetColor, bool animated,
                                float duration, std::function<void()> onComplete)
{
    m_tween.Kill(true);
    // Cleared as well as killed, so the path without animation leaves no old tween for IsAnimating
    // to ask.
    m_tween = {};
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // With a range of 0.1 to 0.9, progress 0.25 gives 0.1 + 0.25 * 0.8 = 0.3.
    const float fill = m_minProgress + p * (m_maxProgress - m_minProgress);
    const Engine::Color color = targetColor.value_or(m_defaultColor);
    // The cap turns by the fill, not the progress: 0.3 gives -108 degrees. It stops at one full
    // turn.
    const float angle = fill < 0.0f ? 0.0f : -360.0f * std::min(fill, 1.0f);
    if (!animated)
    {
        Apply(color, fill, angle);
        // onComplete belongs to the tween and is not called on this path.
        return;
    }
    // The blend starts from what the bar shows now; without a bar, start and target are equal.
    const Engine::Color fromColor = m_contentBar != nullptr ? m_contentBar->GetColor() : color;
    const float fromFill = m_contentBar != nullptr ? m_contentBar->FillAmount() : fill;
    const float fromAngle = fromFill < 0.0f ? 0.0f : -360.0f * std::min(fromFill, 1.0f);
    m_tween =
        Engine::Tweens::FromTo(0.0f, 1.0f, duration,
                               [this, fromColor, color, fromFill, fill, fromAngle, angle](float t)
                               {
                                   Apply(Engine::Color::Lerp(fromColor, color, t),
                                         Engine::Lerp(fromFill, fill, t), Engine::Lerp(fromAngle, angle, t));
                               })
            .SetLink(GetNode())
            .OnComplete(
                [onComplete = std::move(onComplete)]
                {
                    if (onComplete)
                        onComplete();
                });
}

} // namespace SW::UI
