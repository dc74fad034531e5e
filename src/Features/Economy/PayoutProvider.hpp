#pragma once

#include "Features/Economy/Payout.hpp"
#include "Features/Economy/Reward.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Norva::Features::Economy
{

// Turns payouts into wallet credits, lives or time-limited modes. One per game (Instance()).
//
//   PayoutProvider::Instance().Deliver(*reward, true, "reward", "daily_D3");
//
// Coins and jokers are wallet credits, lives and infinite lives go to LivesManager. The services that
// live above the economy claim their payout types with SetHandler at start-up: the booster service
// (Boosters_A/B, LimitedTimeInfiniteBoosters_A/B) and the weekly challenge (LimitedTimeSpecialItemCombo).
// Until a handler is set, boosters are plain wallet credits and infinite boosters extend their timers
// ("timers.boosters.A.infinite.mode" ...); the combo without its ledger, and any unknown type, is
// logged as "[QT4] Unsupported payout: {0}." and skipped.
class PayoutProvider
{
public:
    using Handler = std::function<void(const Payout& _payout, bool _notify, std::string_view _itemType,
                                       std::string_view _itemID)>;

    static PayoutProvider& Instance();

    void Deliver(const Reward& _reward, bool _notify, std::string_view _itemType, std::string_view _itemID);
    void Deliver(const std::shared_ptr<Reward>& _reward, bool _notify, std::string_view _itemType,
                 std::string_view _itemID);
    void Deliver(const Payout& _payout, bool _notify, std::string_view _itemType, std::string_view _itemID);
    void Deliver(const std::vector<Payout>& _payouts, bool _notify, std::string_view _itemType,
                 std::string_view _itemID);

    // Routes one payout type to the service that owns it; an empty handler restores the default.
    void SetHandler(PayoutType _type, Handler _handler);

private:
    void ApplyPayout(const Payout& _payout, bool _notify, std::string_view _itemType,
                     std::string_view _itemID);

    std::array<Handler, 12> m_handlers;
};

} // namespace Norva::Features::Economy
