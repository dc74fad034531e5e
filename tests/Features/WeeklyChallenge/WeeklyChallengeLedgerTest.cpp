/*
 * Exercises the weekly challenge on fixed dates, through a ledger that is called statically and
 * keeps its state between calls. Sync comes first: it opens the week of the latest Friday,
 * replaces a week that is over or too far ahead, and sets the challenge timer. Credited items then
 * fill the current step, and LevelUp moves on to the next once it is full. The rewards decide how
 * many steps there are, and the number of the week picks the item type that counts. Both tables
 * are shared across tests, so the fixture drops them at the end.
 */
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

#include "Appendix/MetagameServices.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/Economy/PayoutProvider.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;
using namespace std::chrono_literals;
using LedgerTest::At;
using LedgerTest::LocalTicks;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;
using Norva::Features::Economy::Reward;
using Norva::Features::Economy::RewardCollection;
using SW::Models::Game::ItemType;
using Status = WeeklyChallengeStep::Status;

class WeeklyChallengeLedgerTest : public LedgerTest::LedgerFixture
{
protected:
    ~WeeklyChallengeLedgerTest() override
    {
        // With null in place the next use looks the table up in the assets again, so a table set
        // by one test does not reach another.
        WeeklyChallengeLedger::SetRewards(nullptr);
        WeeklyChallengeLedger::SetItemTypes(nullptr);
    }

    // Gives the week count steps paying 10, 20, 30 coins and so on, so a reward's amount tells
    // which step it belongs to.
    static void UseRewards(int count)
    {
        auto rewards = std::make_shared<RewardCollection>();
        for (int i = 0; i < count; ++i)
        {
            rewards->Rewards.push_back(Reward::Create(Payout{PayoutType::Coins, 10 * (i + 1)}));
        }
        WeeklyChallengeLedger::SetRewards(rewards);
    }
    // Returns nullopt when no timer has the id, which keeps a missing timer apart from one with
    // zero seconds left.
    std::optional<std::chrono::seconds> TimerLeft(std::string_view id)
    {
        std::chrono::seconds span{};
        if (!m_timers.TryGetRemainingSpan(id, span))
            return std::nullopt;
        return span;
    }
    // Needs an item type table: without one the ledger returns no type and there is nothing to
    // dereference.
    static ItemType ThisWeek() { return *WeeklyChallengeLedger::GetCurrentChallengeItemType(); }
};

TEST_F(WeeklyChallengeLedgerTest, TheFirstWeekStartsOnThePreviousFriday)
{
    SetNow(At(2026, 12, 23, 15)); // Wednesday
    WeeklyChallengeLedger::Sync();
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().LastStartDate(), LocalTicks(2026, 12, 18));
    // Nine hours are left of Wednesday, then all of Thursday, up to midnight at the start of
    // Friday the 25th. A late first Sync does not lengthen the week.
    EXPECT_EQ(TimerLeft(WeeklyChallengeLedger::CT_ChallengeTimerID), 1 * 24h + 9h);
    EXPECT_FALSE(TimerLeft(WeeklyChallengeLedger::CT_ComboTimerID));
}

TEST_F(WeeklyChallengeLedgerTest, AWeekEndsSevenDaysAfterItsStart)
{
    SetNow(At(2026, 12, 18, 0));
    WeeklyChallengeLedger::Sync();
    // Three items are exactly the first threshold, so the LevelUp below succeeds and leaves a rank
    // that the new week has to reset.
    WeeklyChallengeLedger::CreditItems(3, ThisWeek(), false);
    WeeklyChallengeLedger::LevelUp();
    WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
    WeeklyChallengeLedger::EnableSpecialItemCombo(30min);

    // One minute before the week ends, Sync must leave the rank alone.
    SetNow(At(2026, 12, 24, 23, 59));
    WeeklyChallengeLedger::Sync();
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Rank, 1) << "six days and a bit: the same week";

    SetNow(At(2026, 12, 25, 10)); // Friday
    WeeklyChallengeLedger::Sync();
    const WeeklyChallengeState state = WeeklyChallengeLedger::GetCurrentState();
    EXPECT_EQ(state.LastStartDate(), LocalTicks(2026, 12, 25));
    EXPECT_EQ(state.Rank, 0);
    EXPECT_FALSE(state.HasDisplayedIntroduction());
    EXPECT_FALSE(state.IsComboActive());
    // The new week counts from Friday's midnight, not from the Sync at 10:00, so 14 hours of
    // Friday and six more days remain.
    EXPECT_EQ(TimerLeft(WeeklyChallengeLedger::CT_ChallengeTimerID), 6 * 24h + 14h);
}

// A week stored while the clock was far ahead would keep its item type and its finished steps for
// years; it gives way to this week. A week a few days ahead (a clock set back) is kept.
TEST_F(WeeklyChallengeLedgerTest, AWeekStoredUnderAClockFarAheadGivesWayToThisWeek)
{
    struct Case
    {
        const char* name;
        double storedAt;
        std::int64_t start; // after Sync on Wednesday 2026-12-23
    };
    // Seen from 23 December, the stored weeks start about three years, 58 days and two days ahead.
    // The first two are replaced by the week of the 18th and the last one stays.
    const Case cases[] = {
        {"three years ahead", At(2029, 12, 19, 15), LocalTicks(2026, 12, 18)},
        {"two months ahead", At(2027, 2, 24, 15), LocalTicks(2026, 12, 18)},
        {"five days ahead", At(2026, 12, 28, 15), LocalTicks(2026, 12, 25)},
    };
    for (const Case& c : cases)
    {
        // Clears the week of the previous case, so the Sync under the wrong clock opens a new one.
        WeeklyChallengeLedger::ResetLedger(false);
        SetNow(c.storedAt);
        WeeklyChallengeLedger::Sync();
        WeeklyChallengeState stored = WeeklyChallengeLedger::GetCurrentState();
        // Rank counts finished steps, so a rank equal to the number of steps marks the whole week
        // as done.
        stored.Rank = static_cast<std::int32_t>(WeeklyChallengeLedger::GetSteps().size());
        WeeklyChallengeLedger::SaveState(stored, false);
        ASSERT_TRUE(WeeklyChallengeLedger::HasCompleteAllSteps()) << c.name;

        SetNow(At(2026, 12, 23, 15));
        WeeklyChallengeLedger::Sync();
        EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().LastStartDate(), c.start) << c.name;
        // The finished steps go with their week: they survive where the stored week is kept and
        // are gone where it was replaced.
        EXPECT_EQ(WeeklyChallengeLedger::HasCompleteAllSteps(), c.start != LocalTicks(2026, 12, 18))
            << c.name;
    }
}

TEST_F(WeeklyChallengeLedgerTest, RemainingTimeRunsToTheNextFridayAfterToday)
{
    // At midnight on a Friday the answer is seven days, not zero, because the Friday that has just
    // begun does not count. No Sync is needed, as the time follows from the clock.
    const std::pair<double, std::chrono::seconds> rows[] = {
        {At(2026, 12, 25, 0), 7 * 24h}, // Friday
        {At(2026, 12, 26, 0), 6 * 24h}, // Saturday
        {At(2026, 12, 24, 18), 6h},     // Thursday evening
    };
    for (const auto& [now, left] : rows)
    {
        SetNow(now);
        EXPECT_EQ(WeeklyChallengeLedger::GetRemainingTime(), left);
    }
}

TEST_F(WeeklyChallengeLedgerTest, ItemsFillTheStepsAndOnlyThisWeeksTypeCounts)
{
    WeeklyChallengeLedger::Sync();
    const ItemType type = ThisWeek();
    // Picks a weekly type that is certain not to be this week's, whichever week the fixture's date
    // falls in.
    const ItemType other =
        type == ItemType::Special_Weekly_1 ? ItemType::Special_Weekly_2 : ItemType::Special_Weekly_1;
    EXPECT_FALSE(WeeklyChallengeLedger::CreditItems(5, other, false));
    EXPECT_FALSE(WeeklyChallengeLedger::CreditItems(5, ItemType::Special_Coin, false));
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Progress, 0);

    EXPECT_FALSE(WeeklyChallengeLedger::LevelUp()) << "an empty step";
    // Five items go into a step that needs three. Progress stops at 3, and the two left over are
    // not carried into the next step, which starts at 0.
    EXPECT_TRUE(WeeklyChallengeLedger::CreditItems(5, type, false));
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Progress, 3);
    EXPECT_TRUE(WeeklyChallengeLedger::CanLevelUp());
    EXPECT_TRUE(WeeklyChallengeLedger::LevelUp());
    const auto step = WeeklyChallengeLedger::GetCurrentStep();
    ASSERT_TRUE(step);
    // The stored rank is now 1, the number of finished steps, while steps are numbered from 1, so
    // the current one is step 2.
    EXPECT_EQ(step->Rank, 2);
    EXPECT_EQ(step->TotalItems, 18);
    EXPECT_EQ(step->CollectedItems, 0);
    EXPECT_EQ(step->CurrentStatus, Status::InProgress);
}

TEST_F(WeeklyChallengeLedgerTest, TheStepListOfAWeek)
{
    UseRewards(5);
    WeeklyChallengeLedger::Sync();
    WeeklyChallengeState state = WeeklyChallengeLedger::GetCurrentState();
    // Two steps are finished and the third holds 7 items.
    state.Rank = 2;
    state.Progress = 7;
    WeeklyChallengeLedger::SaveState(state, false);

    const auto steps = WeeklyChallengeLedger::GetSteps();
    ASSERT_EQ(steps.size(), 5u);
    const Status expected[] = {Status::Completed, Status::Completed, Status::InProgress, Status::Locked,
                               Status::Locked};
    // Finished steps show their full thresholds, 3 and 18, the current one shows the stored
    // progress, and locked ones show 0.
    const std::int32_t collected[] = {3, 18, 7, 0, 0};
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].Rank, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(steps[i].CurrentStatus, expected[i]) << i;
        EXPECT_EQ(steps[i].CollectedItems, collected[i]) << i;
        EXPECT_EQ(steps[i].TotalItems, WeeklyChallengeLedger::GetThreshold(static_cast<std::int32_t>(i + 1)));
        EXPECT_EQ(steps[i].IsLastRank(), i == 4);
        EXPECT_EQ(steps[i].Reward->Payouts.front().Count, 10 * static_cast<std::int32_t>(i + 1));
    }

    // Rank 5 of 5 leaves no current step, so even an item of the right type is turned down.
    state.Rank = 5;
    WeeklyChallengeLedger::SaveState(state, false);
    EXPECT_TRUE(WeeklyChallengeLedger::HasCompleteAllSteps());
    EXPECT_FALSE(WeeklyChallengeLedger::GetCurrentStep());
    EXPECT_FALSE(WeeklyChallengeLedger::CreditItems(1, ThisWeek(), false)) << "nothing more this week";
}

TEST_F(WeeklyChallengeLedgerTest, ThresholdTable)
{
    // Ranks start at 1; zero and below need no items.
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(0), 0);
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(-3), 0);
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(1), 3);
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(10), 60);
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(14), 90);
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(30), 160);
    // From rank 30 on the threshold stays at 160, so a rank past the table still gets a usable
    // value.
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(31), 160);
    EXPECT_EQ(WeeklyChallengeLedger::GetThreshold(500), 160);
}

TEST_F(WeeklyChallengeLedgerTest, TheWeekNumberPicksTheItemType)
{
    struct Row
    {
        std::int64_t date;
        std::int32_t index;
    };
    // The index is the number of whole weeks since the year's first Friday. 25 December 2026 is
    // day 359 and the first Friday is day 2, so (359 - 2) / 7 = 51. 1 January 2026 comes before
    // that Friday and belongs to the week of 26 December 2025: (360 - 3) / 7 = 51.
    const Row rows[] = {
        {LocalTicks(2026, 1, 2), 0}, // the first Friday of 2026
        {LocalTicks(2026, 1, 8), 0}, // the Thursday after it
        {LocalTicks(2026, 1, 9), 1},  {LocalTicks(2026, 12, 25), 51},
        {LocalTicks(2027, 1, 1), 0},                                  // the first Friday of 2027 is the 1st
        {LocalTicks(2021, 1, 1), 0},  {LocalTicks(2021, 12, 31), 52}, // a 53rd Friday
        {LocalTicks(2026, 1, 1), 51}, // before the first Friday of 2026: the last week of 2025
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(WeeklyChallengeLedger::GetWeekIndex(row.date), row.index)
            << LocalCalendar::ToDate(row.date).Year << "-" << LocalCalendar::ToDate(row.date).DayOfYear;
    }

    SetNow(At(2026, 12, 25, 9));
    WeeklyChallengeLedger::Sync();
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentChallengeItemIndex(), 51);
    const auto types = WeeklyChallengeLedger::ItemTypes();
    ASSERT_TRUE(types);
    // The index wraps round the table, so a table shorter than the year repeats. With 20 types,
    // week 51 uses entry 51 % 20 = 11.
    EXPECT_EQ(ThisWeek(), types->Types[51 % types->Types.size()]);
}

TEST_F(WeeklyChallengeLedgerTest, CombosAddUp)
{
    WeeklyChallengeLedger::Sync();
    const double first = Engine::Clock::NowUnixPrecise();
    WeeklyChallengeLedger::EnableSpecialItemCombo(30min);
    EXPECT_TRUE(WeeklyChallengeLedger::IsComboActive());
    SetNow(first + 600);
    WeeklyChallengeLedger::EnableSpecialItemCombo(30min);
    // 20 minutes left of the first and 30 more, counted from the second grant.
    EXPECT_EQ(WeeklyChallengeLedger::GetComboRemainingTime(), 50min);
    // The timer has to be extended together with the stored combo, or the two would end at
    // different times.
    EXPECT_EQ(TimerLeft(WeeklyChallengeLedger::CT_ComboTimerID), 50min);
    // The combo now ends 10 + 50 minutes after the first grant. It is active at 3599 seconds and
    // over at exactly 3600, with no timer pass run in between.
    SetNow(first + 3600 - 1);
    EXPECT_TRUE(WeeklyChallengeLedger::IsComboActive());
    SetNow(first + 3600);
    EXPECT_FALSE(WeeklyChallengeLedger::IsComboActive());
    EXPECT_EQ(WeeklyChallengeLedger::GetComboRemainingTime(), 0s);
}

TEST_F(WeeklyChallengeLedgerTest, TheComboPayoutReachesTheLedger)
{
    // Connects the payout provider with the ledgers before the delivery. The connection is shared
    // by the process, so it is undone at the end.
    SW::Appendix::MetagameServices::Install();
    WeeklyChallengeLedger::Sync();
    Norva::Features::Economy::PayoutProvider::Instance().Deliver(
        Payout{PayoutType::LimitedTimeSpecialItemCombo, 15}, false, "reward", "weekly_R2");
    // The payout's count of 15 is taken as minutes.
    EXPECT_EQ(WeeklyChallengeLedger::GetComboRemainingTime(), 15min);
    SW::Appendix::MetagameServices::Uninstall();
}

TEST_F(WeeklyChallengeLedgerTest, MissingTablesAreLoggedAndNothingIsAsked)
{
    // The lookup must point at the empty folder before the tables are dropped, so that the next
    // use finds nothing to load.
    LedgerTest::ScopedAssetsDir assets(m_store.Folder() / "no-assets");
    WeeklyChallengeLedger::SetRewards(nullptr);
    WeeklyChallengeLedger::SetItemTypes(nullptr);
    Engine::Log::Capture capture;
    WeeklyChallengeLedger::Sync();
    // Without rewards there are no steps, and a week without steps counts as complete.
    EXPECT_TRUE(WeeklyChallengeLedger::HasCompleteAllSteps());
    EXPECT_FALSE(WeeklyChallengeLedger::GetCurrentChallengeItemType());
    EXPECT_FALSE(WeeklyChallengeLedger::CreditItems(3, ItemType::Special_Weekly_1, false));
    // Several calls above need the tables, yet each of the two errors is logged a single time.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "[Norva] WeeklyChallenge has no available rewards."),
              1u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error,
                            "[Norva] WeeklyChallenge has no available item types mapping."),
              1u);
}

TEST_F(WeeklyChallengeLedgerTest, TheAuthoredTablesLoad)
{
    ASSERT_TRUE(WeeklyChallengeLedger::Rewards());
    EXPECT_GE(WeeklyChallengeLedger::Rewards()->Count(), 5u);
    // No more rewards than thresholds, so every authored step has a threshold of its own in the
    // table.
    EXPECT_LE(WeeklyChallengeLedger::Rewards()->Count(), WeeklyChallengeLedger::CT_THRESHOLDS.size());
    ASSERT_TRUE(WeeklyChallengeLedger::ItemTypes());
    EXPECT_EQ(WeeklyChallengeLedger::ItemTypes()->Types.size(), 20u);
}

} // namespace
