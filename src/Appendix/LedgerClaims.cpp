/*
 * Turns a due ledger reward into a delivered one. Each claim method checks that the timeline
 * allows the feature, asks the ledger whether something is due, hands the reward to the payout
 * provider and returns it with its label. Progress lives in the ledgers alone, so a claim only
 * shares the reward with its caller.
 */
#include "Appendix/LedgerClaims.hpp"

#include "Appendix/Timeline.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/PayoutProvider.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

namespace SW::Appendix
{
using Norva::Features::Economy::PayoutProvider;
using Norva::Features::Economy::Reward;
using namespace Norva::Features::Metagameplay;

namespace
{
void Deliver(const LedgerClaims::Claim& claim, bool notify)
{
    PayoutProvider::Instance().Deliver(*claim.Reward, notify, LedgerClaims::CT_ItemType_Reward, claim.ItemID);
}
} // namespace

// Here the ledger moves on before delivery, unlike in the other claims: TryClaim can still refuse
// the day, and only its success supplies a reward to deliver. Day 3 is labelled "daily_D3".
std::optional<LedgerClaims::Claim> LedgerClaims::ClaimDailyGift()
{
    if (!Timeline::CanUseFeature(Timeline::Feature::DailyGift))
    {
        return std::nullopt;
    }
    const std::optional<std::int32_t> day = DailyGiftLedger::GetClaimableDay();
    std::shared_ptr<Reward> reward;
    if (!day || !DailyGiftLedger::TryClaim(*day, reward))
    {
        return std::nullopt;
    }
    Claim claim{reward, Engine::Format("daily_D{0}", *day)};
    Deliver(claim, true);
    return claim;
}

std::optional<LedgerClaims::Claim> LedgerClaims::ClaimLevelChest()
{
    std::shared_ptr<Reward> reward;
    // The tests run left to right, so the ledger is not asked for a reward while the feature is
    // closed or nothing is claimable.
    if (!Timeline::CanUseFeature(Timeline::Feature::LevelChest) || !LevelChestLedger::Claimable() ||
        !LevelChestLedger::TryGetNextReward(reward))
    {
        return std::nullopt;
    }
    Claim claim{reward, "levelchest"};
    Deliver(claim, true);
    // Comes after the fetch and the delivery, which both concern the reward that was due before
    // the ledger advanced.
    LevelChestLedger::Claim();
    return claim;
}

std::optional<LedgerClaims::Claim> LedgerClaims::ClaimStarChest()
{
    std::shared_ptr<Reward> reward;
    if (!Timeline::CanUseFeature(Timeline::Feature::StarChest) || !StarChestLedger::Claimable() ||
        !StarChestLedger::TryGetNextReward(reward))
    {
        return std::nullopt;
    }
    Claim claim{reward, "starchest"};
    Deliver(claim, true);
    StarChestLedger::Claim();
    return claim;
}

std::optional<LedgerClaims::Claim> LedgerClaims::ClaimCoinChallenge()
{
    std::shared_ptr<Reward> reward;
    // Needs a running challenge as well as a claimable reward, otherwise nothing is touched.
    if (!Timeline::CanUseFeature(Timeline::Feature::CoinChallenge) ||
        !CoinChallengeLedger::ActiveChallenge() || !CoinChallengeLedger::Claimable() ||
        !CoinChallengeLedger::TryGetNextReward(reward))
    {
        return std::nullopt;
    }
    Claim claim{reward, "coinchallenge"};
    Deliver(claim, true);
    CoinChallengeLedger::Claim();
    return claim;
}

std::optional<LedgerClaims::Claim> LedgerClaims::ClaimWeeklyChallenge()
{
    if (!Timeline::CanUseFeature(Timeline::Feature::WeeklyChallenge) || !WeeklyChallengeLedger::CanLevelUp())
    {
        return std::nullopt;
    }
    const std::optional<WeeklyChallengeStep> step = WeeklyChallengeLedger::GetCurrentStep();
    // A step without a reward ends the claim here, before LevelUp(), so the ledger stays on that
    // step.
    if (!step || !step->Reward)
    {
        return std::nullopt;
    }
    Claim claim{step->Reward, Engine::Format("weekly_R{0}", step->Rank)};
    // Delivered with notify off, where the other claims pass true.
    Deliver(claim, false);
    WeeklyChallengeLedger::LevelUp();
    return claim;
}

} // namespace SW::Appendix
