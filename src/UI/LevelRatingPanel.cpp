/*
 * Fades the question out and a thank-you in, then reports back. Clear restores the question for
 * the next use, and both methods share m_tween, so each stops a running sequence before it starts.
 */
#include "UI/LevelRatingPanel.hpp"

#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"

namespace SW::UI
{

static Engine::Tween FadeGroup(Engine::UI::CanvasGroup* group, float to, float duration)
{
    // The start alpha is read when the tween is built, not when it plays. That suits the first
    // step of a sequence; the later fade-out of the thanks needs its fixed 1.
    const float from = group->Alpha;
    return Engine::Tweens::FromTo(from, to, duration, [group](float a) { group->Alpha = a; });
}

void LevelRatingPanel::Clear()
{
    m_tween.Kill(false);
    m_tween = {};
    if (m_mainPanel != nullptr)
    {
        m_mainPanel->Alpha = 1.0f;
        m_mainPanel->Interactable = true;
    }
    if (m_thanksPanel != nullptr)
        m_thanksPanel->Alpha = 0.0f;
}

void LevelRatingPanel::DisplayThanks(bool autofade, float duration, std::function<void()> onComplete)
{
    // Blocked before the fade begins, so no second answer gets in.
    if (m_mainPanel != nullptr)
        m_mainPanel->Interactable = false;
    m_tween.Kill(false);
    m_tween = Engine::Sequence::Create();
    if (m_mainPanel != nullptr)
        m_tween.Append(FadeGroup(m_mainPanel, 0.0f, 0.25f));
    if (m_thanksPanel != nullptr)
    {
        Engine::UI::CanvasGroup* thanks = m_thanksPanel;
        m_tween.Append(Engine::Tweens::FromTo(0.0f, 1.0f, 0.25f, [thanks](float a) { thanks->Alpha = a; }));
        if (autofade)
        {
            // With a duration of 2 s the sequence lasts 0.25 + 0.25 + 2 + 0.25 = 2.75 s; without
            // autofade, 0.5 s.
            m_tween.AppendInterval(duration);
            m_tween.Append(
                Engine::Tweens::FromTo(1.0f, 0.0f, 0.25f, [thanks](float a) { thanks->Alpha = a; }));
        }
    }
    m_tween.SetUnscaled(true).SetLink(GetNode()).OnComplete(
        [onComplete = std::move(onComplete)]
        {
            if (onComplete)
                onComplete();
        });
}

} // namespace SW::UI
