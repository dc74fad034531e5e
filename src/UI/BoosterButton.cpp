/*
 * Draws one booster's state and reacts to taps while it is locked. ToggleSelection and
 * ToggleAvailability store the flags, Refresh combines the selection with BoosterManager's balance
 * and infinite mode to pick the background, chip and corner icon, and a balance event repeats that
 * while the button is enabled. The lock stays apart from Refresh: it swaps two panels and
 * overrides SetInteractable.
 */
#include "UI/BoosterButton.hpp"

#include "Appendix/BoosterManager.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/GameTexts.hpp"

#include <string>

namespace SW::UI
{
using namespace Engine;
using Appendix::BoosterManager;

bool BoosterButton::Interactable() const
{
    // Without a group nothing can disable the button, so it counts as interactable.
    return m_group == nullptr || m_group->Interactable;
}

void BoosterButton::SetInteractable(bool interactable)
{
    if (m_group == nullptr)
        return;
    // A locked button stays opaque and interactable whatever was asked, so its taps still reach
    // OnClicked and shake the lock.
    if (m_locked)
    {
        m_group->Alpha = 1.0f;
        m_group->Interactable = true;
        return;
    }
    m_group->Alpha = interactable ? 1.0f : 0.5f;
    m_group->Interactable = interactable;
}

bool BoosterButton::ShowsPlus() const
{
    return m_showsPlus && m_additionalIcon != nullptr && m_additionalIcon->ActiveSelf();
}

bool BoosterButton::ShowsInfiniteBadge() const
{
    return m_infiniteChip != nullptr && m_infiniteChip->ActiveSelf();
}

void BoosterButton::Refresh()
{
    const int balance = BoosterManager::GetBalance(m_booster);
    if (m_chipLabel != nullptr)
        m_chipLabel->SetText(std::to_string(balance));
    auto setBackground = [this](bool selected)
    {
        if (m_background != nullptr)
            m_background->SetColor(selected ? m_selectionBackgroundSP : m_normalBackgroundSP);
    };
    auto setCorner = [this](bool plus, bool shown)
    {
        m_showsPlus = plus;
        if (m_additionalIconImage != nullptr)
            m_additionalIconImage->SetSprite(plus ? m_purchaseIconSP : m_selectionIconSP);
        if (m_additionalIcon != nullptr)
            m_additionalIcon->SetActive(shown);
    };
    auto show = [](Node* node, bool shown)
    {
        if (node != nullptr)
            node->SetActive(shown);
    };
    // Infinite mode is tested first so that a balance of 0 shows the badge and not the plus sign.
    if (BoosterManager::IsInfiniteMode(m_booster))
    {
        setBackground(m_selected);
        setCorner(false, false);
        show(m_chip, false);
        show(m_infiniteChip, true);
    }
    else if (balance <= 0)
    {
        // Out of stock, the button looks unselected even if m_selected is true; the flag itself is
        // kept.
        setBackground(false);
        setCorner(true, true);
        show(m_chip, false);
        show(m_infiniteChip, false);
    }
    else
    {
        setBackground(m_selected);
        setCorner(false, m_selected);
        // Chip and check mark take turns: with 3 in stock, unselected shows the chip with 3,
        // selected shows the mark alone.
        show(m_chip, !m_selected);
        show(m_infiniteChip, false);
    }
}

void BoosterButton::ToggleAvailability(bool available, int minLevel)
{
    m_locked = !available;
    if (m_lockLabel != nullptr)
        m_lockLabel->SetText(GameTexts::Format("level.short.format", minLevel));
    if (m_lockPanel != nullptr)
        m_lockPanel->SetActive(m_locked);
    if (m_unlockPanel != nullptr)
        m_unlockPanel->SetActive(!m_locked);
    // Undoes the dimming an earlier SetInteractable(false) may have left.
    if (m_locked && m_group != nullptr)
    {
        m_group->Alpha = 1.0f;
        m_group->Interactable = true;
    }
}

void BoosterButton::ToggleSelection(bool selected, bool vfx)
{
    m_selected = selected;
    Refresh();
    if (vfx)
        PlayVfx();
}

void BoosterButton::AnimateHighlight(float duration)
{
    if (!Interactable() || m_icon == nullptr)
        return;
    m_highlightTween.Kill();
    // The killed pulse may have stopped midway, so the next one starts from scale 1.
    m_icon->SetLocalScale(1.0f);
    Sequence sequence = Sequence::Create();
    // Two yoyo loops of half the duration: for 0.5, the icon grows to 1.2 in 0.25 and returns to
    // 1.0 in 0.25.
    sequence.Append(Tweens::Scale(m_icon, 1.2f, duration / 2.0f).SetLoops(2, LoopType::Yoyo));
    m_highlightTween = sequence.SetLink(GetNode());
}

Vector3 BoosterButton::ParticleReceiverPosition() const
{
    const Node* node = m_particleReceiver != nullptr ? m_particleReceiver : GetNode();
    return node->Position();
}

void BoosterButton::Start()
{
    if (m_autoRefresh)
        Refresh();
}

void BoosterButton::OnEnable()
{
    if (m_button != nullptr)
        m_clickToken = m_button->OnClick.Subscribe([this] { OnClicked(); });
    m_balanceToken = BoosterManager::OnBalanceChanged.Subscribe(
        [this](Models::Game::Booster booster, std::int32_t, std::int32_t)
        {
            if (m_autoRefresh && booster == m_booster)
                Refresh();
        });
}

void BoosterButton::OnDisable()
{
    m_vfxTween.Kill(true);
    m_clickToken.Reset();
    m_balanceToken.Reset();
}

void BoosterButton::OnClicked()
{
    // Taps on an unlocked button belong to BoosterFragment, which subscribes to the same OnClick.
    if (!m_locked)
        return;
    Appendix::Feedbacks::ClickUnavailable();
    if (auto* rect =
            m_lockPanel != nullptr ? m_lockPanel->GetComponent<Engine::UI::RectTransform>() : nullptr)
    {
        m_lockShake.Kill(true);
        // Back to the rest position, so that quick taps don't shift the panel a little further
        // each time.
        rect->SetAnchoredPosition({0, 0});
        m_lockShake = Engine::UI::UiTweens::ShakeAnchorPos(rect, 0.5f, 5.0f, 10, 90.0f, false, true)
                          .SetEase(Ease::InOutBack);
    }
}

void BoosterButton::PlayVfx()
{
    if (m_vfx == nullptr)
        return;
    m_vfxTween.Kill(true);
    m_vfx->SetActive(true);
    m_vfx->SetLocalScale(0.6f);
    // The callback captures the node and not this, and the link ties the tween to that same node.
    m_vfxTween = Tweens::Scale(m_vfx, 1.4f, 0.3f)
                     .SetEase(Ease::OutQuad)
                     .OnComplete([vfx = m_vfx] { vfx->SetActive(false); })
                     .SetLink(m_vfx);
}

} // namespace SW::UI
