/*
 * Follows a daily gift streak: one claim per calendar day, a day number that grows with
 * consecutive claims, and rewards that repeat every seven days. The claimable day is worked out
 * from the stored claim and the current clock, so it can change without a write; Sync is what
 * clears a broken streak and schedules the timer for the next gift. The rewards come from a
 * progress scale held in static state, separate from the streak. Most scenarios therefore claim,
 * move the clock and look at the due day before and after Sync.
 */
#include "Features/DailyGift/DailyGiftLedger.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;
using namespace std::chrono_literals;
using LedgerTest::At;
using Status = DailyGiftLedger::ClaimStatus;

class DailyGiftLedgerTest : public LedgerTest::LedgerFixture
{
protected:
    // The scale is static and outlives a test. Clearing it keeps an empty scale set by one test
    // from reaching the next, which looks the table up again.
    ~DailyGiftLedgerTest() override { DailyGiftLedger::SetScale(nullptr); }

    // Claims whatever day is due under the current clock. The conditions run from left to right,
    // so the optional is read only when a day is due, and the result is true only if the claim
    // succeeded and also handed out a reward.
    static bool ClaimToday()
    {
        const auto day = DailyGiftLedger::GetClaimableDay();
        std::shared_ptr<Norva::Features::Economy::Reward> reward;
        return day && DailyGiftLedger::TryClaim(*day, reward) && reward;
    }
};

TEST_F(DailyGiftLedgerTest, OneGiftPerCalendarDay)
{
    SetNow(At(2026, 12, 22, 10));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 1);
    EXPECT_EQ(DailyGiftLedger::GetClaimStatus(1), Status::Claimable);
    EXPECT_EQ(DailyGiftLedger::GetClaimStatus(2), Status::Locked);
    EXPECT_FALSE(DailyGiftLedger::GetRemainingTimeUntilNextGift());
    EXPECT_FLOAT_EQ(DailyGiftLedger::ProgressUntilNextGift(), 1.0f);

    ASSERT_TRUE(ClaimToday());
    EXPECT_FALSE(DailyGiftLedger::Claimable());
    EXPECT_EQ(DailyGiftLedger::GetClaimStatus(1), Status::Claimed);
    // Gifts turn over at midnight, not 24 hours after the claim: from 10:00 that leaves 14 hours.
    EXPECT_EQ(DailyGiftLedger::GetRemainingTimeUntilNextGift(), 14h);
    SetNow(At(2026, 12, 22, 18));
    // Progress is measured over the calendar day, so 18:00 gives 18 / 24 = 0.75. Measured from the
    // claim at 10:00 it would be 8 / 14.
    EXPECT_FLOAT_EQ(DailyGiftLedger::ProgressUntilNextGift(), 0.75f);
    SetNow(At(2026, 12, 22, 23, 59, 59));
    EXPECT_FALSE(DailyGiftLedger::Claimable());
    EXPECT_FALSE(ClaimToday());

    SetNow(At(2026, 12, 23, 0));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 2);
    EXPECT_EQ(DailyGiftLedger::GetClaimStatus(1), Status::Claimed);
    EXPECT_EQ(DailyGiftLedger::GetClaimStatus(2), Status::Claimable);
}

TEST_F(DailyGiftLedgerTest, TheEighthDayShowsTheSecondWeekWithDayOnesReward)
{
    // Seven claims on consecutive days, 1 to 7 December, complete the first week.
    for (int d = 0; d < 7; ++d)
    {
        SetNow(At(2026, 12, 1 + d, 9));
        ASSERT_TRUE(ClaimToday()) << d;
    }
    SetNow(At(2026, 12, 8, 9));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 8);
    EXPECT_EQ(DailyGiftLedger::GetWeekCycle(), 1);
    for (int button = 1; button <= 7; ++button)
    {
        // Day numbers keep counting across weeks while the buttons stay 1 to 7: in week cycle 1,
        // button 1 stands for day 7 + 1 = 8. Only the reward wraps around, so day 8 pays the same
        // as day 1.
        const int day = DailyGiftLedger::GetWeekCycleBasedDay(button);
        EXPECT_EQ(day, 7 + button);
        EXPECT_EQ(DailyGiftLedger::GetClaimStatus(day), button == 1 ? Status::Claimable : Status::Locked);
        ASSERT_TRUE(DailyGiftLedger::GetReward(day));
        EXPECT_EQ(*DailyGiftLedger::GetReward(day), *DailyGiftLedger::GetReward(button));
    }
    // Right after the seventh claim the popup already turns to the next week.
    SetNow(At(2026, 12, 7, 20));
    EXPECT_EQ(DailyGiftLedger::GetWeekCycle(), 1);
}

TEST_F(DailyGiftLedgerTest, AMissedDayStartsTheStreakOver)
{
    SetNow(At(2026, 12, 20, 9));
    ASSERT_TRUE(ClaimToday());
    SetNow(At(2026, 12, 21, 9));
    ASSERT_TRUE(ClaimToday());
    // The last claim was on the 21st and nothing was claimed on the 22nd, so day 1 is due again.
    // The read reports this before Sync has cleared the stored streak.
    SetNow(At(2026, 12, 23, 9));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 1);

    int changes = 0;
    auto token = DailyGiftLedger::OnStateChanged.Subscribe([&] { ++changes; });
    DailyGiftLedger::Sync();
    EXPECT_EQ(DailyGiftLedger::GetCurrentState(), DailyGiftState{});
    EXPECT_EQ(changes, 1);
    // The state is already empty, so a second Sync must neither save nor notify.
    DailyGiftLedger::Sync();
    EXPECT_EQ(changes, 1) << "an empty streak is not written again";
}

TEST_F(DailyGiftLedgerTest, ClaimingDayOneOfABrokenStreakBeforeSyncStartsAtOne)
{
    SetNow(At(2026, 12, 20, 9));
    ASSERT_TRUE(ClaimToday());
    SetNow(At(2026, 12, 21, 9));
    ASSERT_TRUE(ClaimToday());
    // No Sync ran since the two claims, so the stored count is still 2. The claim itself has to
    // restart the count at 1 instead of carrying on to 3.
    SetNow(At(2026, 12, 25, 9));
    ASSERT_TRUE(ClaimToday());
    EXPECT_EQ(DailyGiftLedger::GetCurrentState().ClaimedDays, 1);
    SetNow(At(2026, 12, 26, 9));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 2);
}

TEST_F(DailyGiftLedgerTest, SettingTheClockBackNeverPaysTwiceForADay)
{
    SetNow(At(2026, 12, 22, 10));
    ASSERT_TRUE(ClaimToday());

    // Back by a day, and by a month: nothing due, and Sync keeps the streak.
    for (double back : {At(2026, 12, 21, 12), At(2026, 11, 22, 12)})
    {
        SetNow(back);
        EXPECT_FALSE(DailyGiftLedger::Claimable());
        EXPECT_FALSE(ClaimToday());
        DailyGiftLedger::Sync();
        EXPECT_EQ(DailyGiftLedger::GetCurrentState().ClaimedDays, 1);
        const auto remaining = DailyGiftLedger::GetRemainingTimeUntilNextGift();
        ASSERT_TRUE(remaining);
        EXPECT_GT(remaining->count(), 0);
        // The next gift stays tied to the day after the recorded claim, 23 December 00:00,
        // wherever the clock is moved. From 21 December 12:00 that is a wait of 36 hours, longer
        // than one day.
        EXPECT_EQ(remaining->count(), static_cast<std::int64_t>(At(2026, 12, 23) - back));
        // With more than a day to wait, a plain share of the day would drop below zero; the
        // progress must not.
        EXPECT_GE(DailyGiftLedger::ProgressUntilNextGift(), 0.0f);
    }

    // Forward again to the claim's next day: the streak goes on.
    SetNow(At(2026, 12, 23, 8));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 2);
    // Far forward: the streak is broken, one gift.
    SetNow(At(2027, 3, 1, 8));
    EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 1);
}

// A claim made while the clock was far ahead holds the gift back no longer than a month: past that,
// the streak counts as broken and day 1 is due.
TEST_F(DailyGiftLedgerTest, AClaimUnderAClockFarAheadDoesNotLockTheGift)
{
    struct Case
    {
        const char* name;
        double claimedAt;
        std::optional<std::int32_t> claimable; // at the right time, 2026-12-22 10:00
    };
    // Counted from 22 December, 23 January is 32 days ahead and 21 January is 30, so the two
    // middle cases lie on either side of the month.
    const Case cases[] = {
        {"three years ahead", At(2029, 12, 22, 10), 1},
        {"thirty-two days ahead", At(2027, 1, 23, 10), 1},
        {"thirty days ahead", At(2027, 1, 21, 10), std::nullopt},
        {"a day ahead", At(2026, 12, 23, 10), std::nullopt},
    };
    for (const Case& c : cases)
    {
        DailyGiftLedger::ResetLedger();
        SetNow(c.claimedAt);
        ASSERT_TRUE(ClaimToday()) << c.name;
        // A second claim under the same clock must fail, which shows that the first one was
        // recorded.
        ASSERT_TRUE(ClaimToday() == false) << c.name;

        SetNow(At(2026, 12, 22, 10));
        EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), c.claimable) << c.name;
        // The capture starts after the read above, so the message checked below has to come from
        // Sync.
        Engine::Log::Capture capture;
        DailyGiftLedger::Sync();
        if (c.claimable)
        {
            EXPECT_TRUE(capture.Contains("ahead of the clock")) << c.name;
            EXPECT_EQ(DailyGiftLedger::GetCurrentState(), DailyGiftState{}) << c.name;
            ASSERT_TRUE(ClaimToday()) << c.name;
            SetNow(At(2026, 12, 23, 10));
            EXPECT_EQ(DailyGiftLedger::GetClaimableDay(), 2) << c.name << ": the new streak goes on";
        }
        else
        {
            EXPECT_EQ(DailyGiftLedger::GetCurrentState().ClaimedDays, 1) << c.name;
            EXPECT_FALSE(ClaimToday()) << c.name;
        }
    }
}

TEST_F(DailyGiftLedgerTest, SyncSchedulesTheTimerUntilTheNextGift)
{
    // While a gift is due there is nothing to wait for, so Sync leaves no timer behind.
    SetNow(At(2026, 12, 22, 10));
    DailyGiftLedger::Sync();
    std::optional<Norva::Features::Timers::Timer> timer;
    EXPECT_FALSE(m_timers.TryGetTimer(DailyGiftLedger::CT_NextGiftTimerID, timer)) << "a gift is claimable";

    ASSERT_TRUE(ClaimToday());
    // The span is taken from the time of the Sync, not of the claim: 20:00 to midnight is 4 hours.
    SetNow(At(2026, 12, 22, 20));
    DailyGiftLedger::Sync();
    std::chrono::seconds span{};
    ASSERT_TRUE(m_timers.TryGetRemainingSpan(DailyGiftLedger::CT_NextGiftTimerID, span));
    EXPECT_EQ(span, 4h);
}

TEST_F(DailyGiftLedgerTest, TapsOnOtherDaysClaimNothing)
{
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    // Only day 1 is due on a fresh ledger. Day 8 matters here because it shares day 1's reward but
    // must still be refused, and 0 and -1 lie below the first day.
    for (int day : {0, 2, 7, 8, -1})
    {
        EXPECT_FALSE(DailyGiftLedger::TryClaim(day, reward)) << day;
        EXPECT_FALSE(reward);
    }
    EXPECT_EQ(DailyGiftLedger::GetCurrentState(), DailyGiftState{});
}

TEST_F(DailyGiftLedgerTest, WithoutAScaleNothingCanBeClaimed)
{
    // This is an empty scale, not a null one: null would make the ledger look for the authored
    // table again. The refused claim must also leave the streak untouched, or the player would
    // lose the day without a reward.
    DailyGiftLedger::SetScale(std::make_shared<FiniteProgressScale>());
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    EXPECT_TRUE(DailyGiftLedger::Claimable()) << "the day is there";
    EXPECT_FALSE(DailyGiftLedger::TryClaim(1, reward)) << "its reward is not";
    EXPECT_EQ(DailyGiftLedger::GetCurrentState(), DailyGiftState{});
}

TEST_F(DailyGiftLedgerTest, AMissingTableIsLoggedOnce)
{
    // The assets folder has to be switched before the scale is cleared and asked for, so that the
    // new lookup runs against a folder without the table.
    LedgerTest::ScopedAssetsDir assets(m_store.Folder() / "no-assets");
    DailyGiftLedger::SetScale(nullptr);
    Engine::Log::Capture capture;
    EXPECT_FALSE(DailyGiftLedger::Scale());
    EXPECT_FALSE(DailyGiftLedger::GetReward(1));
    // Both calls above fail for lack of a scale, yet only one error may be logged.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "[Norva] DailyGift has no available progress scale."),
              1u);
}

TEST_F(DailyGiftLedgerTest, TheAuthoredWeekHasSevenRewards)
{
    const auto scale = DailyGiftLedger::Scale();
    ASSERT_TRUE(scale);
    ASSERT_EQ(scale->Steps().size(), 7u);
    for (int day = 1; day <= 7; ++day)
    {
        const auto reward = DailyGiftLedger::GetReward(day);
        ASSERT_TRUE(reward) << day;
        EXPECT_FALSE(reward->Payouts.empty()) << day;
    }
    // The seventh, shown as a chest, is the biggest.
    EXPECT_GT(DailyGiftLedger::GetReward(7)->Payouts.size(), DailyGiftLedger::GetReward(1)->Payouts.size());
}

} // namespace
