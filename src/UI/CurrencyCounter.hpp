#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Features/Economy/Currency.hpp"
#include "UI/BaseCounter.hpp"

namespace Engine::UI
{
class Text;
}

namespace SW::UI
{

// The balance of one currency (the coins of the home screen and the popups). Rewards delivered
// without the wallet's notification land on it through SimulateBounce.
class CurrencyCounter : public BaseCounter
{
public:
    Norva::Features::Economy::Currency m_currency = Norva::Features::Economy::Currency::Coins;
    Engine::UI::Text* m_label = nullptr;
    Engine::Node* m_icon = nullptr;

    void Refresh() override;
    // Pulses `bounces` times and counts the shown number up by `count` over `maxDuration` after
    // `delay`; at the end it shows the wallet's balance.
    void SimulateBounce(int count, int bounces, float delay, float maxDuration);
    int Shown() const { return m_shown; }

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
