/*
 * Each tracked win raises the assist tier by one up to 3, and a loss drops it straight to 0. The
 * perk counts are derived from the tier: two of the powerballs get as many perks as the tier, the
 * third gets none. Tier and event are static, so the fixture has to provide a clean start.
 */
#include "Features/CrownAssist/CrownAssistLedger.hpp"

#include "Features/Metagameplay/LedgerTestSupport.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;
using SW::Models::Game::Powerball;

class CrownAssistLedgerTest : public LedgerTest::LedgerFixture
{
};

TEST_F(CrownAssistLedgerTest, WinsClimbToThreeAndALossDropsToZero)
{
    struct Step
    {
        bool win;
        std::int32_t tier;
    };
    const Step steps[] = {{true, 1}, {true, 2}, {true, 3}, {true, 3}, {false, 0}, {false, 0}, {true, 1}};
    for (const Step& step : steps)
    {
        CrownAssistLedger::TrackPlayedLevel(step.win, false);
        EXPECT_EQ(CrownAssistLedger::CurrentTier(), step.tier);
        EXPECT_EQ(CrownAssistLedger::GetPerkCount(Powerball::A), step.tier);
        EXPECT_EQ(CrownAssistLedger::GetPerkCount(Powerball::B), step.tier);
        EXPECT_EQ(CrownAssistLedger::GetPerkCount(Powerball::C), 0);
    }
    // A number cast to the enum gets zero perks, even though the tier is 1 at this point.
    EXPECT_EQ(CrownAssistLedger::GetPerkCount(static_cast<Powerball>(9)), 0);
}

TEST_F(CrownAssistLedgerTest, AnOutOfRangeStoredTierIsCapped)
{
    // The stored 7 reads as 3, and a win from there must stay at 3 instead of counting on to 8.
    CrownAssistLedger::SaveState(CrownAssistState{7}, false);
    EXPECT_EQ(CrownAssistLedger::CurrentTier(), 3);
    CrownAssistLedger::TrackPlayedLevel(true, false);
    EXPECT_EQ(CrownAssistLedger::CurrentTier(), 3);
    // A negative tier must not turn into a negative perk count.
    CrownAssistLedger::SaveState(CrownAssistState{-4}, false);
    EXPECT_EQ(CrownAssistLedger::GetPerkCount(Powerball::A), 0);
}

TEST_F(CrownAssistLedgerTest, SavesNotifyOnlyWhenAsked)
{
    int changes = 0;
    auto token = CrownAssistLedger::OnStateChanged.Subscribe([&] { ++changes; });
    CrownAssistLedger::TrackPlayedLevel(true, false);
    CrownAssistLedger::TrackPlayedLevel(true, true);
    EXPECT_EQ(changes, 1);
    CrownAssistLedger::ResetLedger();
    EXPECT_EQ(CrownAssistLedger::CurrentTier(), 0);
}

} // namespace
