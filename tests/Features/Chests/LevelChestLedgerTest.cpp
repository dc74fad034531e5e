/*
 * Checks the ledger that turns the player's reached level into chests to claim, one for every ten
 * levels. Its state is a rank, the number of chests claimed, and a progress, the highest level
 * reported; ReachLevel raises the progress and Claim the rank. The ledger is static and keeps its
 * state in the preference store, so the tests read it back through its own functions. The fixture
 * counts change notifications, to tell silent updates from announced ones.
 */
#include "Features/Chests/LevelChestLedger.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;

class LevelChestLedgerTest : public LedgerTest::LedgerFixture
{
protected:
    LevelChestLedgerTest()
    {
        // The event is static while the lambda uses this fixture, so the token is kept as a member
        // alongside the counter.
        m_token = LevelChestLedger::OnStateChanged.Subscribe([this] { ++m_changes; });
    }
    Engine::EventToken m_token;
    int m_changes = 0;
};

TEST_F(LevelChestLedgerTest, FillsWithTheReachedLevel)
{
    EXPECT_FLOAT_EQ(LevelChestLedger::CurrentProgress(), 0.0f);
    EXPECT_FALSE(Keel::Storage::PrefStorage::HasKey(LevelChestLedger::PF_STATE)) << "reads write nothing";
    EXPECT_EQ(LevelChestLedger::NextThreshold(), 10);

    EXPECT_TRUE(LevelChestLedger::ReachLevel(1, false));
    // Level 1 of the 10 needed. Reaching the threshold exactly is enough to claim.
    EXPECT_FLOAT_EQ(LevelChestLedger::CurrentProgress(), 0.1f);
    EXPECT_FALSE(LevelChestLedger::Claimable());
    EXPECT_TRUE(LevelChestLedger::ReachLevel(10, false));
    EXPECT_TRUE(LevelChestLedger::Claimable());
    EXPECT_EQ(m_changes, 0) << "reports without notification raise nothing";
}

TEST_F(LevelChestLedgerTest, UnclaimedChestsWaitForTheirClaims)
{
    // Rank 0 at level 25: the thresholds 10 and 20 are both passed, so two chests are due.
    LevelChestLedger::SaveState(LevelChestState{0, 25}, false);
    EXPECT_TRUE(LevelChestLedger::Claimable());
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    EXPECT_TRUE(LevelChestLedger::TryGetNextReward(reward));
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->Payouts.empty());

    EXPECT_TRUE(LevelChestLedger::Claim());
    // A claim moves the rank by one and leaves the level alone, which is why the second chest is
    // still due.
    EXPECT_EQ(LevelChestLedger::GetCurrentState(), (LevelChestState{1, 25}));
    EXPECT_EQ(LevelChestLedger::NextThreshold(), 20);
    EXPECT_TRUE(LevelChestLedger::Claimable());

    EXPECT_TRUE(LevelChestLedger::Claim());
    EXPECT_FALSE(LevelChestLedger::Claimable());
    EXPECT_EQ(LevelChestLedger::NextThreshold(), 30);
    // Progress is measured between thresholds: (25 - 20) / (30 - 20) = 0.5.
    EXPECT_FLOAT_EQ(LevelChestLedger::CurrentProgress(), 0.5f);
    EXPECT_EQ(m_changes, 2);

    EXPECT_FALSE(LevelChestLedger::Claim()) << "nothing due";
    EXPECT_EQ(LevelChestLedger::GetCurrentState(), (LevelChestState{2, 25}));
    // A refused claim changes neither the state nor the count.
    EXPECT_EQ(m_changes, 2);
}

TEST_F(LevelChestLedgerTest, ALowerLevelIsRefused)
{
    LevelChestLedger::ReachLevel(12, false);
    EXPECT_FALSE(LevelChestLedger::ReachLevel(11, true));
    EXPECT_EQ(LevelChestLedger::GetCurrentState().Progress, 12);
    EXPECT_TRUE(LevelChestLedger::ReachLevel(12, true)) << "the same level is accepted";
    // The refused level raised nothing although notification was asked for; the repeated level 12
    // did, even with the state unchanged.
    EXPECT_EQ(m_changes, 1);
}

TEST_F(LevelChestLedgerTest, ResetAndACorruptRecordReadAsTheStart)
{
    LevelChestLedger::SaveState(LevelChestState{3, 41}, false);
    LevelChestLedger::ResetLedger();
    EXPECT_EQ(LevelChestLedger::GetCurrentState(), LevelChestState{});

    // A record cut short, a list where an object is expected, and a field of the wrong type.
    for (const char* text : {"{\"Rank\": 2, \"Progress\":", "[1, 2]", "{\"Rank\": \"two\"}"})
    {
        // Written straight to the store under the ledger's key, bypassing SaveState, which could
        // not produce such text.
        Engine::PreferenceStore::Shared().SetString(LevelChestLedger::PF_STATE.Key, text);
        Engine::Log::Capture capture;
        EXPECT_EQ(LevelChestLedger::GetCurrentState(), LevelChestState{}) << text;
        EXPECT_TRUE(LevelChestLedger::ReachLevel(5, false)) << "the ledger keeps working after a bad record";
        EXPECT_EQ(LevelChestLedger::GetCurrentState().Progress, 5);
        LevelChestLedger::ResetLedger();
    }
}

TEST_F(LevelChestLedgerTest, ScaleHasNoStepBelowRankZero)
{
    std::optional<ProgressScaleStep> step;
    EXPECT_FALSE(LevelChestLedger::Scale().TryGetStep(-1, step));
    // Asserted, because step is dereferenced next and would be empty on failure.
    ASSERT_TRUE(LevelChestLedger::Scale().TryGetStep(0, step));
    EXPECT_EQ(step->Threshold, 0);
    // Rank 0 is the starting point, so it has a threshold but no reward. Later thresholds are ten
    // times the rank.
    EXPECT_EQ(step->Reward, nullptr);
    ASSERT_TRUE(LevelChestLedger::Scale().TryGetStep(7, step));
    EXPECT_EQ(step->Threshold, 70);
}

} // namespace
