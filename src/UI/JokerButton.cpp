/*
 * Keeps a joker button in step with the wallet and the lock state, and answers clicks with sound
 * and animation. While enabled, it listens to its button and to balance changes; a change in its
 * own currency leads to Refresh, which redraws the stock. ToggleAvailability sets m_locked, which
 * both SetInteractable and OnClicked consult.
 */
#include "UI/JokerButton.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Models/Game/JokerExtensions.hpp"
#include "UI/GameTexts.hpp"

#include <string>

namespace SW::UI
{
using namespace Engine;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;

bool JokerButton::Interactable() const
{
    // Without a group there is nothing to block the button, so it counts as interactable.
    return m_group == nullptr || m_group->Interactable;
}

void JokerButton::SetInteractable(bool interactable)
{
    if (m_group == nullptr)
        return;
    // A locked joker stays clickable so that the click can show the lock.
    if (m_locked)
    {
        m_group->Alpha = 1.0f;
        m_group->Interactable = true;
        return;
    }
    m_group->Alpha = interactable ? 1.0f : 0.5f;
    m_group->Interactable = interactable;
}

void JokerButton::Refresh()
{
    // A joker without a currency counts as stock 0. With 3 in stock the chip shows "3" and the
    // plus is hidden; at 0 it is the other way round.
    const auto currency = Models::Game::JokerExtensions::GetCurrency(m_joker);
    m_shownStock = currency ? Wallet::GetBalance(*currency) : 0;
    if (m_chipLabel != nullptr)
        m_chipLabel->SetText(std::to_string(m_shownStock));
    if (m_chip != nullptr)
        m_chip->SetActive(m_shownStock > 0);
    if (m_addButton != nullptr)
        m_addButton->SetActive(m_shownStock <= 0);
}

void JokerButton::ToggleAvailability(bool available, int minLevel)
{
    m_locked = !available;
    if (m_lockLabel != nullptr)
        m_lockLabel->SetText(GameTexts::Format("level.short.format", minLevel));
    if (m_lockPanel != nullptr)
        m_lockPanel->SetActive(m_locked);
    if (m_unlockPanel != nullptr)
        m_unlockPanel->SetActive(!m_locked);
    // Undoes an earlier dimming, as SetInteractable does for a locked joker. Unlocking leaves the
    // group as it was, so callers set the wanted state afterwards.
    if (m_locked && m_group != nullptr)
    {
        m_group->Alpha = 1.0f;
        m_group->Interactable = true;
    }
}

void JokerButton::AnimateHighlight(float duration)
{
    if (!Interactable() || m_container == nullptr)
        return;
    // A highlight stopped halfway would leave the container enlarged, and the new one would start
    // from that size.
    m_highlightTween.Kill();
    m_container->SetLocalScale(1.0f);
    Sequence sequence = Sequence::Create();
    if (m_shiny != nullptr)
        sequence.AppendCallback([shiny = m_shiny] { shiny->SetActive(true); });
    // Two yoyo loops of half the duration go up and back: 0.6 s means 0.3 s to 1.2 and 0.3 s back
    // to 1.
    sequence.Append(Tweens::Scale(m_container, 1.2f, duration / 2.0f).SetLoops(2, LoopType::Yoyo));
    if (m_shiny != nullptr)
        sequence.AppendCallback([shiny = m_shiny] { shiny->SetActive(false); });
    m_highlightTween = sequence.SetLink(GetNode());
}

Vector3 JokerButton::ParticleReceiverPosition() const
{
    const Node* node = m_particleReceiver != nullptr ? m_particleReceiver : GetNode();
    return node->Position();
}

void JokerButton::Start()
{
    if (m_autoRefresh)
        Refresh();
}

void JokerButton::OnEnable()
{
    if (m_button != nullptr)
        m_clickToken = m_button->OnClick.Subscribe([this] { OnClicked(); });
    m_walletToken = Wallet::OnCurrencyBalanceChanged.Subscribe(
        [this](std::int32_t, std::int32_t, Currency currency)
        {
            // The currency is looked up at each event, so m_joker may change while the button is
            // enabled.
            const auto own = Models::Game::JokerExtensions::GetCurrency(m_joker);
            if (m_autoRefresh && own && *own == currency)
                Refresh();
        });
}

void JokerButton::OnDisable()
{
    m_vfxTween.Kill(true);
    m_clickToken.Reset();
    m_walletToken.Reset();
}

void JokerButton::OnClicked()
{
    if (m_locked)
    {
        Appendix::Feedbacks::ClickUnavailable();
        if (auto* rect =
                m_lockPanel != nullptr ? m_lockPanel->GetComponent<Engine::UI::RectTransform>() : nullptr)
        {
            m_lockShake.Kill(true);
            // Each shake starts from (0, 0), so repeated clicks cannot make the panel drift. The
            // panel's resting position must therefore be (0, 0).
            rect->SetAnchoredPosition({0, 0});
            m_lockShake = Engine::UI::UiTweens::ShakeAnchorPos(rect, 0.5f, 5.0f, 10, 90.0f, false, true)
                              .SetEase(Ease::InOutBack);
        }
        return;
    }
    Appendix::Feedbacks::UseJoker();
    PlayVfx();
}

void JokerButton::PlayVfx()
{
    if (m_vfx == nullptr)
        return;
    // The old tween goes first because its completion hides the node; only then is the node shown
    // again for the new run.
    m_vfxTween.Kill(true);
    m_vfx->SetActive(true);
    m_vfx->SetLocalScale(0.6f);
    m_vfxTween = Tweens::Scale(m_vfx, 1.4f, 0.3f)
                     .SetEase(Ease::OutQuad)
                     .OnComplete([vfx = m_vfx] { vfx->SetActive(false); })
                     .SetLink(m_vfx);
}

} // namespace SW::UI
