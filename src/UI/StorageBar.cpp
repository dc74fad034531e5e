/*
 * Tracks which slots are in use and drives the red warning of the whole bar from a single ratio.
 * ToggleWarning sets that ratio at once, pulses it or fades it out, and SetWarningRatio passes it
 * on to the combo bar, both groups and the slots.
 */
#include "UI/StorageBar.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "UI/ComboBar.hpp"
#include "UI/StorageSlot.hpp"

#include <algorithm>

namespace SW::UI
{
using namespace Engine;

namespace
{
// A group at zero is deactivated rather than just transparent. Opacity is clamped, so a ratio of
// 1.2 shows as 1.
void ApplyGroup(Engine::UI::CanvasGroup* group, float ratio)
{
    if (group == nullptr)
        return;
    group->GetNode()->SetActive(ratio > 0.0f);
    group->Alpha = std::clamp(ratio, 0.0f, 1.0f);
}
} // namespace

void StorageBar::Setup(bool extraStorage)
{
    m_extraStorage = extraStorage;
    if (m_extraContainer != nullptr)
        m_extraContainer->SetActive(extraStorage);
}

std::vector<StorageSlot*> StorageBar::ActiveSlots() const
{
    std::vector<StorageSlot*> slots = m_slots;
    if (m_extraStorage)
        slots.insert(slots.end(), m_extraSlots.begin(), m_extraSlots.end());
    return slots;
}

Vector3 StorageBar::ParticleReceiverPosition() const
{
    const Node* node = m_particleReceiver != nullptr ? m_particleReceiver : GetNode();
    return node != nullptr ? node->Position() : Vector3{};
}

void StorageBar::ToggleWarning(bool enable, bool animated, float duration)
{
    // A pulse already running is left alone, so that repeated refreshes keep one steady beat.
    if (enable && animated && m_warningPulsing && m_warningTween.IsActive())
        return;
    // Pulse and fade share one tween, so the old one must stop before another writes the ratio.
    // The pulsing flag tells them apart: a running fade does not block a new pulse.
    m_warningTween.Kill();
    m_warningPulsing = false;
    if (!animated)
    {
        SetWarningRatio(enable ? 1.0f : 0.0f);
        return;
    }
    if (enable)
    {
        m_warningPulsing = true;
        // Each half of the pulse takes 0.5 s and it repeats without end; the duration argument
        // applies only to the animated fade out.
        m_warningTween = Tweens::FromTo(0.0f, 1.0f, 0.5f, [this](float v) { SetWarningRatio(v); })
                             .SetLoops(-1, LoopType::Yoyo)
                             .SetEase(Ease::InOutSine)
                             .SetLink(GetNode());
        return;
    }
    // Fading from the current ratio avoids a jump: a pulse stopped at 0.6 fades from 0.6.
    m_warningTween = Tweens::FromTo(m_warningRatio, 0.0f, duration, [this](float v) { SetWarningRatio(v); })
                         .SetEase(Ease::Linear)
                         .SetLink(GetNode());
}

void StorageBar::SetWarningRatio(float ratio)
{
    m_warningRatio = ratio;
    if (m_comboBar != nullptr)
        m_comboBar->SetWarningRatio(ratio);
    ApplyGroup(m_warningGroup, ratio);
    // Slot pointers are used unchecked, so neither list may contain null.
    for (StorageSlot* slot : m_slots)
        slot->SetWarningRatio(ratio);
    ApplyGroup(m_extraWarningGroup, ratio);
    for (StorageSlot* slot : m_extraSlots)
        slot->SetWarningRatio(ratio);
}

// Clearing the flag lets the next animated warning start a fresh pulse.
void StorageBar::OnDisable()
{
    m_warningTween.Kill();
    m_warningPulsing = false;
}

} // namespace SW::UI
