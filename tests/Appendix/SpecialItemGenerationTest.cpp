/*
 * Checks which special items a game gets from the player's level, the powerball tutorials, the
 * crown tier and the two challenge ledgers. Each test writes that state through the shared ledger
 * fixture and compares the generated list, order included. The expected order is due tutorial
 * powerballs, then the crown tier's powerballs, then coins, then the week's item. The last test
 * goes through a real controller, which receives these items only if it is made after the source
 * is installed.
 */
#include "Appendix/SpecialItemGeneration.hpp"

#include "Appendix/Timeline.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Controllers/Game/MainGameplayController.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;
using LedgerTest::At;
using SW::Appendix::SpecialItemGeneration;
using SW::Appendix::Timeline;
using SW::Models::Game::ItemType;
using Items = std::vector<ItemType>;

class SpecialItemGenerationTest : public LedgerTest::LedgerFixture
{
protected:
    // Installing changes what later controllers spawn, so the source is removed after each test,
    // whether or not that test installed it.
    ~SpecialItemGenerationTest() override { SpecialItemGeneration::Uninstall(); }

    // Takes the tutorial powerballs out of the result, so that what remains comes from the crown
    // tier and the challenges.
    static void MarkPowerballTutorials()
    {
        Timeline::MarkTriggeredEvent(Timeline::Event::Tutorial_Powerball_A);
        Timeline::MarkTriggeredEvent(Timeline::Event::Tutorial_Powerball_B);
    }
    // Raises the rank to the number of rewards, which leaves the week nothing more to hand out.
    // The weekly challenge opens at level 11, so without this the tests at levels 24 to 27 could
    // find weekly items at the end of their lists.
    static void CompleteTheWeek()
    {
        WeeklyChallengeLedger::Sync();
        WeeklyChallengeState state = WeeklyChallengeLedger::GetCurrentState();
        state.Rank = static_cast<std::int32_t>(WeeklyChallengeLedger::Rewards()->Count());
        WeeklyChallengeLedger::SaveState(state, false);
    }
    // Once the crown assist is open, tier n is worth n powerballs of type A followed by n of type
    // B.
    static void SetTier(std::int32_t tier) { CrownAssistLedger::SaveState(CrownAssistState{tier}, false); }
};

TEST_F(SpecialItemGenerationTest, NothingWithoutFeaturesOrTutorials)
{
    SetLevel(1);
    MarkPowerballTutorials();
    EXPECT_EQ(SpecialItemGeneration::GenerateSpecialItems(), Items{});
    SetTier(3);
    EXPECT_EQ(SpecialItemGeneration::GenerateSpecialItems(), Items{})
        << "a tier without the feature gives nothing";
}

TEST_F(SpecialItemGenerationTest, CrownTierTwoGivesTwoOfEach)
{
    // Level 26 is the first with the crown assist and still below 28, where the coin challenge
    // opens, so no coins can join the list.
    SetLevel(26);
    MarkPowerballTutorials();
    CompleteTheWeek();
    SetTier(2);
    EXPECT_EQ(
        SpecialItemGeneration::GenerateSpecialItems(),
        (Items{ItemType::Powerball_A, ItemType::Powerball_A, ItemType::Powerball_B, ItemType::Powerball_B}));
}

TEST_F(SpecialItemGenerationTest, DuePowerballTutorialsComeFirst)
{
    // Neither tutorial is marked, so both are due at 25, while the crown assist is still closed.
    // One of each therefore comes from the tutorials alone.
    SetLevel(25);
    CompleteTheWeek();
    EXPECT_EQ(SpecialItemGeneration::GenerateSpecialItems(),
              (Items{ItemType::Powerball_A, ItemType::Powerball_B}));
    SetLevel(24);
    EXPECT_EQ(SpecialItemGeneration::GenerateSpecialItems(), (Items{ItemType::Powerball_A}));
    // Generating items does not mark a tutorial, so both are still due here. The list is the
    // tutorials' A and B followed by tier 1's own A and B.
    SetLevel(27);
    SetTier(1);
    EXPECT_EQ(
        SpecialItemGeneration::GenerateSpecialItems(),
        (Items{ItemType::Powerball_A, ItemType::Powerball_B, ItemType::Powerball_A, ItemType::Powerball_B}));
}

TEST_F(SpecialItemGenerationTest, ChallengesAddTheirItemsAfterThePowerballs)
{
    SetLevel(30);
    MarkPowerballTutorials();
    SetTier(1);
    SetNow(At(2026, 12, 26, 10)); // Saturday
    CoinChallengeLedger::ResetLedger();
    CoinChallengeState weekend;
    // Starts the coin challenge on Friday the 25th, so it is running on the Saturday the clock
    // shows.
    weekend.Reset(LedgerTest::LocalTicks(2026, 12, 25), 3);
    CoinChallengeLedger::SaveState(weekend, false);
    WeeklyChallengeLedger::Sync();
    // Asking the ledger keeps the test independent of which item this week happens to have.
    const ItemType weekly = *WeeklyChallengeLedger::GetCurrentChallengeItemType();

    // The amounts are random, so the counts seen are gathered in sets: each of 0 to 4 must turn up
    // and nothing else. Were the five equally likely, one given count would be missing from 200
    // rounds with a chance of 0.8 to the power of 200.
    std::set<std::size_t> coinCounts, weeklyCounts;
    for (int i = 0; i < 200; ++i)
    {
        const Items items = SpecialItemGeneration::GenerateSpecialItems();
        // Must stop the test when it fails, because the next lines read the first two items.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[0], ItemType::Powerball_A);
        EXPECT_EQ(items[1], ItemType::Powerball_B);
        // The position starts behind the two powerballs. For A, B, coin, coin, weekly it reaches 4
        // with two coins, then 5 with one weekly item, which equals the size. An item out of order
        // would leave it short of the end.
        std::size_t coins = 0, weeklies = 0, at = 2;
        for (; at < items.size() && items[at] == ItemType::Special_Coin; ++at)
            ++coins;
        for (; at < items.size() && items[at] == weekly; ++at)
            ++weeklies;
        EXPECT_EQ(at, items.size()) << "coins, then the week's items, nothing else";
        EXPECT_EQ(std::count(items.begin(), items.end(), ItemType::Powerball_C), 0);
        coinCounts.insert(coins);
        weeklyCounts.insert(weeklies);
    }
    EXPECT_EQ(coinCounts, (std::set<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(weeklyCounts, (std::set<std::size_t>{0, 1, 2, 3, 4}));

    CompleteTheWeek();
    SetNow(At(2026, 12, 29, 10)); // Tuesday: the weekend is over
    // One round would prove little, since no coins and no weekly items also happens by chance
    // while the challenges run.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(SpecialItemGeneration::GenerateSpecialItems(),
                  (Items{ItemType::Powerball_A, ItemType::Powerball_B}));
    }
}

TEST_F(SpecialItemGenerationTest, AControllerMadeAfterInstallationSpawnsTheLedgersItems)
{
    SetLevel(26);
    MarkPowerballTutorials();
    CompleteTheWeek();
    SetTier(3);
    SW::Models::Game::GameParams params;
    std::optional<SW::Models::Game::Level> level;
    ASSERT_TRUE(SW::Models::Game::Level::TryCreateFallback(params, level));

    EXPECT_TRUE(SW::Controllers::Game::MainGameplayController(params, *level).SpecialItems().empty())
        << "nothing before the source is installed";
    // Both controllers get the same params and level, so the installed source is the only
    // difference between them.
    SpecialItemGeneration::Install();
    SW::Controllers::Game::MainGameplayController controller(params, *level);
    controller.StartGame();
    const Items expected{ItemType::Powerball_A, ItemType::Powerball_A, ItemType::Powerball_A,
                         ItemType::Powerball_B, ItemType::Powerball_B, ItemType::Powerball_B};
    EXPECT_EQ(controller.SpecialItems(), expected);
    // The items must also lie in the playground, not just be listed. The count covers every
    // powerball there, so it would exceed six if the level brought some of its own.
    std::size_t inField = 0;
    for (const auto& item : controller.PlaygroundItems())
    {
        inField += SW::Models::Game::ItemTypeExtensions::GetCategory(item->Type) ==
                   SW::Models::Game::ItemCategory::Powerball;
    }
    EXPECT_EQ(inField, expected.size());
}

} // namespace
