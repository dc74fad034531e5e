/*
 * Keeps a number on a label in step with the wallet, or counts it up ahead of the wallet's word.
 * While enabled, a subscription passes balance changes to Show; SimulateBounce drives the same
 * Show from a tween and ends with Refresh. The number last shown is kept in m_shown, from which a
 * simulated count starts.
 */
#include "UI/CurrencyCounter.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Wallet.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace SW::UI
{
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;

void CurrencyCounter::Show(int value)
{
    m_shown = value;
    if (m_label != nullptr)
        m_label->SetText(std::to_string(value));
}

void CurrencyCounter::Refresh()
{
    Show(Wallet::GetBalance(m_currency));
}

void CurrencyCounter::SimulateBounce(int count, int bounces, float delay, float maxDuration)
{
    if (count <= 0)
        return;
    // The earlier run is stopped before m_shown is read, so that a new count goes on from the
    // number on display.
    m_tween.Kill(false);
    const int from = m_shown;
    Engine::Node* target = m_icon != nullptr ? m_icon : GetNode();
    // A pulse cut short may have left the icon scaled; the new pulses start from its normal size.
    target->SetLocalScale({1, 1, 1});
    m_tween = Engine::Sequence::Create();
    m_tween.AppendInterval(delay);
    const int pulses = std::max(1, bounces);
    // Pulse starts are spread evenly: with delay 0.5, maxDuration 0.6 and 3 bounces they fall at
    // 0.5, 0.7 and 0.9.
    for (int i = 0; i < pulses; ++i)
        m_tween.Insert(delay + maxDuration * static_cast<float>(i) / static_cast<float>(pulses),
                       Engine::Tweens::PunchScale(target, {0.25f, 0.25f, 0.25f}, 0.1f));
    // From 100 with a count of 25, t = 0.5 gives 12.5, rounded to 13, and shows 113. The lower
    // bound keeps the tween's length above zero.
    m_tween.Insert(delay, Engine::Tweens::FromTo(0.0f, 1.0f, std::max(0.01f, maxDuration),
                                                 [this, from, count](float t)
                                                 { Show(from + static_cast<int>(std::lround(t * count))); }));
    m_tween.OnComplete([this] { Refresh(); }).SetLink(GetNode());
}

void CurrencyCounter::OnEnable()
{
    BaseCounter::OnEnable();
    m_balanceToken = Wallet::OnCurrencyBalanceChanged.Subscribe(
        [this](std::int32_t, std::int32_t balance, Currency currency)
        {
            if (currency == m_currency)
                Show(balance);
        });
    // Changes made while the counter was disabled were not heard, so the balance is read afresh.
    Refresh();
}

void CurrencyCounter::OnDisable()
{
    m_balanceToken.Reset();
    m_tween.Kill(false);
    BaseCounter::OnDisable();
}

CurrencyCounter* CurrencyCounter::Create(Engine::Node* parent, Currency currency)
{
    UIBuilder root(parent);
    root.Fill(UISkin::PanelDark, UIBuilder::Shape::Large, true);
    // A parent without a positive height counts as 110: the icon is then 121 wide and moved 16.5
    // to the left.
    const float height = root.Rect()->SizeDelta().y > 0 ? root.Rect()->SizeDelta().y : 110.0f;
    UIBuilder icon = root.Place("Icon", {0, 0.5f}, {height * 1.1f, height * 1.1f}, {-height * 0.15f, 0});
    icon.Icon(currency == Currency::Coins ? HudIcons::CT_COIN : HudIcons::CT_STAR);
    auto* counter = root.Node()->AddComponent<CurrencyCounter>();
    counter->m_currency = currency;
    counter->m_icon = icon.Node();
    counter->m_label = root.Child("Amount", height * 1.0f, 6, 24, 6).Value(height * 0.5f, UISkin::OnColor);
    counter->m_particleReceiver = icon.Node();
    if (currency == Currency::Coins)
        root.Node()->SetTag(CT_COINS_RECEIVER_TAG);
    return counter;
}

} // namespace SW::UI
