/*
 * Shows the combo factor and sizes the time bar by its right inset, where a larger inset means a
 * shorter bar. SetComboFactor stops the old drain, refills the bar and, given a duration, starts a
 * new drain. The background colour is separate and follows SetWarningRatio.
 */
#include "UI/ComboBar.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "UI/GameTexts.hpp"

#include <algorithm>

namespace SW::UI
{
using namespace Engine;

void ComboBar::SetComboFactor(int factor, std::optional<float> duration, std::function<void()> completion)
{
    m_factor = factor;
    if (m_label != nullptr)
        m_label->SetText(GameTexts::Format("counter.multiplicative.format", factor));
    // The old drain has to stop before the refill, as both write the same inset.
    m_comboTween.Kill();
    SetRightInset(m_barMinRight);
    if (!duration)
        return;
    // The bar is full at this point, so its current width is the full width.
    const float width = m_timeBar != nullptr ? m_timeBar->Size().x : 0.0f;
    // With m_barMinRight at 0, a width of 300 and a minimum length of 40 give an inset of 260. The
    // max keeps a bar already shorter than its minimum from growing.
    const float drained = std::max(m_barMinRight, width - m_barMinLength);
    m_comboTween = Tweens::FromTo(m_barMinRight, drained, *duration, [this](float v) { SetRightInset(v); })
                       .SetEase(Ease::Linear)
                       .SetLink(GetNode())
                       .OnComplete(
                           [completion = std::move(completion)]
                           {
                               if (completion)
                                   completion();
                           });
}

void ComboBar::SetWarningRatio(float ratio)
{
    // At 0.5 the default alpha is halfway between 0.85 and 0.95, so 0.90; a ratio of 1.5 counts as
    // 1.
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    if (m_background != nullptr)
        m_background->SetColor(Color{m_neutralColor.r + (m_warningColor.r - m_neutralColor.r) * r,
                                     m_neutralColor.g + (m_warningColor.g - m_neutralColor.g) * r,
                                     m_neutralColor.b + (m_warningColor.b - m_neutralColor.b) * r,
                                     m_neutralColor.a + (m_warningColor.a - m_neutralColor.a) * r});
}

void ComboBar::Clear()
{
    SetComboFactor(1);
    SetWarningRatio(0.0f);
}

float ComboBar::BarRightInset() const
{
    return m_timeBar != nullptr ? -m_timeBar->OffsetMax().x : 0.0f;
}

void ComboBar::SetRightInset(float inset)
{
    if (m_timeBar == nullptr)
        return;
    // Only x changes, so the bar's top edge stays where it was.
    const Vector2 max = m_timeBar->OffsetMax();
    m_timeBar->SetOffsetMax({-inset, max.y});
}

} // namespace SW::UI
