/*
 * Exercises BoosterManager on top of the real Wallet and PayoutProvider, covering stock, infinite
 * mode and event relaying. The fixture credits the starting balances, starts the timers and
 * enables the manager, then records what its static events report. Tests change stock through the
 * manager, the wallet or a payout and compare balances with the recorded events. Infinite mode
 * runs on a clock that tests advance by hand, and its tick and end events are collected after a
 * call to m_timers.Tick().
 */
#include "Appendix/BoosterManager.hpp"

#include "Features/Economy/PayoutProvider.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutProvider;
using Norva::Features::Economy::PayoutType;
using Norva::Features::Economy::Wallet;
using SW::Appendix::BoosterManager;
using SW::Models::Game::Booster;

class BoosterManagerTest : public LedgerTest::LedgerFixture
{
protected:
    BoosterManagerTest()
    {
        // The starting credit comes before the subscriptions below, so the recorded lists begin
        // empty although A and B each already hold one booster.
        Wallet::CreditCurrencyInitialBalancesEventually();
        m_timers.Start();
        m_boosters.OnEnable();
        m_tokens.push_back(BoosterManager::OnBalanceChanged.Subscribe(
            [this](Booster b, int previous, int balance) { m_balances.emplace_back(b, previous, balance); }));
        m_tokens.push_back(BoosterManager::OnInfiniteModeBegan.Subscribe(
            [this](Booster b, std::chrono::seconds s) { m_began.emplace_back(b, s); }));
        m_tokens.push_back(BoosterManager::OnInfiniteModeTimerTicked.Subscribe(
            [this](Booster b, std::chrono::seconds s) { m_ticked.emplace_back(b, s); }));
        m_tokens.push_back(
            BoosterManager::OnInfiniteModeEnded.Subscribe([this](Booster b) { m_ended.push_back(b); }));
    }

    BoosterManager m_boosters;
    std::vector<Engine::EventToken> m_tokens;
    std::vector<std::tuple<Booster, int, int>> m_balances;
    std::vector<std::pair<Booster, std::chrono::seconds>> m_began, m_ticked;
    std::vector<Booster> m_ended;
};

TEST_F(BoosterManagerTest, StockComesFromTheWallet)
{
    EXPECT_EQ(BoosterManager::GetBalance(Booster::A), 1);
    EXPECT_TRUE(BoosterManager::HasBoosters(Booster::A));
    EXPECT_TRUE(BoosterManager::Debit(1, Booster::A, true, "booster", "booster_A"));
    EXPECT_FALSE(BoosterManager::HasBoosters(Booster::A));
    // The only A was spent above, so this debit fails and adds no entry to m_balances; the list
    // below holds just the first debit (1 to 0) and the credit of B (1 to 4).
    EXPECT_FALSE(BoosterManager::Debit(1, Booster::A, true, "booster", "booster_A")) << "the wallet refuses";
    BoosterManager::Credit(3, Booster::B, true, "boosters", "pack");
    EXPECT_EQ(Wallet::GetBalance(Currency::Boosters_B), 4);
    EXPECT_EQ(m_balances,
              (std::vector<std::tuple<Booster, int, int>>{{Booster::A, 1, 0}, {Booster::B, 1, 4}}));

    // A booster value with no matching currency reads as balance 0, is refused on debit and is
    // ignored on credit, so the event count stays at 2.
    const auto unknown = static_cast<Booster>(5);
    EXPECT_EQ(BoosterManager::GetBalance(unknown), 0);
    EXPECT_FALSE(BoosterManager::Debit(1, unknown, true, "booster", "x"));
    BoosterManager::Credit(1, unknown, true, "booster", "x");
    EXPECT_EQ(m_balances.size(), 2u) << "values without a currency touch nothing";
}

TEST_F(BoosterManagerTest, ACreditIsAnnouncedAfterTheWalletHasIt)
{
    std::vector<std::tuple<Booster, int, int>> credits;
    // The handler reads the balance while the event is being raised, which is what proves the
    // order: starting from 1, a credit of 3 must be seen as 4. Announcing before the wallet was
    // updated would record 1.
    auto token = BoosterManager::OnCredited.Subscribe(
        [&](Booster booster, int count)
        { credits.emplace_back(booster, count, BoosterManager::GetBalance(booster)); });
    const int before = BoosterManager::GetBalance(Booster::A);
    BoosterManager::Credit(3, Booster::A, true, "booster", "booster_A");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0], std::make_tuple(Booster::A, 3, before + 3));
    BoosterManager::Debit(1, Booster::A, true, "booster", "booster_A");
    EXPECT_EQ(credits.size(), 1u) << "debits announce nothing";
}

TEST_F(BoosterManagerTest, InfiniteModeTakesNothingAndGrantsAddUp)
{
    BoosterManager::EnableInfiniteMode(15min, Booster::A);
    EXPECT_TRUE(BoosterManager::IsInfiniteMode(Booster::A));
    EXPECT_FALSE(BoosterManager::IsInfiniteMode(Booster::B));
    ASSERT_EQ(m_began.size(), 1u);
    EXPECT_EQ(m_began[0], std::make_pair(Booster::A, std::chrono::seconds(15min)));

    // During infinite mode a debit reports success without touching the stock, so callers can't
    // take a true result as proof that the balance went down.
    EXPECT_TRUE(BoosterManager::Debit(1, Booster::A, true, "booster", "booster_A"));
    EXPECT_EQ(BoosterManager::GetBalance(Booster::A), 1) << "nothing taken";

    Engine::Clock::Advance(5 * 60);
    // A second grant extends the running one instead of replacing it: 15 minutes less the 5
    // elapsed leaves 10, and 30 more makes 40.
    BoosterManager::EnableInfiniteMode(30min, Booster::A);
    EXPECT_EQ(BoosterManager::GetRemainingTimeUntilEndOfInfiniteMode(Booster::A), 40min);

    m_timers.Tick();
    ASSERT_EQ(m_ticked.size(), 1u);
    EXPECT_EQ(m_ticked[0], std::make_pair(Booster::A, std::chrono::seconds(40min)));
    // The clock moves by exactly the time left, so a remaining time of zero must already count as
    // ended at the next tick.
    Engine::Clock::Advance(40 * 60);
    m_timers.Tick();
    EXPECT_EQ(m_ended, std::vector<Booster>{Booster::A});
    EXPECT_FALSE(BoosterManager::IsInfiniteMode(Booster::A));
    EXPECT_EQ(BoosterManager::GetRemainingTimeUntilEndOfInfiniteMode(Booster::A), 0s);
}

TEST_F(BoosterManagerTest, TimerIds)
{
    EXPECT_EQ(BoosterManager::GetInfiniteModeTimerID(Booster::A), "timers.boosters.A.infinite.mode");
    EXPECT_EQ(BoosterManager::GetInfiniteModeTimerID(Booster::B), "timers.boosters.B.infinite.mode");
    // Values other than A fall back to the id of B here, unlike the balance calls, which treat an
    // unknown booster as having no stock.
    EXPECT_EQ(BoosterManager::GetInfiniteModeTimerID(static_cast<Booster>(9)),
              "timers.boosters.B.infinite.mode");
}

TEST_F(BoosterManagerTest, BoosterPayoutsGoThroughTheService)
{
    // The amount means pieces for the first payout, taking A from 1 to 3, but minutes for the
    // second, so 30 gives B half an hour.
    PayoutProvider::Instance().Deliver(
        std::vector<Payout>{{PayoutType::Boosters_A, 2}, {PayoutType::LimitedTimeInfiniteBoosters_B, 30}},
        true, "reward", "levelchest");
    EXPECT_EQ(BoosterManager::GetBalance(Booster::A), 3);
    EXPECT_EQ(BoosterManager::GetRemainingTimeUntilEndOfInfiniteMode(Booster::B), 30min);
    // One entry in each list: the timed payout starts infinite mode without changing stock, and
    // the plain one changes stock without starting a mode.
    EXPECT_EQ(m_balances.size(), 1u);
    EXPECT_EQ(m_began.size(), 1u);
}

TEST_F(BoosterManagerTest, ADisabledManagerRelaysNothing)
{
    // The fixture's own subscriptions stay in place, so the empty lists below show that the
    // disabled manager passes on neither wallet nor infinite-mode changes.
    m_boosters.OnDisable();
    Wallet::Credit(1, Currency::Boosters_A, true);
    BoosterManager::EnableInfiniteMode(10min, Booster::B);
    EXPECT_TRUE(m_balances.empty());
    EXPECT_TRUE(m_began.empty());
    // The payouts still land, through the provider's own booster handling.
    PayoutProvider::Instance().Deliver(Payout{PayoutType::Boosters_B, 1}, false, "reward", "x");
    EXPECT_EQ(BoosterManager::GetBalance(Booster::B), 2);
}

} // namespace
