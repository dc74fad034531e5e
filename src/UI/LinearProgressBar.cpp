/*
 * Turns a progress value into a bar width and sets it at once or animates it. Each Setup call ends
 * the previous animation, puts the complete bar and check mark into their final state, and only
 * then, if animated, rewinds them to fade in after the bar has grown.
 */
#include "UI/LinearProgressBar.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"

#include <algorithm>

namespace SW::UI
{

void LinearProgressBar::Setup(float progress, bool animated, float duration, std::function<void()> onComplete)
{
    m_tween.Kill(true);
    m_tween = {};
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float fill = m_minProgress + p * (m_maxProgress - m_minProgress);
    const float outerWidth = m_outerBar != nullptr ? m_outerBar->Size().x : 0.0f;
    // With limits 0.1 and 0.9, progress 0.25 gives a fill of 0.3. An outer width of 220 less
    // margins of 10 each leaves 200, so w is 60, or 80 if m_minWidth is 80.
    const float w = std::max(fill * (outerWidth - m_leftMargin - m_rightMargin), m_minWidth);
    const float h = m_contentBar != nullptr ? m_contentBar->Size().y : 0.0f;
    // Tested on the clamped value, so progress above 1 counts as complete too.
    const bool complete = p >= 1.0f;

    auto* completeRect = m_completeBar != nullptr
                             ? m_completeBar->GetNode()->GetComponent<Engine::UI::RectTransform>()
                             : nullptr;
    if (m_completeBar != nullptr)
    {
        m_completeBar->Alpha = 1.0f;
        m_completeBar->GetNode()->SetActive(complete);
        if (completeRect != nullptr)
            completeRect->SetSizeDelta({w, h});
    }
    if (m_checkmark != nullptr)
    {
        m_checkmark->SetLocalScale(1.0f);
        m_checkmark->SetActive(m_showCompleteCheck);
    }
    if (m_contentBar == nullptr)
        return;
    if (!animated)
    {
        m_contentBar->SetSizeDelta({w, h});
        return;
    }
    m_tween = Engine::Sequence::Create();
    m_tween.Append(Engine::UI::UiTweens::SizeDelta(m_contentBar, {w, h}, duration));
    if (complete && m_completeBar != nullptr)
    {
        Engine::UI::CanvasGroup* group = m_completeBar;
        group->Alpha = 0.0f;
        m_tween.Append(Engine::Tweens::FromTo(0.0f, 1.0f, 0.2f, [group](float a) { group->Alpha = a; }));
        if (m_checkmark != nullptr)
        {
            m_checkmark->SetLocalScale(0.0f);
            // Joined to the fade, so both run together once the bar is full: with the default
            // duration, from 0.5 s to 0.7 s.
            m_tween.Join(
                Engine::Tweens::Scale(m_checkmark, 1.0f, 0.2f).SetEase(Engine::Ease::InOutBack, 4.0f));
        }
    }
    m_tween.OnComplete(
        [onComplete = std::move(onComplete)]
        {
            if (onComplete)
                onComplete();
        });
    m_tween.SetLink(GetNode());
}

} // namespace SW::UI
