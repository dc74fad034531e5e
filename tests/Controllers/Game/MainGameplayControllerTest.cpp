/*
 * Plays whole levels against the gameplay controller without any view: a test builds parameters
 * and a level, starts the game, collects items or uses jokers and boosters, and compares the
 * recorded events with the controller's state. Starting lays out three items per standard tuple in
 * level order and then the special items, so field[3 * t + k] is copy k of tuple t and the
 * specials follow the last triple. Recorders are often attached after the preparation, which keeps
 * set-up events out of the expected lists. Time moves in two separate ways: ticks use up level
 * time, while advancing the clock changes timestamps and the freeze.
 */
#include "Controllers/Game/MainGameplayController.hpp"

#include "Controllers/Game/GameplayTestSupport.hpp"
#include "Engine/Core/Log.hpp"
#include "Framework/Tools/Toolkit.hpp"

#include <gtest/gtest.h>

namespace SW::Tests
{
namespace
{
using IT = ItemType;

// Adds nothing itself, but gives these tests their own suite name and serves as the base of the
// parameterised capacity tests.
class MainGameplayControllerTest : public GameplayTest
{
};

// --- starting

TEST_F(MainGameplayControllerTest, StartPutsThreeItemsPerStandardTupleThenTheSpecialItems)
{
    // Acorn is a standard type, so it is not laid out, yet it stays in the controller's own list:
    // three specials reach the field while SpecialItems still counts four.
    SpawnSpecials({IT::Special_Coin, IT::Powerball_B, IT::Acorn, IT::Powerball_A});
    MainGameplayController c(MakeParams(),
                             MakeLevel({IT::Apple, IT::Special_Weekly_3, IT::Cat, IT::Apple}, 90));
    EXPECT_EQ(c.State(), GameplayState::Initiating);
    // Attached between construction and start, or the start event would be missed.
    EventRecorder rec(c);
    c.StartGame();

    ASSERT_EQ(rec.Names(), std::vector<std::string>{"GameplayStartEvent"});
    const auto start = rec.Last<GameplayStartEvent>();
    // The special tuple entry and the standard entry of the special-item list are skipped.
    EXPECT_EQ(Types(start.PlaygroundItems),
              (std::vector<IT>{IT::Apple, IT::Apple, IT::Apple, IT::Cat, IT::Cat, IT::Cat, IT::Apple,
                               IT::Apple, IT::Apple, IT::Special_Coin, IT::Powerball_B, IT::Powerball_A}));
    EXPECT_EQ(start.LevelParameters.Time, 90);
    EXPECT_EQ(c.State(), GameplayState::Playing);
    EXPECT_EQ(c.RemainingTime(), 90);
    EXPECT_EQ(c.StartTimestamp(), static_cast<std::int64_t>(kNow));
    EXPECT_EQ(c.CurrentHistory().StartTimestamp, static_cast<std::int64_t>(kNow));
    EXPECT_EQ(c.ComboFactor(), 1);
    EXPECT_EQ(c.SpecialItems().size(), 4u);
}

TEST_F(MainGameplayControllerTest, TwoItemsOfOneTypeAreDifferentItems)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // Items are told apart by identity and not by type: taking one Apple must leave the two others
    // usable.
    ASSERT_TRUE(c.CollectItem(field[0]));
    EXPECT_FALSE(c.CanInteractWithItem(field[0]));
    EXPECT_TRUE(c.CanInteractWithItem(field[1]));
    EXPECT_TRUE(c.CanInteractWithItem(field[2]));
    EXPECT_NE(field[0]->ID, field[1]->ID);
}

// --- collecting and merging

TEST_F(MainGameplayControllerTest, StorageBarGroupsTypesInArrivalOrder)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    EventRecorder rec(c);
    c.CollectItem(field[0]); // A
    c.CollectItem(field[3]); // B
    c.CollectItem(field[1]); // A'
    auto collects = rec.All<GameplayStandardItemCollectEvent>();
    ASSERT_EQ(collects.size(), 3u);
    // The bar was Apple, Banana. The second Apple goes in at index 1, next to its own kind, and
    // pushes the Banana to index 2.
    EXPECT_EQ(collects[2].SlotIndex, 1);
    EXPECT_EQ(collects[2].StorageBarItems, (std::vector<ItemPtr>{field[0], field[1], field[3]}));

    rec.Clear();
    c.CollectItem(field[2]); // the third A lands at 2 and merges at once
    EXPECT_EQ(rec.Last<GameplayStandardItemCollectEvent>().SlotIndex, 2);
    // The order is part of the contract: the item is first reported in its slot, then the raised
    // combo, then the merge that empties the slots.
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"GameplayStandardItemCollectEvent",
                                                     "GameplayComboFactorEvent", "GameplayMergeEvent"}));
    const auto merge = rec.Last<GameplayMergeEvent>();
    ASSERT_EQ(merge.Merges.size(), 1u);
    EXPECT_EQ(merge.Merges[0].Items, (std::vector<ItemPtr>{field[0], field[1], field[2]}));
    // StoredItems shows the bar after the merge, while the merge entry itself still names the
    // three items that left.
    EXPECT_EQ(merge.StoredItems, std::vector<ItemPtr>{field[3]});
    EXPECT_EQ(c.StorageBarItems(), std::vector<ItemPtr>{field[3]});
}

TEST_F(MainGameplayControllerTest, MergesEarnTheComboFactorAndRaiseItUpToTen)
{
    // Twelve tuples give 36 items, enough for two more merges after the factor has reached its
    // limit of 10.
    std::vector<IT> tuples(12, IT::Apple);
    MainGameplayController c(MakeParams(), MakeLevel(tuples, 200));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    EventRecorder rec(c);
    // Expected stars of each merge and the combo after it.
    const std::vector<std::pair<int, int>> expected{{1, 2}, {2, 3}, {3, 4},  {4, 5},   {5, 6},   {6, 7},
                                                    {7, 8}, {8, 9}, {9, 10}, {10, 10}, {10, 10}, {10, 10}};
    int stars = 0;
    for (std::size_t m = 0; m < expected.size(); ++m)
    {
        // Takes the three copies of tuple m, so each pass makes exactly one merge and the bar is
        // empty again.
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_TRUE(c.CollectItem(field[m * 3 + k]));
        const auto merge = rec.Last<GameplayMergeEvent>();
        stars += expected[m].first;
        // A merge pays the factor that was valid before it and raises the factor afterwards: the
        // first pays 1 and leaves 2, the tenth pays 10 and leaves 10. The twelve together pay 75
        // stars.
        EXPECT_EQ(merge.Merges[0].Stars, expected[m].first) << "merge " << m;
        EXPECT_EQ(c.ComboFactor(), expected[m].second) << "merge " << m;
        EXPECT_EQ(rec.Last<GameplayComboFactorEvent>().ComboFactor, expected[m].second);
    }
    EXPECT_EQ(c.Stars(), stars);
    // A combo event each merge, even once the factor is stuck at 10.
    EXPECT_EQ(rec.All<GameplayComboFactorEvent>().size(), expected.size());
}

TEST_F(MainGameplayControllerTest, ResetComboFactorRaisesOneAndKeepsTheHighestInHistory)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Apple, IT::Cat}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // Six Apples make two merges, which takes the factor from 1 to 3.
    for (int i = 0; i < 6; ++i)
        c.CollectItem(field[static_cast<std::size_t>(i)]);
    ASSERT_EQ(c.ComboFactor(), 3);
    EventRecorder rec(c);
    c.ResetComboFactor();
    EXPECT_EQ(c.ComboFactor(), 1);
    EXPECT_EQ(rec.Last<GameplayComboFactorEvent>().ComboFactor, 1);
    EXPECT_EQ(c.CurrentHistory().MaxReachedComboFactor, 3);
    // The merge after the reset pays 1 star and lifts the factor to 2, which is below the recorded
    // maximum of 3 and must not replace it.
    c.CollectItem(field[6]);
    c.CollectItem(field[7]);
    c.CollectItem(field[8]);
    EXPECT_EQ(rec.Last<GameplayMergeEvent>().Merges[0].Stars, 1);
    EXPECT_EQ(c.CurrentHistory().MaxReachedComboFactor, 3);
}

// Pairs the extra storage option with the number of slots it should produce.
struct FullBarCase
{
    bool extraStorage;
    int capacity;
};

// Inheriting from WithParamInterface as well adds a parameter to the existing fixture, so its
// helpers stay available.
class StorageCapacityTest : public MainGameplayControllerTest,
                            public ::testing::WithParamInterface<FullBarCase>
{
};

TEST_P(StorageCapacityTest, LastFreeSlotLosesUnlessItCompletesATriple)
{
    const auto [extra, capacity] = GetParam();
    // capacity - 1 distinct types plus a pair of Apples.
    std::vector<IT> tuples{IT::Apple};
    // With 7 slots this adds five types after Apple. Four of them join the Apple pair to fill six
    // slots, and the fifth is kept back for the last one.
    for (int i = 0; i < capacity - 2; ++i)
        tuples.push_back(static_cast<IT>(10 + i));
    {
        // Each outcome gets its own controller, since the first one ends in a stopped level.
        MainGameplayController c(MakeParams(extra), MakeLevel(tuples));
        c.StartGame();
        EXPECT_EQ(c.StorageCapacity(), capacity);
        const auto field = c.PlaygroundItems();
        c.CollectItem(field[0]);
        c.CollectItem(field[1]);
        // Index 3 + i * 3 is the first copy of each further type, so none of these items can
        // complete a triple.
        for (int i = 0; i < capacity - 3; ++i)
            c.CollectItem(field[static_cast<std::size_t>(3 + i * 3)]);
        EXPECT_EQ(static_cast<int>(c.StorageBarCount()), capacity - 1);
        EXPECT_TRUE(c.HasStorageBarWarning());
        EventRecorder rec(c);
        // The last slot with a type that completes nothing.
        ASSERT_TRUE(c.CollectItem(field[static_cast<std::size_t>(3 + (capacity - 3) * 3)]));
        // No combo or merge event may appear between the collection and the stop.
        EXPECT_EQ(rec.Names(),
                  (std::vector<std::string>{"GameplayStandardItemCollectEvent", "GameplayStopEvent"}));
        EXPECT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelFailure_FullStorage);
    }
    {
        MainGameplayController c(MakeParams(extra), MakeLevel(tuples));
        c.StartGame();
        const auto field = c.PlaygroundItems();
        c.CollectItem(field[0]);
        c.CollectItem(field[1]);
        for (int i = 0; i < capacity - 3; ++i)
            c.CollectItem(field[static_cast<std::size_t>(3 + i * 3)]);
        EventRecorder rec(c);
        ASSERT_TRUE(c.CollectItem(field[2])); // the third Apple in the last slot merges
        EXPECT_EQ(rec.Names(), (std::vector<std::string>{"GameplayStandardItemCollectEvent",
                                                         "GameplayComboFactorEvent", "GameplayMergeEvent"}));
        EXPECT_TRUE(c.Playing());
        // With 7 slots the bar goes from six to seven items and loses three Apples, leaving four.
        // The triple has to be resolved before the bar is judged full, or this level would be
        // lost.
        EXPECT_EQ(static_cast<int>(c.StorageBarCount()), capacity - 3);
    }
}

// Runs the same test for the bar with and without extra storage.
INSTANTIATE_TEST_SUITE_P(Capacities, StorageCapacityTest,
                         ::testing::Values(FullBarCase{false, 7}, FullBarCase{true, 10}));

TEST_F(MainGameplayControllerTest, StorageWarningNeedsAtMostOneEmptySlot)
{
    MainGameplayController c(MakeParams(false),
                             MakeLevel({IT::Apple, IT::Banana, IT::Cat, IT::Dog, IT::Egg, IT::Fox}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    for (int t = 0; t < 5; ++t)
        c.CollectItem(field[static_cast<std::size_t>(t * 3)]);
    EXPECT_FALSE(c.HasStorageBarWarning()); // 5 of 7
    // Index 15 is the first Fox, a sixth distinct type, so the bar grows without a merge.
    c.CollectItem(field[15]);
    EXPECT_TRUE(c.HasStorageBarWarning()); // 6 of 7
}

TEST_F(MainGameplayControllerTest, CollectingIntoAFullBarOrTwiceIsRefused)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    ASSERT_TRUE(c.CollectItem(field[0]));
    EventRecorder rec(c);
    Engine::Log::Capture log;
    // The item now lies in the bar and not in the field, so the second attempt is refused with
    // exactly one warning and no event. A null item is refused as well, and the bar keeps its
    // single item.
    EXPECT_FALSE(c.CollectItem(field[0]));
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Warning, "[SW] Item ID #" + field[0]->ID + " not found on playground."),
        1u);
    EXPECT_FALSE(c.CollectItem(nullptr));
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(c.StorageBarCount(), 1u);
}

// --- goals and stopping

TEST_F(MainGameplayControllerTest, LastMergeWinsWithACompleteResult)
{
    SpawnSpecials({IT::Special_Coin, IT::Special_Coin, IT::Powerball_B});
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}, 60));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // Taken before the recorder exists, so its event is not in the list below. Index 3 is the
    // first item after the three Apples.
    ASSERT_TRUE(c.CollectItem(field[3])); // a coin: no slot needed
    EventRecorder rec(c);
    // The ticks account for the play time of 5 and the clock for the stop timestamp; neither
    // drives the other, so both are moved by the same amount.
    for (int i = 0; i < 5; ++i)
        c.ConsumeRemainingTimeTick();
    Engine::Clock::Advance(5);
    c.CollectItem(field[0]);
    c.CollectItem(field[1]);
    c.CollectItem(field[2]);
    // Coins and powerballs left in the field do not prevent the win.
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{
                               "GameplayStandardItemCollectEvent", "GameplayStandardItemCollectEvent",
                               "GameplayStandardItemCollectEvent", "GameplayComboFactorEvent",
                               "GameplayMergeEvent", "GameplayStopEvent"}));
    EXPECT_EQ(c.State(), GameplayState::Stopped);
    const auto stop = rec.Last<GameplayStopEvent>();
    EXPECT_EQ(stop.Reason, GameplayStopReason::LevelSuccess);
    const GameResult& r = stop.Results;
    EXPECT_EQ(r.Reason, GameplayStopReason::LevelSuccess);
    EXPECT_EQ(r.Outcome.Stars, 1);
    // The outcome counts only the special items that were collected, whereas the result's own
    // SpecialItems lists all those the level was given.
    EXPECT_EQ(r.Outcome.SpecialItems, (std::map<IT, std::int32_t>{{IT::Special_Coin, 1}}));
    EXPECT_TRUE(r.Outcome.Catchups.empty());
    EXPECT_EQ(r.SpecialItems, (std::vector<IT>{IT::Special_Coin, IT::Special_Coin, IT::Powerball_B}));
    EXPECT_EQ(r.Level.ID, "test-level");
    EXPECT_TRUE(r.Params.ExtraStorage);
    EXPECT_EQ(r.History.PlayTime, 5);
    EXPECT_EQ(r.History.StopTimestamp, static_cast<std::int64_t>(kNow) + 5);
    // The single merge paid 1 star but raised the factor to 2 before the level stopped, and that
    // raised value is the one recorded.
    EXPECT_EQ(r.History.MaxReachedComboFactor, 2);
}

TEST_F(MainGameplayControllerTest, FullBarOutranksTimeUpInOneCheck)
{
    MainGameplayController c(
        MakeParams(false),
        MakeLevel({IT::Apple, IT::Banana, IT::Cat, IT::Dog, IT::Egg, IT::Fox, IT::Owl}, 30));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // Six distinct types leave one slot free, so the next collection fills the bar.
    for (int t = 0; t < 6; ++t)
        c.CollectItem(field[static_cast<std::size_t>(t * 3)]);
    // Ticks only run the time down to zero. They do not stop the level, which is why an item can
    // still be collected afterwards and both causes of failure meet in one check.
    for (int i = 0; i < 30; ++i)
        c.ConsumeRemainingTimeTick();
    EXPECT_TRUE(c.IsTimeElapsed());
    EventRecorder rec(c);
    c.CollectItem(field[18]);
    EXPECT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelFailure_FullStorage);
}

TEST_F(MainGameplayControllerTest, StopRaisesOnceAndStoppedLevelsRefuseEverything)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    EventRecorder rec(c);
    // The first reason stands: neither the later success nor the goal check may raise another stop
    // event or replace the cancellation.
    c.CancelGame();
    c.StopGame(GameplayStopReason::LevelSuccess);
    c.CheckGoals();
    EXPECT_EQ(rec.Names(), std::vector<std::string>{"GameplayStopEvent"});
    EXPECT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::UserCancellation);
    EXPECT_FALSE(c.CollectItem(field[0]));
    for (Joker j : {Joker::A, Joker::B, Joker::C, Joker::D})
    {
        EXPECT_FALSE(c.CanUseJoker(j));
        EXPECT_FALSE(c.UseJoker(j));
    }
    EXPECT_FALSE(c.UseBooster(Booster::A));
    EXPECT_FALSE(c.UseBooster(Booster::B));
    EXPECT_EQ(rec.events.size(), 1u);
    // The refused calls must leave the field as it was, with all three Apples.
    EXPECT_EQ(c.PlaygroundCount(), 3u);
}

TEST_F(MainGameplayControllerTest, NothingWorksBeforeTheStart)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    EventRecorder rec(c);
    // A level that was not started cannot be stopped either, so no event may appear.
    c.StopGame(GameplayStopReason::UserCancellation);
    EXPECT_FALSE(c.UseBooster(Booster::B));
    EXPECT_FALSE(c.CanUseJoker(Joker::D));
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(MainGameplayControllerTest, TimeUpCatchupGivesSixtySecondsWithoutChangingPlayTime)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana}, 30));
    c.StartGame();
    EventRecorder rec(c);
    for (int i = 0; i < 30; ++i)
        c.ConsumeRemainingTimeTick();
    // Reaching zero is noticed by this check and not by the last tick.
    c.CheckGoals();
    ASSERT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelFailure_Timeup);
    EXPECT_EQ(c.CurrentPlayTime(), 30);
    // Time spent stopped counts for timestamps but not for play time, so the catch-up is recorded
    // at second 12 while the play time stays at 30.
    Engine::Clock::Advance(12);
    c.ResumeGame(Catchup::TimeUp);
    EXPECT_TRUE(c.Playing());
    EXPECT_EQ(c.RemainingTime(), 60);
    EXPECT_EQ(c.GrantedAdditionnalTime(), 60);
    // The 60 granted seconds are all still unused: 30 + 60 - 60 = 30. Without the grant in the sum
    // the play time would fall when the level resumes.
    EXPECT_EQ(c.CurrentPlayTime(), 30);
    const auto resume = rec.Last<GameplayResumeEvent>();
    EXPECT_EQ(resume.Catchup, Catchup::TimeUp);
    // The event carries its details in a variant, and get_if gives null when another kind is held,
    // so the pointer is checked before use.
    const auto* info = std::get_if<CatchupInfo_TimeUp>(&resume.Infos);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->AdditionalTime, 60);
    EXPECT_EQ(info->Timestamp, static_cast<std::int64_t>(kNow) + 12);
    EXPECT_EQ(c.CurrentHistory().CatchupHistory,
              (std::vector<TimedAction>{{12, static_cast<std::int32_t>(Catchup::TimeUp)}}));

    // The level can stop again, and the result lists the catch-up.
    c.CancelGame();
    EXPECT_EQ(rec.All<GameplayStopEvent>().size(), 2u);
    EXPECT_EQ(rec.Last<GameplayStopEvent>().Results.Outcome.Catchups, std::vector<Catchup>{Catchup::TimeUp});
}

TEST_F(MainGameplayControllerTest, FullStorageCatchupsReturnTheBarAndGrantBoostersByTier)
{
    // Ten distinct types fill the extra storage bar; every catch-up puts the bar back in the field.
    std::vector<IT> tuples;
    for (int i = 0; i < 10; ++i)
        tuples.push_back(static_cast<IT>(i));
    MainGameplayController c(MakeParams(true), MakeLevel(tuples, 300));
    c.StartGame();
    EventRecorder rec(c);
    // One entry per catch-up: the first grants no booster, the second one, and from the third on
    // the amount stays at three.
    const std::vector<int> expectedAmounts{0, 1, 3, 3};
    for (std::size_t round = 0; round < expectedAmounts.size(); ++round)
    {
        for (int t = 0; t < 10; ++t)
        {
            // Looked up by type and not by index, because the field changes between rounds as
            // items leave and return.
            for (const auto& item : c.PlaygroundItems())
            {
                if (item->Type == static_cast<IT>(t))
                {
                    c.CollectItem(item);
                    // One copy per type is enough. Taking further copies would use up slots and
                    // fill the bar before ten types are in it.
                    break;
                }
            }
        }
        ASSERT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelFailure_FullStorage);
        // Taken before resuming, since the catch-up empties the bar and this list is what the
        // event has to name as discarded.
        const auto bar = c.StorageBarItems();
        c.ResumeGame(Catchup::FullStorage);
        const auto resume = rec.Last<GameplayResumeEvent>();
        const auto* info = std::get_if<CatchupInfo_FullStorage>(&resume.Infos);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Booster_A_Amount, expectedAmounts[round]) << "catch-up " << round + 1;
        EXPECT_EQ(info->DiscardedItems, bar);
        EXPECT_EQ(c.StorageBarCount(), 0u);
        // The bar's ten items are back with the other twenty, so each round starts from the same
        // 30.
        EXPECT_EQ(c.PlaygroundCount(), 30u);
        for (const auto& item : bar)
            EXPECT_TRUE(c.CanInteractWithItem(item));
    }
    EXPECT_EQ(c.Catchups().size(), 4u);
    EXPECT_EQ(c.CurrentHistory().CatchupHistory.size(), 4u);
}

TEST_F(MainGameplayControllerTest, ResumeWithoutCatchupCarriesNoInfos)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    c.StartGame();
    EventRecorder rec(c);
    // Pausing raises no event of its own; only the resume is reported.
    c.PauseGame();
    EXPECT_TRUE(rec.events.empty());
    c.ResumeGame(Catchup::None);
    const auto resume = rec.Last<GameplayResumeEvent>();
    EXPECT_EQ(resume.Catchup, Catchup::None);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(resume.Infos));
}

// --- special items and powerballs

TEST_F(MainGameplayControllerTest, SpecialItemsCountWithoutASlot)
{
    SpawnSpecials({IT::Special_Weekly_4, IT::Special_Weekly_4, IT::Special_Coin});
    MainGameplayController c(MakeParams(false),
                             MakeLevel({IT::Apple, IT::Banana, IT::Cat, IT::Dog, IT::Egg, IT::Fox, IT::Owl}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // Leaves one free slot of seven. If special items needed a slot, the first of the two below
    // would fill the bar and end the level.
    for (int t = 0; t < 6; ++t)
        c.CollectItem(field[static_cast<std::size_t>(t * 3)]);
    EventRecorder rec(c);
    // Seven tuples take up indexes 0 to 20, so the special items begin at 21.
    ASSERT_TRUE(c.CollectItem(field[21]));
    ASSERT_TRUE(c.CollectItem(field[22]));
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"GameplaySpecialItemCollectEvent",
                                                     "GameplaySpecialItemCollectEvent"}));
    // The total runs per type, so the second item of the same kind reports 2 and the coin still in
    // the field stays at 0.
    EXPECT_EQ(rec.Last<GameplaySpecialItemCollectEvent>().TotalCount, 2);
    EXPECT_EQ(c.GetSpecialItemCounter(IT::Special_Weekly_4), 2);
    EXPECT_EQ(c.GetSpecialItemCounter(IT::Special_Coin), 0);
    EXPECT_TRUE(c.Playing());
}

TEST_F(MainGameplayControllerTest, AFieldOfOnlySpecialItemsIsWon)
{
    SpawnSpecials({IT::Special_Coin});
    // A fixed level of special entries only spawns no standard item.
    MainGameplayController c(MakeParams(), MakeLevel({IT::Special_Coin}));
    c.StartGame();
    EventRecorder rec(c);
    // Winning depends on standard items alone, so with none laid out the first check already
    // succeeds.
    c.CheckGoals();
    EXPECT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelSuccess);
}

TEST_F(MainGameplayControllerTest, UnknownPowerballLeavesTheFieldAndFails)
{
    SpawnSpecials({static_cast<IT>(20005)});
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // Confirms that the item was laid out beside the three Apples, so the refusal below comes from
    // collecting it and not from its absence.
    ASSERT_EQ(field.size(), 4u);
    EventRecorder rec(c);
    EXPECT_FALSE(c.CollectItem(field[3]));
    // Although the collection fails, the item has left the field and cannot be tried again.
    EXPECT_FALSE(c.CanInteractWithItem(field[3]));
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(MainGameplayControllerTest, PowerballARemovesASeededTripleWithStars)
{
    SpawnSpecials({IT::Powerball_A});
    MainGameplayController c(MakeParams(),
                             MakeLevel({IT::Apple, IT::Apple, IT::Banana, IT::Cat, IT::Dog}, 100, 4711));
    c.StartGame();
    auto field = c.PlaygroundItems();
    for (int i = 0; i < 6; ++i) // two Apple merges: combo 3
        c.CollectItem(field[static_cast<std::size_t>(i)]);
    ASSERT_EQ(c.ComboFactor(), 3);
    const int starsBefore = c.Stars();
    // The draw takes the type at the seeded position of the list Banana, Cat, Dog.
    const auto expected = std::vector<IT>{
        IT::Banana, IT::Cat,
        IT::Dog}[static_cast<std::size_t>(SW::Tools::Toolkit::SeedRandomRange(0, 3, 4711, 0))];
    EventRecorder rec(c);
    ASSERT_TRUE(c.CollectItem(field[15]));
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"GameplayComboFactorEvent", "GameplayPowerballEvent"}));
    const auto pb = rec.Last<GameplayPowerballEvent>();
    EXPECT_EQ(pb.Powerball, Powerball::A);
    EXPECT_EQ(pb.CollectedItem, field[15]);
    const auto& info = std::get<PowerballInfo_A>(pb.Infos);
    EXPECT_EQ(Types(info.DestroyableItems), std::vector<IT>(3, expected));
    // The removed triple is paid like a merge: the factor 3 is earned and then rises to 4.
    EXPECT_EQ(info.Stars, 3);
    EXPECT_EQ(c.Stars(), starsBefore + 3);
    EXPECT_EQ(c.ComboFactor(), 4);
    EXPECT_EQ(c.CurrentHistory().PowerballHistory.size(), 1u);
}

TEST_F(MainGameplayControllerTest, PowerballCCompletesEveryBarTypeFromTheField)
{
    SpawnSpecials({IT::Powerball_C});
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Apple, IT::Banana, IT::Cat, IT::Dog}));
    c.StartGame();
    auto field = c.PlaygroundItems();
    for (int i = 0; i < 6; ++i)
        c.CollectItem(field[static_cast<std::size_t>(i)]);
    ASSERT_EQ(c.ComboFactor(), 3);
    // The bar now holds two Bananas and one Cat. The field has the missing Banana and the two
    // missing Cats, so two triples can be completed.
    c.CollectItem(field[6]); // Banana
    c.CollectItem(field[7]); // Banana
    c.CollectItem(field[9]); // Cat
    EventRecorder rec(c);
    const int starsBefore = c.Stars();
    ASSERT_TRUE(c.CollectItem(field[15]));
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"GameplayComboFactorEvent", "GameplayComboFactorEvent",
                                                     "GameplayPowerballEvent"}));
    const auto pb = rec.Last<GameplayPowerballEvent>();
    const auto& info = std::get<PowerballInfo_C>(pb.Infos);
    // Types come in bar order, and within a type the bar's items stand before those added from the
    // field.
    EXPECT_EQ(info.DestroyableItems,
              (std::vector<ItemPtr>{field[6], field[7], field[8], field[9], field[10], field[11]}));
    // The two triples are paid one after the other: 3 stars at factor 3, then 4 at factor 4. That
    // also explains the two combo events and the final factor of 5.
    EXPECT_EQ(info.Stars, 7);
    EXPECT_EQ(c.Stars(), starsBefore + 7);
    EXPECT_EQ(c.ComboFactor(), 5);
    EXPECT_EQ(c.StorageBarCount(), 0u);
}

TEST_F(MainGameplayControllerTest, FindTuplesWithItemsLeavesOutTypesTheFieldCannotComplete)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // The level has no Cat, so this item has no partners in the field.
    auto stranger = std::make_shared<Item>(IT::Cat);
    const auto found = c.FindTuplesWithItems({field[1], stranger, field[3], field[4], field[5]});
    // The single Apple is completed with its two partners, placed after it in field order. The Cat
    // is dropped, and the three Bananas, already complete, pass through unchanged.
    EXPECT_EQ(found, (std::vector<ItemPtr>{field[1], field[0], field[2], field[3], field[4], field[5]}));
}

TEST_F(MainGameplayControllerTest, PowerballBAddsThirtySeconds)
{
    SpawnSpecials({IT::Powerball_B});
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}, 45));
    c.StartGame();
    EventRecorder rec(c);
    ASSERT_TRUE(c.CollectItem(c.PlaygroundItems()[3]));
    // 45 + 30 = 75: the bonus is added to what is left and also counted as granted time.
    EXPECT_EQ(c.RemainingTime(), 75);
    EXPECT_EQ(c.GrantedAdditionnalTime(), 30);
    EXPECT_EQ(std::get<PowerballInfo_B>(rec.Last<GameplayPowerballEvent>().Infos).AdditionalTime, 30);
}

// --- jokers and boosters

TEST_F(MainGameplayControllerTest, JokerAMergesTheMostPlentifulFieldType)
{
    // Field: 6 Apples, 3 Bananas; bar empty.
    MainGameplayController c(MakeParams(), MakeLevel({IT::Banana, IT::Apple, IT::Apple}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    EventRecorder rec(c);
    ASSERT_TRUE(c.CanUseJoker(Joker::A));
    ASSERT_TRUE(c.UseJoker(Joker::A));
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"GameplayComboFactorEvent", "GameplayJokerEvent"}));
    const auto joker = rec.Last<GameplayJokerEvent>();
    const auto& info = std::get<JokerInfo_A>(joker.Infos);
    // Banana comes first in the field but has only three items against six Apples, so the count
    // decides, not the position. The first three Apples are taken in field order.
    EXPECT_EQ(info.Merge.Items, (std::vector<ItemPtr>{field[3], field[4], field[5]}));
    EXPECT_EQ(info.Merge.Stars, 1);
    EXPECT_EQ(info.Timestamp, static_cast<std::int64_t>(kNow));
    EXPECT_EQ(c.Stars(), 1);
    EXPECT_EQ(c.ComboFactor(), 2);
    EXPECT_EQ(c.PlaygroundCount(), 6u);
    // A history entry holds the seconds since the start and the joker's number, here second 0 and
    // joker A as 0.
    EXPECT_EQ(c.CurrentHistory().JokerHistory, (std::vector<TimedAction>{{0, 0}}));
}

TEST_F(MainGameplayControllerTest, JokerACompletesFromTheBar)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Banana, IT::Apple}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    c.CollectItem(field[3]);
    c.CollectItem(field[4]);
    c.CollectItem(field[0]);
    c.CollectItem(field[1]);
    c.CollectItem(field[2]); // Bananas merge; bar: Apple, Apple; field: one Apple
    EventRecorder rec(c);
    ASSERT_TRUE(c.UseJoker(Joker::A));
    const auto joker = rec.Last<GameplayJokerEvent>();
    EXPECT_EQ(std::get<JokerInfo_A>(joker.Infos).Merge.Items,
              (std::vector<ItemPtr>{field[5], field[3], field[4]}));
    EXPECT_EQ(c.StorageBarCount(), 0u);
    // The joker has removed the last standard items, so the goals are checked after it just as
    // after a merge.
    EXPECT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelSuccess);
}

TEST_F(MainGameplayControllerTest, JokerBSendsTheLastArrivalBack)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana}));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    // With nothing in the bar there is nothing to send back, so the query and the use both refuse.
    EXPECT_FALSE(c.CanUseJoker(Joker::B));
    EXPECT_FALSE(c.UseJoker(Joker::B));
    c.CollectItem(field[0]); // X
    c.CollectItem(field[3]); // Y
    c.CollectItem(field[1]); // X'
    ASSERT_EQ(c.StorageBarItems(), (std::vector<ItemPtr>{field[0], field[1], field[3]}));
    EventRecorder rec(c);
    // Arrival order is not bar order: the second Apple came last but sits at index 1, in front of
    // the Banana. The joker follows arrival, so the Apple leaves and not the item at the end of
    // the bar.
    ASSERT_TRUE(c.UseJoker(Joker::B));
    const auto joker = rec.Last<GameplayJokerEvent>();
    const auto& info = std::get<JokerInfo_B>(joker.Infos);
    EXPECT_EQ(info.LastCollectedItem, field[1]);
    EXPECT_EQ(info.SlotIndex, 1);
    EXPECT_EQ(c.StorageBarItems(), (std::vector<ItemPtr>{field[0], field[3]}));
    // Back in the field as a new arrival: last in its order.
    EXPECT_EQ(c.PlaygroundItems().back(), field[1]);
    // The next undo takes Y, the latest arrival still in the bar.
    ASSERT_TRUE(c.UseJoker(Joker::B));
    EXPECT_EQ(std::get<JokerInfo_B>(rec.Last<GameplayJokerEvent>().Infos).SlotIndex, 1);
    EXPECT_EQ(c.StorageBarItems(), std::vector<ItemPtr>{field[0]});
}

TEST_F(MainGameplayControllerTest, JokerCOnlyRecordsAndNeedsAField)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    c.StartGame();
    EventRecorder rec(c);
    ASSERT_TRUE(c.UseJoker(Joker::C));
    EXPECT_EQ(rec.Names(), std::vector<std::string>{"GameplayJokerEvent"});
    EXPECT_TRUE(std::holds_alternative<JokerInfo_C>(rec.Last<GameplayJokerEvent>().Infos));
    // The joker is reported but removes and moves nothing in the controller's lists.
    EXPECT_EQ(c.PlaygroundCount(), 3u);

    // A field holding only a coin: C still stirs it, A finds nothing standard.
    SpawnSpecials({IT::Special_Coin});
    MainGameplayController coins(MakeParams(), MakeLevel({IT::Special_Coin}));
    coins.StartGame();
    // The two queries ask for different things: A needs a standard item, while for C the coin
    // alone is enough.
    EXPECT_FALSE(coins.CanUseJoker(Joker::A));
    EXPECT_TRUE(coins.CanUseJoker(Joker::C));
}

TEST_F(MainGameplayControllerTest, JokerDFreezesOncePerSecond)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}));
    c.StartGame();
    EventRecorder rec(c);
    EXPECT_FALSE(c.IsFrozenTimer());
    ASSERT_TRUE(c.UseJoker(Joker::D));
    EXPECT_TRUE(c.IsFrozenTimer());
    // While the timer is frozen a second use is refused, so freezes cannot be stacked within the
    // same second.
    EXPECT_FALSE(c.CanUseJoker(Joker::D));
    EXPECT_FALSE(c.UseJoker(Joker::D));
    EXPECT_EQ(c.GrantedFreezeTime(), 10);
    EXPECT_EQ(std::get<JokerInfo_D>(rec.Last<GameplayJokerEvent>().Infos).FreezeTime, 10);
    // Freezing leaves the remaining time as it is; the 10 are counted separately as granted freeze
    // time.
    EXPECT_EQ(c.RemainingTime(), 100);

    // Tests both sides of the limit: still frozen after 0.999 seconds, free once the full second
    // is reached.
    Engine::Clock::Advance(0.999);
    EXPECT_TRUE(c.IsFrozenTimer());
    Engine::Clock::Advance(0.001);
    EXPECT_FALSE(c.IsFrozenTimer());
    ASSERT_TRUE(c.UseJoker(Joker::D));
    EXPECT_EQ(c.GrantedFreezeTime(), 20);
    EXPECT_EQ(rec.All<GameplayJokerEvent>().size(), 2u);
    // The refused use leaves no trace: one entry at second 0 and one at second 1, both for joker D
    // as 3.
    EXPECT_EQ(c.CurrentHistory().JokerHistory, (std::vector<TimedAction>{{0, 3}, {1, 3}}));
}

TEST_F(MainGameplayControllerTest, BoosterARemovesASeededTripleFromFieldAndBarWithoutStars)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana}, 100, 12345));
    c.StartGame();
    const auto field = c.PlaygroundItems();
    c.CollectItem(field[0]);
    c.CollectItem(field[3]);
    // Both types still have items in the field after the two collections, so the seeded draw is
    // between two, in field order.
    const auto expected = std::vector<IT>{
        IT::Apple, IT::Banana}[static_cast<std::size_t>(SW::Tools::Toolkit::SeedRandomRange(0, 2, 12345, 0))];
    EventRecorder rec(c);
    ASSERT_TRUE(c.UseBooster(Booster::A));
    EXPECT_EQ(rec.Names(), std::vector<std::string>{"GameplayBoosterEvent"});
    const auto booster = rec.Last<GameplayBoosterEvent>();
    const auto& info = std::get<BoosterInfo_A>(booster.Infos);
    ASSERT_EQ(Types(info.DestroyableItems), std::vector<IT>(3, expected));
    // Field items first, then the one waiting in the bar.
    const std::size_t base = expected == IT::Apple ? 0 : 3;
    // One copy of each type was collected. For Apple the base is 0, giving items 1 and 2 from the
    // field and then item 0 from the bar; for Banana it is 3, giving 4, 5 and 3.
    EXPECT_EQ(info.DestroyableItems, (std::vector<ItemPtr>{field[base + 1], field[base + 2], field[base]}));
    EXPECT_EQ(c.Stars(), 0);
    EXPECT_EQ(c.ComboFactor(), 1);
    EXPECT_EQ(c.StorageBarCount(), 1u);
    // Four field items lose two and the bar loses one of its two, whichever type is drawn.
    EXPECT_EQ(c.PlaygroundCount(), 2u);
}

TEST_F(MainGameplayControllerTest, BoosterAWithNothingStandardStillCounts)
{
    SpawnSpecials({IT::Powerball_A});
    MainGameplayController c(MakeParams(), MakeLevel({IT::Special_Coin}));
    c.StartGame();
    EventRecorder rec(c);
    // Finding nothing to remove is not a failure: the booster reports an empty list, and the goal
    // check that follows wins the level because no standard item is left.
    ASSERT_TRUE(c.UseBooster(Booster::A));
    const auto booster = rec.Last<GameplayBoosterEvent>();
    EXPECT_TRUE(std::get<BoosterInfo_A>(booster.Infos).DestroyableItems.empty());
    EXPECT_EQ(rec.Last<GameplayStopEvent>().Reason, GameplayStopReason::LevelSuccess);
}

TEST_F(MainGameplayControllerTest, BoosterBAddsThirtySecondsAndUnknownBoostersFail)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple}, 40));
    c.StartGame();
    EventRecorder rec(c);
    ASSERT_TRUE(c.UseBooster(Booster::B));
    EXPECT_EQ(c.RemainingTime(), 70);
    EXPECT_EQ(c.GrantedAdditionnalTime(), 30);
    EXPECT_EQ(std::get<BoosterInfo_B>(rec.Last<GameplayBoosterEvent>().Infos).AdditionalTime, 30);
    // A booster must not be written to the joker history.
    EXPECT_TRUE(c.CurrentHistory().JokerHistory.empty());
    // Values outside the known boosters and jokers are refused by the use as well as by the query.
    EXPECT_FALSE(c.UseBooster(static_cast<Booster>(2)));
    EXPECT_FALSE(c.UseJoker(static_cast<Joker>(4)));
    EXPECT_FALSE(c.CanUseJoker(static_cast<Joker>(4)));
}

// --- selection

TEST_F(MainGameplayControllerTest, TypesByCountAreStableForTies)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Cat, IT::Apple, IT::Apple, IT::Dog}));
    c.StartGame();
    // Apple leads with 6. Cat and Dog tie at 3 and keep the order in which they first appear in
    // the field, which an unstable sort would not guarantee.
    EXPECT_EQ(c.GetTypesByDescendingCountInPlayground(),
              (std::vector<std::pair<IT, std::int32_t>>{{IT::Apple, 6}, {IT::Cat, 3}, {IT::Dog, 3}}));
    EXPECT_EQ(MainGameplayController::GetUniqueTypes(c.PlaygroundItems(), ItemCategory::Standard),
              (std::vector<IT>{IT::Cat, IT::Apple, IT::Dog}));
}

TEST_F(MainGameplayControllerTest, FindTuplesDrawsTheSamePositionAndLeavesTheSharedSequence)
{
    MainGameplayController c(MakeParams(), MakeLevel({IT::Apple, IT::Banana, IT::Cat, IT::Dog}, 100, 99));
    c.StartGame();
    // Saved so that the comparison after two searches shows the shared random sequence has not
    // moved.
    const auto before = Engine::Random::GetState();
    const auto first = c.FindTuples(1);
    // Searching only selects and removes nothing, and it does not advance the draw, so an
    // identical call finds the same items.
    const auto again = c.FindTuples(1);
    EXPECT_EQ(Engine::Random::GetState(), before);
    EXPECT_EQ(first, again);
    const auto expected =
        std::vector<IT>{IT::Apple, IT::Banana, IT::Cat,
                        IT::Dog}[static_cast<std::size_t>(SW::Tools::Toolkit::SeedRandomRange(0, 4, 99, 0))];
    EXPECT_EQ(Types(first), std::vector<IT>(3, expected));
    // More attempts than types: every attempt draws from what is left.
    EXPECT_EQ(c.FindTuples(6).size(), 12u);
}

} // namespace
} // namespace SW::Tests
