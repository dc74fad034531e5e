/*
 * Checks how lives are staked, lost, regenerated and bought, with real timers and a real wallet on
 * a clock that the tests move by hand. Starting a pledge takes a life at once and ending it as won
 * gives that life back; missing lives return one per 30 minutes up to five. After moving the clock
 * a test calls Tick, directly or through Restart, to have the timers that ran out handled. Pledges
 * and balances are reached through static calls, so the fixture has to leave no pledge open behind
 * it.
 */
#include "Features/Lives/LivesManager.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Timers/TimerManager.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using Norva::Features::Timers::TimerManager;

// A fixed start time in seconds, so that no result depends on the real date.
constexpr double kNow = 1'700'000'000;

class LivesManagerTest : public ::testing::Test
{
protected:
    LivesManagerTest()
    {
        // The wallet is filled and the timers started before the lives manager is enabled, so it
        // finds five lives and one free life. The subscriptions come last, so the recorded lists
        // hold just what the test itself causes.
        Wallet::CreditCurrencyInitialBalancesEventually();
        m_timers.Start();
        m_lives.OnEnable();
        m_tokens.push_back(LivesManager::OnRegenerationBegan.Subscribe([this](std::chrono::seconds s)
                                                                       { m_began.push_back(s); }));
        m_tokens.push_back(
            LivesManager::OnRegenerationEnded.Subscribe([this](std::int32_t n) { m_ended.push_back(n); }));
        m_tokens.push_back(LivesManager::OnBalanceChanged.Subscribe([this](int p, int n)
                                                                    { m_balances.emplace_back(p, n); }));
    }
    // Settles a pledge that a test left open as lost, which changes no balance; otherwise it could
    // reach the next test.
    ~LivesManagerTest() override { LivesManager::EndPledge(false); }

    static int Lives() { return LivesManager::GetLivesBalance(); }
    // Writes the balance straight into the wallet, so a test can start from a given number without
    // playing pledges.
    void SetLives(int n) { Wallet::Set(n, Currency::Lives, false); }
    // Closes the app (timers saved), lets `seconds` pass, opens it again and runs the first pass.
    void Restart(double seconds)
    {
        // The clock has to move between pause and resume, or the time would not count as spent
        // with the app closed.
        m_timers.OnApplicationPause(true);
        Engine::Clock::Advance(seconds);
        m_timers.OnApplicationPause(false);
        m_timers.Tick();
    }

    // The store and the clock are declared before the managers, so they are in place when those
    // are built and go away after them.
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{kNow};
    TimerManager m_timers;
    LivesManager m_lives;
    std::vector<Engine::EventToken> m_tokens;
    std::vector<std::chrono::seconds> m_began;
    std::vector<std::int32_t> m_ended;
    std::vector<std::pair<int, int>> m_balances;
};

TEST_F(LivesManagerTest, FullLivesHaveNoTimerAndSpendingOneStartsIt)
{
    std::optional<Norva::Features::Timers::Timer> timer;
    EXPECT_FALSE(m_timers.TryGetTimer(LivesManager::CT_RegenerationTimerID, timer));
    EXPECT_EQ(LivesManager::GetRemainingTimeUntilNextRegeneration(), 0s);

    LivesManager::StartPledge();
    // The life is gone when the level starts, not when it is lost, and that also starts the 30
    // minute timer.
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(m_began, std::vector<std::chrono::seconds>{30min});
    EXPECT_EQ(m_balances, (std::vector<std::pair<int, int>>{{5, 4}}));
    EXPECT_EQ(LivesManager::GetRemainingTimeUntilNextRegeneration(), 30min);
}

TEST_F(LivesManagerTest, AWonLevelCostsNothingALostOneCostsALife)
{
    LivesManager::StartPledge();
    LivesManager::EndPledge(true);
    EXPECT_EQ(Lives(), 5);
    LivesManager::StartPledge();
    LivesManager::EndPledge(false);
    EXPECT_EQ(Lives(), 4);
    LivesManager::EndPledge(true); // nothing pending: nothing given back
    EXPECT_EQ(Lives(), 4);
}

TEST_F(LivesManagerTest, AStakeTheWalletRefusesIsNotGivenBackByAWin)
{
    SetLives(0);
    // With no life to take the stake fails and no pledge is recorded, so the win that follows has
    // nothing to return.
    LivesManager::StartPledge();
    EXPECT_FALSE(LivesManager::HasPendingPledge());
    LivesManager::EndPledge(true);
    EXPECT_EQ(Lives(), 0) << "no life was taken, so none comes back";
}

TEST_F(LivesManagerTest, InfiniteModeStakesNothing)
{
    LivesManager::EnableInfiniteMode(60min);
    LivesManager::StartPledge();
    LivesManager::EndPledge(false);
    EXPECT_EQ(Lives(), 5);
    SetLives(0);
    // A balance of 0 still counts as having lives while the infinite mode runs.
    EXPECT_TRUE(LivesManager::HasLives());
}

TEST_F(LivesManagerTest, RegenerationWhileClosedEarnsWholePeriodsUpToTheCap)
{
    SetLives(1);
    LivesManager::UpdateRegeneration();
    Engine::Clock::Advance(20 * 60); // 10 minutes left
    Restart(2 * 3600);               // 110 minutes past the end
    // Ten of the 120 minutes finish the first period and the other 110 hold three more whole ones,
    // so one event reports 1 + 3 = 4 lives and the balance goes from 1 to 5.
    EXPECT_EQ(m_ended, std::vector<std::int32_t>{4});
    EXPECT_EQ(Lives(), 5);
    std::optional<Norva::Features::Timers::Timer> timer;
    EXPECT_FALSE(m_timers.TryGetTimer(LivesManager::CT_RegenerationTimerID, timer));
}

TEST_F(LivesManagerTest, ClockJumpsNeverGiveMoreThanTheCapOrNegativeTime)
{
    SetLives(0);
    LivesManager::UpdateRegeneration();

    // Set back a day: no life, no negative time, nothing ends.
    Engine::Clock::Advance(-86400);
    m_timers.Tick();
    EXPECT_EQ(Lives(), 0);
    EXPECT_GE(LivesManager::GetRemainingTimeUntilNextRegeneration(), 0s);
    EXPECT_TRUE(m_ended.empty());

    // Forward by years: the cap, once.
    Engine::Clock::SetNow(kNow + 40.0 * 365 * 86400);
    m_timers.Tick();
    // The second pass at the same time must add nothing, hence the single event expected below.
    m_timers.Tick();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(m_ended.size(), 1u);

    // Back again after the jump: the balance stays, and the time left is never negative.
    LivesManager::StartPledge();
    LivesManager::EndPledge(false);
    Engine::Clock::SetNow(kNow);
    m_timers.Tick();
    EXPECT_EQ(Lives(), 4);
    EXPECT_GE(LivesManager::GetRemainingTimeUntilNextRegeneration(), 0s);
}

TEST_F(LivesManagerTest, InfiniteModeEndsThenRegenerationResumes)
{
    int endedInfinite = 0;
    auto token = LivesManager::OnInfiniteModeEnded.Subscribe([&] { ++endedInfinite; });
    SetLives(3);
    LivesManager::EnableInfiniteMode(60min);
    Engine::Clock::Advance(10 * 60);
    // Enabling it again adds to what is left: 60 - 10 = 50 minutes, plus 60, makes 110.
    LivesManager::EnableInfiniteMode(60min);
    EXPECT_EQ(LivesManager::GetRemainingTimeUntilEndOfInfiniteMode(), 110min);
    Engine::Clock::Advance(110 * 60);
    m_timers.Tick();
    EXPECT_EQ(endedInfinite, 1);
    EXPECT_FALSE(LivesManager::IsInfiniteMode());
    EXPECT_EQ(LivesManager::GetRemainingTimeUntilEndOfInfiniteMode(), 0s);
    // 120 minutes hold four periods, but just two lives were missing, so the cap of five stops it.
    EXPECT_EQ(Lives(), 5); // regeneration ran during the infinite mode
}

TEST_F(LivesManagerTest, ConversionAndRefill)
{
    EXPECT_FALSE(LivesManager::ConvertFreeLive()); // lives full
    // The refused conversion must not use up the free life; it is spent further down, when a life
    // is missing.
    EXPECT_EQ(LivesManager::GetFreeLivesBalance(), 1);

    SetLives(2);
    Wallet::Set(250, Currency::Coins, false);
    // Refills all the missing lives for one price: 2 goes to 5 and the coins from 250 to 150.
    EXPECT_TRUE(LivesManager::Recover(100));
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 150);

    SetLives(4);
    EXPECT_TRUE(LivesManager::ConvertFreeLive());
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(LivesManager::GetFreeLivesBalance(), 0);

    SetLives(1);
    EXPECT_FALSE(LivesManager::ConvertFreeLive()); // no free life
    // One coin short of the price: neither the lives nor the coins may change.
    Wallet::Set(99, Currency::Coins, false);
    EXPECT_FALSE(LivesManager::Recover(100));
    EXPECT_EQ(Lives(), 1);
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 99);
}

} // namespace
