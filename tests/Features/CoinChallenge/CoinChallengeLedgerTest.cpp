/*
 * Exercises a challenge that runs over a weekend, from Friday midnight for three days, with a
 * ladder of steps filled by credited units. Reading the state creates and saves a weekend when
 * none is stored, while Sync replaces one that has ended or lies too far ahead and sets the
 * challenge timer. The tests move the fixture's clock between those calls, so the order of SetNow,
 * Sync and the reads decides which weekend they see.
 */
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"

#include "Features/CoinChallenge/CoinChallengeProgressComputer.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>
#include <set>

namespace
{
using namespace Norva::Features::Metagameplay;
using namespace std::chrono_literals;
using LedgerTest::At;
using LedgerTest::LocalTicks;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;

class CoinChallengeLedgerTest : public LedgerTest::LedgerFixture
{
protected:
    // Returns nullopt when the timer does not exist, which keeps that case apart from a timer that
    // exists with 0s left; the waiting state is expected to be the latter.
    std::optional<std::chrono::seconds> TimerLeft()
    {
        std::chrono::seconds span{};
        if (!m_timers.TryGetRemainingSpan(CoinChallengeLedger::CT_ChallengeTimerID, span))
            return std::nullopt;
        return span;
    }
};

TEST_F(CoinChallengeLedgerTest, TheFirstWeekendIsTheComingOne)
{
    struct Row
    {
        double now;
        std::int64_t start;
        bool active;
    };
    const Row rows[] = {
        {At(2026, 12, 22, 10), LocalTicks(2026, 12, 25), false}, // Tuesday: the coming Friday
        {At(2026, 12, 20, 10), LocalTicks(2026, 12, 25), false}, // Sunday
        {At(2026, 12, 25, 10), LocalTicks(2026, 12, 25), true},  // Friday: today
        {At(2026, 12, 26, 10), LocalTicks(2027, 1, 1), false},   // Saturday: this weekend is skipped
    };
    for (const Row& row : rows)
    {
        // Without the reset, the read below would find the weekend saved by the previous row
        // instead of creating one for this row's clock.
        CoinChallengeLedger::ResetLedger();
        SetNow(row.now);
        const CoinChallengeState state = CoinChallengeLedger::GetCurrentState();
        EXPECT_EQ(state.StartDate(), row.start);
        EXPECT_EQ(state.m_duration, 3);
        EXPECT_EQ(CoinChallengeLedger::ActiveChallenge(), row.active);
        EXPECT_TRUE(Keel::Storage::PrefStorage::HasKey(CoinChallengeLedger::PF_STATE)) << "created and saved";
    }
}

TEST_F(CoinChallengeLedgerTest, ActiveFromFridayMidnightToMondayMidnight)
{
    SetNow(At(2026, 12, 22, 10));
    // This read stores the weekend of 25 December while it is still Tuesday; the checks below then
    // move the clock around that stored weekend.
    CoinChallengeLedger::GetCurrentState();
    SetNow(At(2026, 12, 24, 23, 59, 59));
    EXPECT_FALSE(CoinChallengeLedger::ActiveChallenge());
    EXPECT_EQ(CoinChallengeLedger::GetRemainingTime(), 0s);
    // The start is inclusive and the end exclusive: 25 December 00:00 is active, while 28 December
    // 00:00, three days later, is already outdated.
    SetNow(At(2026, 12, 25, 0));
    EXPECT_TRUE(CoinChallengeLedger::ActiveChallenge());
    SetNow(At(2026, 12, 26, 12));
    // Saturday noon to Monday midnight is 12 + 24 = 36 hours.
    EXPECT_EQ(CoinChallengeLedger::GetRemainingTime(), 36h);
    SetNow(At(2026, 12, 28, 0));
    EXPECT_FALSE(CoinChallengeLedger::ActiveChallenge());
    EXPECT_TRUE(CoinChallengeLedger::GetCurrentState().IsOutdated());
}

TEST_F(CoinChallengeLedgerTest, SyncReplacesAnEndedWeekendAndSetsTheTimer)
{
    SetNow(At(2026, 12, 25, 12));
    CoinChallengeLedger::Sync();
    // Friday noon to Monday midnight is 12 + 48 = 60 hours.
    EXPECT_EQ(TimerLeft(), 60h);
    // Fifty units fill the first step, so the claim raises the rank and the next 30 units stay as
    // progress. Both values are then nonzero, and the zeros expected after the second Sync prove
    // that the whole state was replaced.
    CoinChallengeLedger::CreditUnits(50, false);
    CoinChallengeLedger::Claim();
    CoinChallengeLedger::CreditUnits(30, false);

    SetNow(At(2026, 12, 28, 0));
    CoinChallengeLedger::Sync();
    const CoinChallengeState state = CoinChallengeLedger::GetCurrentState();
    EXPECT_EQ(state.StartDate(), LocalTicks(2027, 1, 1));
    EXPECT_EQ(state.Rank, 0);
    EXPECT_EQ(state.Progress, 0);
    EXPECT_EQ(TimerLeft(), 0s) << "waiting: a timer that ends at the next check";
}

// A weekend stored while the clock was far ahead is replaced by the coming one; one stored a little
// ahead (a clock set back a few days) is kept.
TEST_F(CoinChallengeLedgerTest, AWeekendStoredUnderAClockFarAheadIsReplaced)
{
    struct Case
    {
        const char* name;
        double storedAt;
        std::int64_t start; // after Sync on Friday 2026-12-25 10:00
    };
    // All three are stored on a Tuesday, for the Friday that follows. Seen from 25 December 2026,
    // the weekend of 22 January 2027 is 28 days ahead and is kept, while that of 26 February 2027
    // is 63 days ahead and is replaced.
    const Case cases[] = {
        {"three years ahead", At(2029, 12, 18, 10), LocalTicks(2026, 12, 25)},
        {"two months ahead", At(2027, 2, 23, 10), LocalTicks(2026, 12, 25)},
        {"four weeks ahead", At(2027, 1, 19, 10), LocalTicks(2027, 1, 22)},
    };
    for (const Case& c : cases)
    {
        CoinChallengeLedger::ResetLedger();
        SetNow(c.storedAt);
        CoinChallengeLedger::Sync();
        // The five units mark the stored weekend: they survive if it is kept and are gone if it is
        // replaced. The credit is accepted although that weekend has not started yet.
        ASSERT_TRUE(CoinChallengeLedger::CreditUnits(5, false));

        SetNow(At(2026, 12, 25, 10));
        CoinChallengeLedger::Sync();
        const CoinChallengeState state = CoinChallengeLedger::GetCurrentState();
        EXPECT_EQ(state.StartDate(), c.start) << c.name;
        const bool replaced = c.start == LocalTicks(2026, 12, 25);
        EXPECT_EQ(CoinChallengeLedger::ActiveChallenge(), replaced) << c.name;
        EXPECT_EQ(state.Progress, replaced ? 0 : 5) << c.name;
        // A replaced weekend started today, so at 10:00 it has 72 - 10 = 62 hours left. A kept one
        // has not started, and its timer has 0s left.
        EXPECT_EQ(TimerLeft(), replaced ? std::optional(3 * 24h - 10h) : std::optional(0s)) << c.name;
    }
}

TEST_F(CoinChallengeLedgerTest, CoinItemsFillTheLadder)
{
    SetNow(At(2026, 12, 25, 12));
    EXPECT_TRUE(CoinChallengeLedger::CreditUnits(60, false));
    EXPECT_EQ(CoinChallengeLedger::CurrentUnits(), 50) << "the excess is lost";
    EXPECT_TRUE(CoinChallengeLedger::Claimable());
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    ASSERT_TRUE(CoinChallengeLedger::TryGetNextReward(reward));
    EXPECT_EQ(reward->Payouts, (std::vector<Payout>{{PayoutType::Coins, 50}}));
    EXPECT_TRUE(CoinChallengeLedger::Claim());
    EXPECT_EQ(CoinChallengeLedger::CurrentThreshold(), 100);
    EXPECT_EQ(CoinChallengeLedger::CurrentUnits(), 0);
    EXPECT_FALSE(CoinChallengeLedger::Claim()) << "an empty step";
    CoinChallengeLedger::CreditUnits(-5, false);
    EXPECT_EQ(CoinChallengeLedger::CurrentUnits(), 0);
    CoinChallengeLedger::CreditUnits(25, false);
    // The claim moved the ladder to the step of 100, so 25 units are a quarter of it.
    EXPECT_FLOAT_EQ(CoinChallengeLedger::CurrentProgress(), 0.25f);
}

TEST_F(CoinChallengeLedgerTest, StepThresholdsAndRewards)
{
    // From rank 2 on, the listed thresholds equal (rank - 1) * 100, so rank 10 gives 900. Rank 1
    // is the exception with 50, and each step above rank 0 pays as many coins as its threshold.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 0},   {1, 50},  {2, 100}, {3, 200},
                                                          {4, 300}, {5, 400}, {10, 900}};
    for (const auto& [rank, threshold] : rows)
    {
        EXPECT_EQ(CoinChallengeProgressComputer::GetThreshold(rank), threshold) << rank;
        const auto step = CoinChallengeProgressComputer().Compute(rank);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->Threshold, threshold);
        // Rank 0 is a valid step with no reward, unlike a negative rank, for which Compute returns
        // no step at all.
        if (rank == 0)
        {
            EXPECT_FALSE(step->Reward);
        }
        else
        {
            EXPECT_EQ(step->Reward->Payouts, (std::vector<Payout>{{PayoutType::Coins, threshold}}));
        }
    }
    EXPECT_FALSE(CoinChallengeProgressComputer().Compute(-1));
}

TEST_F(CoinChallengeLedgerTest, SpawnableCountsCoverZeroToFour)
{
    // Comparing the whole set catches both a count outside 0 to 4 and one that never comes up. It
    // needs enough draws: if the five counts were equally likely, 200 draws would miss one with a
    // chance of about 5 * 0.8^200, or 2e-19.
    std::set<std::int32_t> seen;
    for (int i = 0; i < 200; ++i)
    {
        seen.insert(CoinChallengeLedger::GetSpawnableItemCount());
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2, 3, 4}));
}

} // namespace
