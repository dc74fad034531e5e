/*
 * Credited stars fill the current chest up to its threshold, and a claim moves the ledger to the
 * next rank with zero stars. Thresholds come from the progress computer, which grows them by rank
 * and then holds them flat. The ledger is reached through static calls, so the tests rely on the
 * fixture for a fresh rank 0 state.
 */
#include "Features/Chests/StarChestLedger.hpp"

#include "Features/Chests/StarChestProgressComputer.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace Norva::Features::Metagameplay;

class StarChestLedgerTest : public LedgerTest::LedgerFixture
{
};

TEST_F(StarChestLedgerTest, StarsBeyondTheThresholdAreDropped)
{
    EXPECT_EQ(StarChestLedger::CurrentThreshold(), 500);
    EXPECT_TRUE(StarChestLedger::CreditStars(600, false));
    EXPECT_EQ(StarChestLedger::CurrentUnits(), 500);
    EXPECT_TRUE(StarChestLedger::Claimable());
    EXPECT_FLOAT_EQ(StarChestLedger::CurrentProgress(), 1.0f);

    EXPECT_TRUE(StarChestLedger::Claim());
    EXPECT_EQ(StarChestLedger::GetCurrentState(), (StarChestState{1, 0}));
    EXPECT_EQ(StarChestLedger::CurrentThreshold(), 800);
    EXPECT_FALSE(StarChestLedger::Claimable());
    EXPECT_FALSE(StarChestLedger::Claim());
}

TEST_F(StarChestLedgerTest, ThresholdsGrowThenStayAt2400)
{
    const std::int32_t expected[] = {0, 500, 800, 1200, 1800, 2400, 2400, 2400};
    for (std::int32_t rank = 0; rank < 8; ++rank)
    {
        EXPECT_EQ(StarChestProgressComputer::GetThreshold(rank), expected[rank]) << rank;
    }
    EXPECT_EQ(StarChestProgressComputer::GetThreshold(1000), 2400);
    // The ledger looks up one rank above the stored one: rank 4 means four chests claimed, so the
    // threshold in force is GetThreshold(5) = 2400.
    StarChestLedger::SaveState(StarChestState{4, 0}, false);
    EXPECT_EQ(StarChestLedger::CurrentThreshold(), 2400) << "the fifth chest";
}

TEST_F(StarChestLedgerTest, NegativeCreditsStopAtZero)
{
    StarChestLedger::CreditStars(30, false);
    StarChestLedger::CreditStars(-50, false);
    EXPECT_EQ(StarChestLedger::CurrentUnits(), 0);
    // Two maximum credits would overflow a plain 32-bit sum, yet the units must end at the 500
    // threshold.
    StarChestLedger::CreditStars(std::numeric_limits<std::int32_t>::max(), false);
    StarChestLedger::CreditStars(std::numeric_limits<std::int32_t>::max(), false);
    EXPECT_EQ(StarChestLedger::CurrentUnits(), 500) << "no overflow";
}

TEST_F(StarChestLedgerTest, NotificationOnlyWhenAsked)
{
    int changes = 0;
    auto token = StarChestLedger::OnStateChanged.Subscribe([&] { ++changes; });
    StarChestLedger::CreditStars(10, false);
    EXPECT_EQ(changes, 0);
    StarChestLedger::CreditStars(10, true);
    EXPECT_EQ(changes, 1);
}

} // namespace
