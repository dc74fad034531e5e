/*
 * Checks the rules that decide whether a feature is open and whether a one-time event is due.
 * Features open by level, the daily gift also by launch days, and a debug switch opens them all.
 * The events tested become due at a level and stop being due once marked or, for booster and
 * powerball tutorials, once the perk has been used. Each test changes the stored level,
 * preferences or usage and asks again, so the answers must follow the stored state at the moment
 * of the call.
 */
#include "Appendix/Timeline.hpp"

#include "Appendix/AppStats.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/Metagameplay/LedgerTestSupport.hpp"
#include "Storage/BinaryDate.hpp"

#include <gtest/gtest.h>
#include <set>

namespace
{
using SW::Appendix::AppStats;
using SW::Appendix::Timeline;
using Feature = Timeline::Feature;
using Event = Timeline::Event;
using Keel::Storage::PrefStorage;

class TimelineTest : public LedgerTest::LedgerFixture
{
};

TEST_F(TimelineTest, EachFeatureOpensAtItsLevel)
{
    struct Row
    {
        Feature feature;
        std::int32_t lastLocked; // 0: open from the start
        std::int32_t firstOpen;
    };
    // The daily gift's row holds only while fewer than two launch days are stored, because the
    // second day opens the gift below level 12 as well.
    const Row rows[] = {
        {Feature::Joker_A, 2, 3},           {Feature::Joker_C, 4, 5},       {Feature::Joker_B, 6, 7},
        {Feature::Joker_D, 8, 9},           {Feature::Booster_A, 9, 10},    {Feature::Booster_B, 13, 14},
        {Feature::StarChest, 0, 1},         {Feature::LevelChest, 0, 1},    {Feature::DailyGift, 11, 12},
        {Feature::WeeklyChallenge, 10, 11}, {Feature::CrownAssist, 25, 26}, {Feature::CoinChallenge, 27, 28},
        {Feature::Leaderboard, 21, 22},     {Feature::Teams, 49, 50},
    };
    for (const Row& row : rows)
    {
        // The chests are open from level 1, so they have no locked level to try.
        if (row.lastLocked > 0)
        {
            SetLevel(row.lastLocked);
            EXPECT_FALSE(Timeline::CanUseFeature(row.feature)) << Timeline::ToString(row.feature);
        }
        SetLevel(row.firstOpen);
        EXPECT_TRUE(Timeline::CanUseFeature(row.feature)) << Timeline::ToString(row.feature);
        // Looks well past the opening level for a gate that closes again: Joker_A is tried at 2, 3
        // and 43.
        SetLevel(row.firstOpen + 40);
        EXPECT_TRUE(Timeline::CanUseFeature(row.feature)) << Timeline::ToString(row.feature);
    }
}

TEST_F(TimelineTest, FreshInstallHasOnlyTheChestsAndNoEventDue)
{
    for (Feature feature : Timeline::CT_ALL_FEATURES)
    {
        // The loop runs over the full feature list, so a feature added there must stay closed on a
        // fresh install unless it is named here.
        const bool chest = feature == Feature::StarChest || feature == Feature::LevelChest;
        EXPECT_EQ(Timeline::CanUseFeature(feature), chest) << Timeline::ToString(feature);
    }
    for (Event evt : Timeline::CT_ALL_EVENTS)
    {
        EXPECT_FALSE(Timeline::MustTriggerEvent(evt)) << Timeline::ToString(evt);
    }
}

TEST_F(TimelineTest, DailyGiftOpensOnTheSecondLaunchDay)
{
    // Level 2 is far below the gift's level 12, so only the launch day count can open it here.
    SetLevel(2);
    PrefStorage::SetInt(Timeline::m_PF_APP_LAUNCH_DAYS, 1);
    EXPECT_FALSE(Timeline::CanUseFeature(Feature::DailyGift));
    PrefStorage::SetInt(Timeline::m_PF_APP_LAUNCH_DAYS, 2);
    EXPECT_TRUE(Timeline::CanUseFeature(Feature::DailyGift));
}

TEST_F(TimelineTest, AJokerTutorialIsDueUntilMarked)
{
    // Joker_A opens at level 3 and Joker_C at 5, so just the first tutorial is due.
    SetLevel(3);
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::Tutorial_Joker_A));
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Joker_C));
    ASSERT_TRUE(Timeline::MarkTriggeredEvent(Event::Tutorial_Joker_A));
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Joker_A));

    // The mark is the local moment as a binary date of the local kind.
    const auto stored =
        Keel::Storage::BinaryDate::Read(Timeline::m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_A_TRIGGER_DATE);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Kind, Keel::Storage::DateKind::Local);
    // Converting back must give the clock's own moment. Local time stored as if it were UTC would
    // be off by the zone's offset.
    EXPECT_EQ(stored->ToUnix(), Engine::Clock::NowUnix());
    // A higher level must not bring a marked tutorial back.
    SetLevel(60);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Joker_A));
}

TEST_F(TimelineTest, UsageAndLevelDecideBoosterAndPowerballTutorials)
{
    SetLevel(10);
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::Tutorial_Booster_A));
    // Use alone ends a tutorial, with no mark written. Powerball B follows the same rule below.
    AppStats::TrackPerkUsage(SW::Models::Game::Booster::A);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Booster_A)) << "used, though never marked";

    // The powerball tutorials have no feature of their own in the level table. A becomes due at 24
    // and B at 25, each checked on both sides of its limit.
    SetLevel(23);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Powerball_A));
    SetLevel(24);
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::Tutorial_Powerball_A));
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Powerball_B));
    SetLevel(25);
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::Tutorial_Powerball_B));
    AppStats::TrackPerkUsage(SW::Models::Game::Powerball::B);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Powerball_B));
}

TEST_F(TimelineTest, RatingPromptFollowsTheRemoteThreshold)
{
    // With the threshold in force here, 14 is the last level without the prompt and 15 the first
    // with it.
    SetLevel(14);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::AppRating_PrePopup));
    SetLevel(15);
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::AppRating_PrePopup));
    Timeline::MarkTriggeredEvent(Event::AppRating_PrePopup);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::AppRating_PrePopup));
}

TEST_F(TimelineTest, TheDebugSwitchOpensEveryGateButNotTheLevelRules)
{
    // No level is set, so whatever opens below opens through the switch and not through progress.
    PrefStorage::SetBool(Timeline::m_PF_DEBUGGER_TIMELINE_SKIP, true);
    for (Feature feature : Timeline::CT_ALL_FEATURES)
    {
        EXPECT_TRUE(Timeline::CanUseFeature(feature)) << Timeline::ToString(feature);
    }
    // These events depend on a feature's gate, so they become due as soon as the switch opens it.
    for (Event evt :
         {Event::Tutorial_Joker_A, Event::Tutorial_Joker_B, Event::Tutorial_Joker_C, Event::Tutorial_Joker_D,
          Event::Tutorial_Booster_A, Event::Tutorial_Booster_B, Event::Discover_CrownAssist})
    {
        EXPECT_TRUE(Timeline::MustTriggerEvent(evt)) << Timeline::ToString(evt);
    }
    // These ask the level itself, not a gate.
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::Tutorial_Powerball_A));
    EXPECT_FALSE(Timeline::MustTriggerEvent(Event::AppRating_PrePopup));
}

TEST_F(TimelineTest, AnUnreadableMarkCountsAsNotTriggered)
{
    SetLevel(3);
    // A text that is not a date cannot be read as a mark. The tutorial then stays due, so a
    // damaged entry shows it once more instead of losing it.
    PrefStorage::SetString(Timeline::m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_A_TRIGGER_DATE, "yesterday");
    // The capture has to exist before the query, because the message is logged while the mark is
    // being read.
    Engine::Log::Capture capture;
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::Tutorial_Joker_A));
    EXPECT_TRUE(capture.Contains("Date conversion failed"));
    PrefStorage::SetString(Timeline::m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_A_TRIGGER_DATE, "");
    EXPECT_TRUE(Timeline::MustTriggerEvent(Event::Tutorial_Joker_A));
}

TEST_F(TimelineTest, UnknownValuesAreRefused)
{
    // Level 99 lies above every gate in the level table, so a refusal can only come from the
    // unknown value.
    SetLevel(99);
    // The two casts try both ends: a value above the known features and one below the known
    // events.
    const auto feature = static_cast<Feature>(99);
    const auto evt = static_cast<Event>(-1);
    EXPECT_FALSE(Timeline::CanUseFeature(feature));
    EXPECT_FALSE(Timeline::MustTriggerEvent(evt));
    EXPECT_EQ(Timeline::GetEventKey(evt), nullptr);
    // There is no key to store a mark under, so marking must report failure.
    EXPECT_FALSE(Timeline::MarkTriggeredEvent(evt));
    std::optional<Feature> parsed;
    EXPECT_FALSE(Timeline::TryParseFeature("Joker_E", parsed));
    EXPECT_TRUE(Timeline::TryParseFeature("Teams", parsed));
    EXPECT_EQ(parsed, Feature::Teams);
}

TEST_F(TimelineTest, EveryEventHasItsOwnKey)
{
    // Events that shared a key would be marked together, and showing one would silence the other.
    // Inserting returns false in its second part when the key is already in the set.
    std::set<std::string> keys;
    for (Event evt : Timeline::CT_ALL_EVENTS)
    {
        const auto* key = Timeline::GetEventKey(evt);
        // Stops the test before a null key is dereferenced below.
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(keys.insert(key->Key).second) << key->Key;
    }
    // The literal text pins the stored name. Changing the key would orphan marks already saved on
    // devices and make the event due again.
    EXPECT_EQ(Timeline::GetEventKey(Event::Discover_CrownAssist)->Key,
              "norva.timeline.event.discover.crown.assist.trigger.date");
}

} // namespace
