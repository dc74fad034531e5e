/*
 * Delivers rewards through the payout provider and checks where each payout ends up: countable
 * ones in the wallet, timed ones as infinite lives or as a booster timer. A reward is worked
 * through payout by payout, and one that is not supported is logged and skipped. A handler can be
 * registered for a payout type and then receives its payouts in place of the built-in handling.
 * The provider is a shared instance, while store, clock and timers are created anew for each test.
 */
#include "Features/Economy/PayoutProvider.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerManager.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using namespace Norva::Features::Economy;
using Norva::Features::Lives::LivesManager;
using Norva::Features::Timers::TimerManager;

class PayoutProviderTest : public ::testing::Test
{
protected:
    // Members are initialized before the constructor body runs, so the scoped store and clock are
    // already in place when the initial balances are written.
    PayoutProviderTest() { Wallet::CreditCurrencyInitialBalancesEventually(); }
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{1'700'000'000};
    TimerManager m_timers;
    PayoutProvider& m_provider = PayoutProvider::Instance();
};

TEST_F(PayoutProviderTest, EachTypeReachesItsService)
{
    std::vector<std::tuple<std::string, int, std::string, std::string>> analytics;
    auto token = Wallet::OnAnalyticsCurrencyCredited.Subscribe(
        [&](const std::string& id, int n, const std::string& t, const std::string& i)
        { analytics.emplace_back(id, n, t, i); });

    // Lives start at their cap of 5, where a credit would not show. Starting from 2 lets the
    // credited 2 appear as 4.
    Wallet::Set(2, Currency::Lives, false);
    const auto reward = Reward::Create({{PayoutType::Coins, 50},
                                        {PayoutType::Jokers_C, 2},
                                        {PayoutType::Boosters_B, 1},
                                        {PayoutType::Lives, 2},
                                        {PayoutType::LimitedTimeInfiniteLives, 60},
                                        {PayoutType::LimitedTimeInfiniteBoosters_A, 15}});
    m_provider.Deliver(reward, true, "reward", "levelchest");

    // Balances include the initial ones: 100 + 50 coins, 4 + 2 jokers and 1 + 1 boosters.
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 150);
    EXPECT_EQ(Wallet::GetBalance(Currency::Jokers_C), 6);
    EXPECT_EQ(Wallet::GetBalance(Currency::Boosters_B), 2);
    EXPECT_EQ(Wallet::GetBalance(Currency::Lives), 4);
    EXPECT_TRUE(LivesManager::IsInfiniteMode());
    EXPECT_EQ(LivesManager::GetRemainingTimeUntilEndOfInfiniteMode(), 60min);
    std::chrono::seconds boosters{};
    // The count of a timed payout is in minutes, so 15 becomes a 15 minute timer.
    ASSERT_TRUE(m_timers.TryGetRemainingSpan("timers.boosters.A.infinite.mode", boosters));
    EXPECT_EQ(boosters, 15min);
    // The four are coins, jokers, boosters and lives, in delivery order; the two timed payouts
    // report no credit.
    ASSERT_EQ(analytics.size(), 4u); // every credit through a payout is reported
    EXPECT_EQ(analytics[0],
              std::make_tuple(std::string("coins"), 50, std::string("reward"), std::string("levelchest")));
}

TEST_F(PayoutProviderTest, InfiniteLivesAddUp)
{
    m_provider.Deliver(Payout{PayoutType::LimitedTimeInfiniteLives, 60}, true, "reward", "a");
    // Ten minutes use up part of the first hour, and the second payout extends what is left: 60 -
    // 10 + 60 = 110 minutes.
    Engine::Clock::Advance(10 * 60);
    m_provider.Deliver(Payout{PayoutType::LimitedTimeInfiniteLives, 60}, true, "reward", "b");
    EXPECT_EQ(LivesManager::GetRemainingTimeUntilEndOfInfiniteMode(), 110min);
}

TEST_F(PayoutProviderTest, UnsupportedPayoutsAreSkippedAndTheRestIsApplied)
{
    Engine::Log::Capture capture;
    // The unsupported payouts come first on purpose: the coins behind them must still arrive,
    // giving 100 + 5. The warning names a known type and falls back to the number for an unknown
    // one.
    m_provider.Deliver(std::vector<Payout>{{static_cast<PayoutType>(99), 5},
                                           {PayoutType::LimitedTimeSpecialItemCombo, 30},
                                           {PayoutType::Coins, 5}},
                       false, "reward", "x");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "[QT4] Unsupported payout: 99."), 1u);
    EXPECT_EQ(
        capture.Count(Engine::LogLevel::Warning, "[QT4] Unsupported payout: LimitedTimeSpecialItemCombo."),
        1u);
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 105);
}

TEST_F(PayoutProviderTest, AHandlerTakesOverItsTypeUntilCleared)
{
    std::vector<std::string> seen;
    m_provider.SetHandler(PayoutType::LimitedTimeSpecialItemCombo,
                          [&](const Payout& p, bool, std::string_view, std::string_view id)
                          { seen.push_back(std::string(id) + ":" + std::to_string(p.Duration().count())); });
    m_provider.Deliver(Payout{PayoutType::LimitedTimeSpecialItemCombo, 30}, false, "reward", "weekly_R4");
    // Null removes the handler. This is needed beyond the check below, because the provider
    // outlives the test and the lambda refers to the local vector.
    m_provider.SetHandler(PayoutType::LimitedTimeSpecialItemCombo, nullptr);
    Engine::Log::Capture capture;
    m_provider.Deliver(Payout{PayoutType::LimitedTimeSpecialItemCombo, 30}, false, "reward", "weekly_R5");
    // Only the first delivery reached the handler, and its 30 minutes are counted in seconds: 30 *
    // 60 = 1800.
    EXPECT_EQ(seen, std::vector<std::string>{"weekly_R4:1800"});
    EXPECT_TRUE(capture.Contains("Unsupported payout"));
    // The type is checked even when a handler is only being cleared.
    EXPECT_THROW(m_provider.SetHandler(static_cast<PayoutType>(12), nullptr), std::invalid_argument);
}

} // namespace
