/*
 * Checks the chest's random rewards by their frequencies. A test sets the player's level, since
 * that decides what is unlocked, and then Tally opens 4000 chests, checks the form of each and
 * counts its payouts by type and amount. Share turns a count into a fraction of chests, which is
 * compared with the expected chance.
 */
#include "Features/Chests/ChestRewardComputer.hpp"

#include "Appendix/Timeline.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>
#include <map>

namespace
{
using namespace Norva::Features::Metagameplay;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;

// Enough for the tolerances: a chance of 0.5 has a standard error of about 0.008 over 4000 draws,
// so 0.03 is nearly four of them.
constexpr int kDraws = 4000;

class ChestRewardComputerTest : public LedgerTest::LedgerFixture
{
protected:
    // How often each (type, count) appears over many chests.
    std::map<std::pair<PayoutType, std::int32_t>, int> Tally()
    {
        std::map<std::pair<PayoutType, std::int32_t>, int> seen;
        for (int i = 0; i < kDraws; ++i)
        {
            const auto reward = ChestRewardComputer::ComputeReward();
            EXPECT_GE(reward->Payouts.size(), 1u);
            EXPECT_LE(reward->Payouts.size(), 3u);
            EXPECT_EQ(reward->Payouts.front().Type, PayoutType::Coins) << "coins come first, always";
            for (const Payout& p : reward->Payouts)
            {
                ++seen[{p.Type, p.Count}];
            }
        }
        return seen;
    }
    static double Share(int count) { return static_cast<double>(count) / kDraws; }
};

TEST_F(ChestRewardComputerTest, ANewPlayersChestHoldsCoinsAndSometimesLives)
{
    SetLevel(1);
    auto seen = Tally();
    // The three coin amounts add up to 1, one coin payout a chest. Looking up a missing pair
    // inserts it with 0, which then fails the comparison.
    EXPECT_NEAR(Share(seen[{PayoutType::Coins, 30}]), 0.20, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Coins, 20}]), 0.30, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Coins, 10}]), 0.50, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::LimitedTimeInfiniteLives, 15}]), 0.04, 0.015);
    EXPECT_NEAR(Share(seen[{PayoutType::Lives, 5}]), 0.06, 0.015);
    // Removing the expected pairs leaves whatever else came out, including a known type with a
    // wrong amount.
    seen.erase({PayoutType::Coins, 30});
    seen.erase({PayoutType::Coins, 20});
    seen.erase({PayoutType::Coins, 10});
    seen.erase({PayoutType::LimitedTimeInfiniteLives, 15});
    seen.erase({PayoutType::Lives, 5});
    EXPECT_TRUE(seen.empty()) << "no joker or booster before they unlock";
}

TEST_F(ChestRewardComputerTest, UnlockedJokersAndBoostersComeOut)
{
    SetLevel(60);
    auto seen = Tally();
    // The four joker shares add up to 1 and the boosters to 0.30, so at this level some chests
    // hold coins, a joker and a booster.
    EXPECT_NEAR(Share(seen[{PayoutType::Jokers_D, 1}]), 0.15, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Jokers_C, 1}]), 0.15, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Jokers_B, 1}]), 0.35, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Jokers_A, 1}]), 0.35, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Boosters_B, 1}]), 0.14, 0.03);
    EXPECT_NEAR(Share(seen[{PayoutType::Boosters_A, 1}]), 0.16, 0.03);
}

TEST_F(ChestRewardComputerTest, LockedJokersFallBackToTheNextOneDown)
{
    // Joker B and C open, D not: the D slot gives C.
    SetLevel(7);
    auto seen = Tally();
    // Uses count because indexing would insert the pair. D's 0.15 joins C's own 0.15 to give the
    // 0.30 below.
    EXPECT_EQ(seen.count({PayoutType::Jokers_D, 1}), 0u);
    EXPECT_NEAR(Share(seen[{PayoutType::Jokers_C, 1}]), 0.30, 0.03);
    EXPECT_EQ(seen.count({PayoutType::Boosters_A, 1}), 0u);
}

} // namespace
