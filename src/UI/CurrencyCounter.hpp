#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Features/Economy/Currency.hpp"
#include "UI/BaseCounter.hpp"
#include "UI/ISimulatedBounce.hpp"

namespace Engine::UI
{
class Text;
}

namespace SW::UI
{

// The balance of one currency (the coins of the home screen and the popups). Rewards delivered
// without the wallet's notification land on it through SimulateBounce. A coin counter carries the
// coins' receiver tag, so that coin flights land on the one drawn on top.
class CurrencyCounter : public BaseCounter, public ISimulatedBounce
{
public:
    Norva::Features::Economy::Currency m_currency = Norva::Features::Economy::Currency::Coins;
    Engine::UI::Text* m_label = nullptr;
    Engine::Node* m_icon = nullptr;

    void Refresh() override;
    // Pulses `bounces` times and counts the shown number up by `count` over `maxDuration` after
    // `delay`; at the end it shows the wallet's balance.
    void SimulateBounce(int count, int bounces, float delay, float maxDuration) override;
    int Shown() const { return m_shown; }

    static constexpr const char* CT_COINS_RECEIVER_TAG = "Receiver_Coins";

    // A light pill with the currency's icon on its left end and the balance.
    static CurrencyCounter* Create(Engine::Node* parent, Norva::Features::Economy::Currency currency);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int value);

    Engine::EventToken m_balanceToken;
    Engine::Sequence m_tween;
    int m_shown = 0;
};

} // namespace SW::UI
