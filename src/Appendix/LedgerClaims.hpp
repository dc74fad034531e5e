#pragma once

#include "Features/Economy/Reward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace SW::Appendix
{

// Claims what a ledger has due, the way its badge or popup does: the reward is delivered through the
// payout provider with the ledger's labels, then the ledger moves on. Nothing due: no result and
// nothing changed.
//
//   if (auto claim = LedgerClaims::ClaimLevelChest()) showPayouts(claim->Reward->Payouts);
class LedgerClaims
{
public:
    struct Claim
    {
        std::shared_ptr<Norva::Features::Economy::Reward> Reward;
        std::string ItemID; // "daily_D3", "levelchest", "weekly_R2" ...
    };

    static std::optional<Claim> ClaimDailyGift();
    static std::optional<Claim> ClaimLevelChest();
    static std::optional<Claim> ClaimStarChest();
    static std::optional<Claim> ClaimCoinChallenge();
    static std::optional<Claim> ClaimWeeklyChallenge();

    static constexpr const char* CT_ItemType_Reward = "reward";
};

} // namespace SW::Appendix
