/*
 * Plays levels through booking and checks what a win, a loss, a missing life and the two timed
 * challenges leave in the wallet, the ledgers and the player's progress. Play is the usual path:
 * it stakes a life with StartLevel, builds a result and books it as a win or as a game over. A win
 * hands back AppliedResults, which the tests compare with the ledgers' own state. That state is
 * reached through static calls, so the fixture sets it up and releases it around each test, and
 * several plays in one test build on each other.
 */
#include "Appendix/LevelEndBooking.hpp"

#include "Appendix/MetagameServices.hpp"
#include "Appendix/Player.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;
using LedgerTest::At;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using SW::Appendix::LevelEndBooking;
using SW::Appendix::Player;
using SW::Models::Game::GameplayStopReason;
using SW::Models::Game::GameResult;
using SW::Models::Game::ItemType;

class LevelEndBookingTest : public LedgerTest::LedgerFixture
{
protected:
    LevelEndBookingTest()
    {
        Wallet::CreditCurrencyInitialBalancesEventually();
        m_timers.Start();
        m_lives.OnEnable();
        SW::Appendix::MetagameServices::Install();
    }
    ~LevelEndBookingTest() override
    {
        // The pledge is reached through static calls, so one left open by a test that stopped
        // early could outlive this fixture.
        LivesManager::EndPledge(false);
        SW::Appendix::MetagameServices::Uninstall();
    }

    // Takes the rank from the player's progress at the moment of the call, so a win has to be
    // booked after the result is built, not before. The level is made locally as a fallback, which
    // keeps the backend out of these tests.
    static GameResult Result(GameplayStopReason reason, std::int32_t stars,
                             std::map<ItemType, std::int32_t> specials = {})
    {
        SW::Models::Game::GameParams params = Player::GetNextGameParams();
        std::optional<SW::Models::Game::Level> level;
        EXPECT_TRUE(SW::Models::Game::Level::TryCreateFallback(params, level));
        SW::Models::Game::GameOutcome outcome;
        outcome.Stars = stars;
        outcome.SpecialItems = std::move(specials);
        return GameResult{params, *level, {}, reason, outcome, {}};
    }

    // A level played from start to end the way the screens book it.
    LevelEndBooking::AppliedResults Play(GameplayStopReason reason, std::int32_t stars,
                                         std::map<ItemType, std::int32_t> specials = {})
    {
        EXPECT_TRUE(LevelEndBooking::StartLevel());
        const GameResult result = Result(reason, stars, std::move(specials));
        // A success is booked first and applied second. Other reasons return empty AppliedResults,
        // so a test of a loss has to look at the ledgers instead.
        if (reason == GameplayStopReason::LevelSuccess)
        {
            LevelEndBooking::BookWin(result);
            return LevelEndBooking::ApplyGameResults(result);
        }
        LevelEndBooking::HandleGameOverTracking(result);
        return {};
    }

    LivesManager m_lives;
};

TEST_F(LevelEndBookingTest, AWinBooksProgressAndGivesTheLifeBack)
{
    const auto applied = Play(GameplayStopReason::LevelSuccess, 42);
    EXPECT_EQ(Player::GetReachedLevel(), 2);
    EXPECT_EQ(Player::GetEarnedStars(), 42);
    EXPECT_EQ(LivesManager::GetLivesBalance(), 5);
    EXPECT_EQ(StarChestLedger::CurrentUnits(), 42);
    // The chest follows the level reached, not the number of wins: one win at level 1 gives 2.
    EXPECT_EQ(LevelChestLedger::GetCurrentState().Progress, 2);
    EXPECT_EQ(applied.StarChestStars, 42);
    EXPECT_EQ(applied.LevelChestLevel, 2);
    EXPECT_EQ(CrownAssistLedger::CurrentTier(), 0) << "the crown is not open at level 1";
}

TEST_F(LevelEndBookingTest, ALossCostsALifeAndTheCrown)
{
    // High enough for the crown to be open. Two wins then raise its tier from 0 to 2 and the level
    // from 30 to 32.
    SetLevel(30);
    Play(GameplayStopReason::LevelSuccess, 5);
    Play(GameplayStopReason::LevelSuccess, 5);
    EXPECT_EQ(CrownAssistLedger::CurrentTier(), 2);
    const auto stars = StarChestLedger::CurrentUnits();
    // The lost level brings 9 stars, yet the chest must stay at the units read just before. The
    // staked life is not returned, which leaves 5 - 1 = 4.
    Play(GameplayStopReason::LevelFailure_FullStorage, 9, {{ItemType::Special_Coin, 3}});
    EXPECT_EQ(CrownAssistLedger::CurrentTier(), 0);
    EXPECT_EQ(LivesManager::GetLivesBalance(), 4);
    EXPECT_EQ(Player::GetReachedLevel(), 32);
    EXPECT_EQ(StarChestLedger::CurrentUnits(), stars) << "a lost level feeds no chest";
    std::optional<Norva::Features::Timers::Timer> regeneration;
    EXPECT_TRUE(m_timers.TryGetTimer(LivesManager::CT_RegenerationTimerID, regeneration));
}

TEST_F(LevelEndBookingTest, NoLifeNoLevel)
{
    Wallet::Set(0, Currency::Lives, false);
    EXPECT_FALSE(LevelEndBooking::StartLevel());
    EXPECT_FALSE(LivesManager::HasPendingPledge());
    // The balance stays at 0, so the next start succeeds through infinite mode alone.
    LivesManager::EnableInfiniteMode(std::chrono::minutes(30));
    EXPECT_TRUE(LevelEndBooking::StartLevel());
    LevelEndBooking::HandleGameOverTracking(Result(GameplayStopReason::UserCancellation, 0));
    EXPECT_EQ(LivesManager::GetLivesBalance(), 0) << "infinite lives stake nothing";
}

TEST_F(LevelEndBookingTest, WeekendCoinsAndWeeklyItemsAreCredited)
{
    SetLevel(40);
    SetNow(At(2026, 12, 26, 10)); // Saturday of a running weekend
    CoinChallengeState weekend;
    // The saved weekend starts on the 25th in local time, so the clock set above falls on its
    // second day.
    weekend.Reset(LedgerTest::LocalTicks(2026, 12, 25), 3);
    CoinChallengeLedger::SaveState(weekend, false);
    // Has to follow the change of the clock and come before the next line, which dereferences the
    // current item type and needs one to exist.
    WeeklyChallengeLedger::Sync();
    const ItemType weekly = *WeeklyChallengeLedger::GetCurrentChallengeItemType();

    auto applied = Play(GameplayStopReason::LevelSuccess, 10, {{ItemType::Special_Coin, 4}, {weekly, 2}});
    EXPECT_EQ(applied.CoinChallengeUnits, 4);
    EXPECT_EQ(CoinChallengeLedger::CurrentUnits(), 4);
    EXPECT_EQ(applied.WeeklyChallengeItems, 2);
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Progress, 2);
    // Two items are one short of the first step of 3.
    EXPECT_FALSE(applied.WeeklyReward);

    // With the combo on, 4 collected items count 8: the first step (3) is full and pays at once.
    WeeklyChallengeLedger::EnableSpecialItemCombo(std::chrono::minutes(30));
    // Read between the two wins, so the difference at the end holds just what the second one paid.
    const auto coins = Wallet::GetBalance(Currency::Coins);
    applied = Play(GameplayStopReason::LevelSuccess, 10, {{weekly, 4}});
    EXPECT_EQ(applied.WeeklyChallengeItems, 8);
    ASSERT_TRUE(applied.WeeklyReward);
    EXPECT_EQ(applied.WeeklyRewardRank, 1);
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Rank, 1);
    // Progress was 2, so 2 + 8 = 10 passes the step of 3, and the 7 left over do not count towards
    // the next rank.
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Progress, 0) << "the excess of a full step is lost";
    std::int32_t paid = 0;
    // A reward can mix payout types, so the coins are summed on their own before they are compared
    // with the wallet.
    for (const auto& payout : applied.WeeklyReward->Payouts)
    {
        paid += payout.Type == Norva::Features::Economy::PayoutType::Coins ? payout.Count : 0;
    }
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins + paid);
}

TEST_F(LevelEndBookingTest, ChallengesOutsideTheirTimeTakeNothing)
{
    // Same level and same four coins as in the weekend test; what differs is the date and that no
    // weekend was saved.
    SetLevel(40);
    SetNow(At(2026, 12, 22, 10)); // Tuesday: no weekend running
    const auto applied = Play(GameplayStopReason::LevelSuccess, 10, {{ItemType::Special_Coin, 4}});
    EXPECT_EQ(applied.CoinChallengeUnits, 0);
    EXPECT_EQ(CoinChallengeLedger::CurrentUnits(), 0);
}

} // namespace
