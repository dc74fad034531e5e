/*
 * Drives TimerManager through scheduling, passes, pauses, saving and restoring, with a clock that
 * the tests move by hand. The fixture writes the scheduled, ticked and ended events to m_log as
 * text, so a test can check their order and number. A pass reports the seconds left of running
 * timers and ends those whose time is up. Saved timers go through the preference store, which lets
 * a second manager play the part of a restarted game. The last test ties the ids used by the
 * owners to the strings found in saved data.
 */
#include "Features/Timers/TimerManager.hpp"

#include "Appendix/BoosterManager.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerIDs.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using Norva::Features::Timers::Timer;
using Norva::Features::Timers::TimerManager;

constexpr double kNow = 1'700'000'000;

class TimerManagerTest : public ::testing::Test
{
protected:
    TimerManagerTest()
    {
        m_tokens.push_back(m_timers.OnTimerScheduled.Subscribe([this](const Timer& t)
                                                               { m_log.push_back("scheduled " + t.ID); }));
        m_tokens.push_back(m_timers.OnTimerTicked.Subscribe(
            [this](const Timer& t, std::chrono::seconds left)
            { m_log.push_back("ticked " + t.ID + " " + std::to_string(left.count())); }));
        m_tokens.push_back(
            m_timers.OnTimerEnded.Subscribe([this](const Timer& t) { m_log.push_back("ended " + t.ID); }));
    }

    // The store and the clock are declared before the manager, so they are in place when it is
    // built and are destroyed after it.
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{kNow};
    TimerManager m_timers;
    std::vector<Engine::EventToken> m_tokens;
    std::vector<std::string> m_log;
};

TEST_F(TimerManagerTest, ThirtyMinutesCountDownOncePerPass)
{
    EXPECT_EQ(TimerManager::Instance(), &m_timers);
    ASSERT_TRUE(m_timers.ScheduleTimer("timers.daily.gift", 30min));
    std::chrono::seconds left{};
    ASSERT_TRUE(m_timers.TryGetRemainingSpan("timers.daily.gift", left));
    EXPECT_EQ(left, 30min);
    // The first pass runs at the moment of scheduling and reports the full 1800 seconds. Tick
    // works here without a call to Start.
    m_timers.Tick();
    Engine::Clock::Advance(1);
    m_timers.Tick();
    EXPECT_EQ(m_log, (std::vector<std::string>{"scheduled timers.daily.gift", "ticked timers.daily.gift 1800",
                                               "ticked timers.daily.gift 1799"}));
}

TEST_F(TimerManagerTest, SchedulingATakenIdIsRefusedAndKeepsTheRunningTimer)
{
    EXPECT_TRUE(m_timers.ScheduleTimer("timers.a", 10min));
    Engine::Clock::Advance(60);
    // The second request comes 60 seconds later with another duration. Start and length must stay
    // those of the first, kNow and 600 seconds, and no second event is raised.
    EXPECT_FALSE(m_timers.ScheduleTimer("timers.a", 1h));
    std::optional<Timer> timer;
    ASSERT_TRUE(m_timers.TryGetTimer("timers.a", timer));
    EXPECT_EQ(timer->StartTimestamp, static_cast<std::int64_t>(kNow));
    EXPECT_EQ(timer->DurationSeconds(), 600);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "scheduled timers.a"), 1);
    // Unknown ids are harmless.
    m_timers.DiscardTimer("timers.none");
    // The span starts at 5 so that the zero below proves the failed call wrote to it.
    std::chrono::seconds span{5};
    EXPECT_FALSE(m_timers.TryGetRemainingSpan("timers.none", span));
    EXPECT_EQ(span, 0s);
}

TEST_F(TimerManagerTest, ZeroDurationEndsInTheNextPassOnly)
{
    // Start and stop coincide, so the timer is outdated at once, yet scheduling itself does not
    // raise the end. The first pass does, without a ticked event for zero seconds, and the second
    // pass finds nothing left.
    m_timers.ScheduleTimer("timers.zero", 0s);
    std::optional<Timer> timer;
    ASSERT_TRUE(m_timers.TryGetTimer("timers.zero", timer));
    EXPECT_EQ(timer->GetCurrentState(), Timer::State::Outdated);
    m_timers.Tick();
    m_timers.Tick();
    EXPECT_EQ(m_log, (std::vector<std::string>{"scheduled timers.zero", "ended timers.zero"}));
}

TEST_F(TimerManagerTest, ATimerThatEndedWhileClosedEndsOnceAfterResume)
{
    // The pause below stops a running loop, so the manager has to be started first.
    m_timers.Start();
    m_timers.ScheduleTimer("timers.lives.regeneration", 30min);
    m_timers.OnApplicationPause(true);
    Engine::Clock::Advance(2 * 3600);
    m_timers.Tick(); // the loop is stopped while paused
    m_timers.OnApplicationPause(false);
    m_timers.Tick();
    m_timers.Tick();
    // The timer ran out 90 minutes before the resume. The end must be raised once in total,
    // whether by the resume or by one of the two passes after it.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "ended timers.lives.regeneration"), 1);
    EXPECT_TRUE(m_timers.GetTimers().empty());
}

TEST_F(TimerManagerTest, SavedTimersSurviveARestartInOrder)
{
    // The ids are scheduled against alphabetical order, so the checks below can tell the order of
    // scheduling from a sorted one.
    m_timers.ScheduleTimer("timers.b", 1h);
    m_timers.ScheduleTimer("timers.a", 2h);
    // Quitting writes the timers to the store, and the new manager reads them back in Start.
    m_timers.OnApplicationQuit();
    m_store.Reopen();

    TimerManager restarted; // not the Instance (the first one still lives), fine for this check
    restarted.ScheduleTimer("timers.stale", 1min); // restored timers replace what was in memory
    restarted.Start();
    const auto timers = restarted.GetTimers();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].ID, "timers.b");
    EXPECT_EQ(timers[1].ID, "timers.a");
    EXPECT_EQ(timers[1].DurationTicks, 2 * 3600 * Timer::CT_TICKS_PER_SECOND);
}

TEST_F(TimerManagerTest, NothingStoredLeavesTheMapAlone)
{
    m_timers.ScheduleTimer("timers.kept", 1h);
    // Restoring replaces the timers in memory when something was saved; with an empty store it
    // must not clear them.
    m_timers.RestoreTimers();
    EXPECT_EQ(m_timers.GetTimers().size(), 1u);
}

TEST_F(TimerManagerTest, ClockSetBackNeverGivesNegativeOrEndedTime)
{
    m_timers.ScheduleTimer("timers.x", 30min);
    // The clock now stands a day before the timer's start. The timer waits as Scheduled, and the
    // log keeps just the entry from scheduling.
    Engine::Clock::Advance(-86400);
    std::optional<Timer> timer;
    ASSERT_TRUE(m_timers.TryGetTimer("timers.x", timer));
    EXPECT_EQ(timer->GetCurrentState(), Timer::State::Scheduled);
    m_timers.Tick();
    EXPECT_EQ(m_log.size(), 1u); // a timer whose start lies ahead raises nothing
    EXPECT_GE(timer->GetRemainingSpan(), 0s);

    // The same Timer object is asked again: its span is worked out from the current clock, and
    // long after the stop it is held at zero.
    Engine::Clock::SetNow(kNow + 10 * 86400);
    EXPECT_EQ(timer->GetRemainingSpan(), 0s);
}

// A timer saved while the clock was far ahead does not hold lives back for that long once the clock
// is right; one saved a day or a month ahead is believed, as a clock set back would leave it.
TEST_F(TimerManagerTest, ATimerSavedUnderAClockFarAheadRestartsFromNowWhenRestored)
{
    struct Case
    {
        const char* name;
        double savedAt; // the clock when it was scheduled
        bool restarted;
    };
    // Thirty and thirty-two days lie on either side of the limit beyond which a saved start is no
    // longer believed.
    const Case cases[] = {
        {"a day ahead", kNow + 86400, false},
        {"thirty days ahead", kNow + 30 * 86400, false},
        {"thirty-two days ahead", kNow + 32 * 86400, true},
        {"three years ahead", kNow + 3 * 365 * 86400, true},
    };
    for (const Case& c : cases)
    {
        Engine::Clock::SetNow(c.savedAt);
        // The timer of the previous case still holds the id, and a taken id would be refused.
        m_timers.DiscardTimer("timers.lives.regeneration");
        m_timers.ScheduleTimer("timers.lives.regeneration", 30min);
        m_timers.OnApplicationQuit();

        // The clock is corrected between saving and restoring, so the saved start lies ahead by
        // the amount of the case.
        Engine::Clock::SetNow(kNow);
        Engine::Log::Capture capture;
        TimerManager restarted;
        restarted.Start();
        std::optional<Timer> timer;
        ASSERT_TRUE(restarted.TryGetTimer("timers.lives.regeneration", timer)) << c.name;
        EXPECT_EQ(timer->DurationSeconds(), 1800) << c.name;
        if (c.restarted)
        {
            // The start has moved to the present but the duration is kept, so the full 30 minutes
            // remain.
            EXPECT_EQ(timer->GetCurrentState(), Timer::State::Pending) << c.name;
            EXPECT_EQ(timer->GetRemainingSpan(), 30min) << c.name;
            EXPECT_TRUE(capture.Contains("restarted from now")) << c.name;
        }
        else
        {
            // The saved start is kept, so the timer waits until the clock reaches it.
            EXPECT_EQ(timer->GetCurrentState(), Timer::State::Scheduled) << c.name;
            EXPECT_EQ(timer->StartTimestamp, static_cast<std::int64_t>(c.savedAt)) << c.name;
            EXPECT_FALSE(capture.Contains("restarted")) << c.name;
        }
    }
}

TEST_F(TimerManagerTest, ListenersMayRescheduleDuringAPass)
{
    auto token = m_timers.OnTimerEnded.Subscribe(
        [this](const Timer& t)
        {
            // The id can be taken again inside the listener because the ended timer has already
            // given it up when the event is raised.
            if (t.ID == "timers.loop")
                m_timers.ScheduleTimer("timers.loop", 10s);
        });
    m_timers.ScheduleTimer("timers.loop", 10s);
    m_timers.ScheduleTimer("timers.other", 1h);
    Engine::Clock::Advance(10);
    m_timers.Tick();
    std::optional<Timer> timer;
    ASSERT_TRUE(m_timers.TryGetTimer("timers.loop", timer));
    // Ten seconds for the first run and ten for the second, counted from the pass that ended the
    // first.
    EXPECT_EQ(timer->StopTimestamp(), static_cast<std::int64_t>(kNow) + 20);
    // The change made by the listener does not cut the pass short: the other timer still gets its
    // tick, 3600 - 10 = 3590.
    EXPECT_EQ(m_log.back(), "ticked timers.other 3590");
}

TEST_F(TimerManagerTest, ExtendOrScheduleAddsTheRemainingSpanOfAPendingTimer)
{
    EXPECT_EQ(m_timers.ExtendOrScheduleTimer("timers.lives.infinite.mode", 60min), 60min);
    Engine::Clock::Advance(10 * 60);
    // Ten minutes have gone, so 50 remain and 60 are added. The result is the new total, not the
    // amount added.
    EXPECT_EQ(m_timers.ExtendOrScheduleTimer("timers.lives.infinite.mode", 60min), 110min);
    std::chrono::seconds left{};
    EXPECT_TRUE(m_timers.TryGetRemainingSpan("timers.lives.infinite.mode", left));
    EXPECT_EQ(left, 110min);
}

TEST_F(TimerManagerTest, UpdateRunsAPassAtStartThenOncePerRealSecond)
{
    m_timers.ScheduleTimer("timers.u", 1h);
    // The first update runs a pass whatever its frame time.
    m_timers.Update(0.016);
    // Sixty frames add up to 0.96 seconds, which is too little for another pass. The 0.1 that
    // follows makes 1.06 and triggers it. Engine::Clock stands still meanwhile, so the pace comes
    // from the frame times alone.
    for (int frame = 0; frame < 60; ++frame)
        m_timers.Update(0.016); // just under one second
    m_timers.Update(0.1);
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                            [](const std::string& s) { return s.starts_with("ticked"); }),
              2);
}

// The ids are stored in saved timer collections: each owner's id must stay the one in the table.
TEST(TimerIDs, EveryOwnerUsesTheStoredId)
{
    using namespace Norva::Features;
    using SW::Appendix::BoosterManager;
    // The rows follow the order of TimerIDs::All, because the loop below compares the two by
    // position.
    const std::vector<std::pair<std::string_view, std::string_view>> owners{
        {Lives::LivesManager::CT_RegenerationTimerID, "timers.lives.regeneration"},
        {Lives::LivesManager::CT_InfiniteModeTimerID, "timers.lives.infinite.mode"},
        {BoosterManager::GetInfiniteModeTimerID(BoosterManager::Booster::A),
         "timers.boosters.A.infinite.mode"},
        {BoosterManager::GetInfiniteModeTimerID(BoosterManager::Booster::B),
         "timers.boosters.B.infinite.mode"},
        {Metagameplay::DailyGiftLedger::CT_NextGiftTimerID, "timers.daily.gift"},
        {Metagameplay::CoinChallengeLedger::CT_ChallengeTimerID, "timers.coin.challenge.active"},
        {Metagameplay::WeeklyChallengeLedger::CT_ChallengeTimerID, "timers.weekly.challenge.active"},
        {Metagameplay::WeeklyChallengeLedger::CT_ComboTimerID, "timers.weekly.challenge.combo"},
    };
    // The sizes must match before the loop indexes both lists, so a mismatch stops the test here.
    ASSERT_EQ(std::size(Timers::TimerIDs::All), owners.size());
    for (std::size_t i = 0; i < owners.size(); ++i)
    {
        EXPECT_EQ(owners[i].first, owners[i].second);
        EXPECT_EQ(Timers::TimerIDs::All[i], owners[i].second);
    }
}

} // namespace
