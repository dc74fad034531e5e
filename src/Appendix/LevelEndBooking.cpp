/*
 * Books a level's life, progress and rewards by calling the player profile and the feature ledgers
 * in a fixed order. A life is pledged at the start and settled once the result is known, and a win
 * also raises the reached level and the stars. ApplyGameResults then feeds the same result to the
 * chests and challenges that the timeline allows, and reports what it credited. It reads the
 * reached level from the profile, so BookWin has to run first.
 */
#include "Appendix/LevelEndBooking.hpp"

#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/Economy/PayoutProvider.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

namespace SW::Appendix
{
using Models::Game::GameplayStopReason;
using Models::Game::GameResult;
using Models::Game::ItemType;
using Norva::Features::Lives::LivesManager;
using namespace Norva::Features::Metagameplay;

namespace
{
// An item type absent from the outcome counts as 0, and so does a negative amount, so a caller
// can't take units away from a ledger.
std::int32_t CountOf(const GameResult& result, ItemType type)
{
    const auto it = result.Outcome.SpecialItems.find(type);
    return it == result.Outcome.SpecialItems.end() ? 0 : std::max(0, it->second);
}
} // namespace

bool LevelEndBooking::StartLevel()
{
    if (!LivesManager::HasLives())
    {
        return false;
    }
    LivesManager::StartPledge();
    return true;
}

void LevelEndBooking::BookWin(const GameResult& result)
{
    // The level is raised before the tracking call and before ApplyGameResults, which reports the
    // new level to the level chest: winning level 7 reports 8.
    Player::ReachNextLevel();
    Player::EarnStars(result.Outcome.Stars);
    HandleGameOverTracking(result);
}

void LevelEndBooking::HandleGameOverTracking(const GameResult& result)
{
    // Only LevelSuccess counts as a win; for any other reason the pledge ends as lost.
    const bool won = result.Reason == GameplayStopReason::LevelSuccess;
    LivesManager::EndPledge(won);
    if (Timeline::CanUseFeature(Timeline::Feature::CrownAssist))
    {
        CrownAssistLedger::TrackPlayedLevel(won, true);
    }
}

// Credits the result anew on each call, with no check for a repeat, so call it once per won level.
// Fields of a closed feature keep their defaults.
LevelEndBooking::AppliedResults LevelEndBooking::ApplyGameResults(const GameResult& result)
{
    AppliedResults applied;
    if (Timeline::CanUseFeature(Timeline::Feature::StarChest) && result.Outcome.Stars > 0)
    {
        StarChestLedger::CreditStars(result.Outcome.Stars, false);
        applied.StarChestStars = result.Outcome.Stars;
    }
    if (Timeline::CanUseFeature(Timeline::Feature::LevelChest))
    {
        const std::int32_t level = Player::GetReachedLevel();
        LevelChestLedger::ReachLevel(level, false);
        applied.LevelChestLevel = level;
    }
    if (Timeline::CanUseFeature(Timeline::Feature::CoinChallenge) && CoinChallengeLedger::ActiveChallenge())
    {
        if (const std::int32_t coins = CountOf(result, ItemType::Special_Coin); coins > 0)
        {
            CoinChallengeLedger::CreditUnits(coins, false);
            applied.CoinChallengeUnits = coins;
        }
    }
    if (Timeline::CanUseFeature(Timeline::Feature::WeeklyChallenge) &&
        !WeeklyChallengeLedger::HasCompleteAllSteps())
    {
        const std::optional<ItemType> type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
        // With no current item type the count is 0, which skips the block below and makes the
        // later use of *type valid.
        std::int32_t count = type ? CountOf(result, *type) : 0;
        if (count > 0)
        {
            if (WeeklyChallengeLedger::IsComboActive())
            {
                // An active combo doubles the items before crediting, so 3 collected items are
                // credited and reported as 6.
                count *= 2;
            }
            WeeklyChallengeLedger::CreditItems(count, *type, false);
            applied.WeeklyChallengeItems = count;
            if (WeeklyChallengeLedger::CanLevelUp())
            {
                // The step is read before LevelUp() so that the reward and rank are those of the
                // step just filled.
                if (const std::optional<WeeklyChallengeStep> step = WeeklyChallengeLedger::GetCurrentStep();
                    step && step->Reward)
                {
                    Norva::Features::Economy::PayoutProvider::Instance().Deliver(
                        *step->Reward, false, "reward", Engine::Format("weekly_R{0}", step->Rank));
                    applied.WeeklyReward = step->Reward;
                    applied.WeeklyRewardRank = step->Rank;
                }
                // Runs even when the step had no reward, so an empty step does not hold up the
                // challenge. At most one step is completed per call.
                WeeklyChallengeLedger::LevelUp();
            }
        }
    }
    return applied;
}

} // namespace SW::Appendix
