/*
 * Decides from the player's progress which features are open and which one-time events are due.
 * CanUseFeature compares the reached level with fixed limits, and MustTriggerEvent combines those
 * gates with a stored trigger date and, for some events, usage counts. Asking changes nothing: an
 * event stays due while its conditions hold, until MarkTriggeredEvent writes its date. The name
 * tables at the top serve conversion to and from text.
 */
#include "Appendix/Timeline.hpp"

#include "Appendix/AppStats.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Storage/BinaryDate.hpp"
#include "Storage/PrefStorage.hpp"

namespace SW::Appendix
{
using Keel::Storage::BinaryDate;
using Keel::Storage::PrefStorage;
using Models::Game::Booster;
using Models::Game::Powerball;

namespace
{
// Position is meaning: the index of a name is the number of its enum value, in both directions.
// Reordering one side alone would make ToString and TryParseFeature return the wrong feature.
constexpr std::array<std::string_view, 14> kFeatureNames{
    "Joker_A",    "Joker_B",   "Joker_C",         "Joker_D",     "Booster_A",     "Booster_B",   "StarChest",
    "LevelChest", "DailyGift", "WeeklyChallenge", "CrownAssist", "CoinChallenge", "Leaderboard", "Teams"};
// Bound to the numbers of Event in the same way as the feature names.
constexpr std::array<std::string_view, 10> kEventNames{
    "Tutorial_Joker_A",     "Tutorial_Joker_B",    "Tutorial_Joker_C",   "Tutorial_Joker_D",
    "Discover_CrownAssist", "AppRating_PrePopup",  "Tutorial_Booster_A", "Tutorial_Booster_B",
    "Tutorial_Powerball_A", "Tutorial_Powerball_B"};

std::int32_t ReachedLevel()
{
    return Player::GetReachedLevel();
}

// A number outside the table is returned as digits, so 14 with the 14 feature names gives "14".
template <std::size_t N> std::string NameOf(const std::array<std::string_view, N>& names, std::int32_t value)
{
    if (value >= 0 && static_cast<std::size_t>(value) < N)
    {
        return std::string(names[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

// Needs an exact, case-sensitive match. The digits NameOf writes for unknown values are not parsed
// back, and out is empty after a failure, whatever it held before.
template <typename E, std::size_t N>
bool ParseName(const std::array<std::string_view, N>& names, std::string_view name, std::optional<E>& out)
{
    out.reset();
    for (std::size_t i = 0; i < N; ++i)
    {
        if (names[i] == name)
        {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}
} // namespace

bool Timeline::ShouldSkipTimeline()
{
    return PrefStorage::GetBool(m_PF_DEBUGGER_TIMELINE_SKIP);
}

// The skip preference opens every feature at once, before the level is looked at. Events that test
// ReachedLevel themselves are not affected by it.
bool Timeline::CanUseFeature(Feature _feature)
{
    if (ShouldSkipTimeline())
    {
        return true;
    }
    const std::int32_t level = ReachedLevel();
    switch (_feature)
    {
    case Feature::Joker_A:
        // Limits written with > open one level later than the number shown: Joker_A is usable from
        // level 3, Joker_C from 5 and Joker_B from 7.
        return level > 2;
    case Feature::Joker_B:
        return level > 6;
    case Feature::Joker_C:
        return level > 4;
    case Feature::Joker_D:
        return level > 8;
    case Feature::Booster_A:
        return level > 9;
    case Feature::Booster_B:
        return level > 13;
    case Feature::StarChest:
    case Feature::LevelChest:
        return level > 0;
    case Feature::DailyGift:
        // Either condition is enough: a player at level 3 with a launch-day count of 2 has the
        // gift, and so does one at level 12 on the first day.
        return level > 11 || PrefStorage::GetInt(m_PF_APP_LAUNCH_DAYS) > 1;
    case Feature::WeeklyChallenge:
        return level > 10;
    case Feature::CrownAssist:
        return level > 25;
    case Feature::CoinChallenge:
        return level > 27;
    case Feature::Leaderboard:
        return level > 21;
    case Feature::Teams:
        // Written with >=, unlike the others, so level 50 itself already counts.
        return level >= 50;
    }
    // Reached only by a number outside the enum, which is treated as a closed feature.
    return false;
}

bool Timeline::MustTriggerEvent(Event evt)
{
    switch (evt)
    {
    case Event::Tutorial_Joker_A:
        return MustTriggerEvent_Tutorial_Joker_A();
    case Event::Tutorial_Joker_B:
        return MustTriggerEvent_Tutorial_Joker_B();
    case Event::Tutorial_Joker_C:
        return MustTriggerEvent_Tutorial_Joker_C();
    case Event::Tutorial_Joker_D:
        return MustTriggerEvent_Tutorial_Joker_D();
    case Event::Discover_CrownAssist:
        return MustTriggerEvent_Discover_CrownAssist();
    case Event::AppRating_PrePopup:
        return MustTriggerEvent_AppRating_PrePopup();
    case Event::Tutorial_Booster_A:
        return MustTriggerEvent_Tutorial_Booster_A();
    case Event::Tutorial_Booster_B:
        return MustTriggerEvent_Tutorial_Booster_B();
    case Event::Tutorial_Powerball_A:
        return MustTriggerEvent_Tutorial_Powerball_A();
    case Event::Tutorial_Powerball_B:
        return MustTriggerEvent_Tutorial_Powerball_B();
    }
    return false;
}

// Call this once the event has been shown, or MustTriggerEvent keeps answering true. Marking again
// replaces the earlier date; false means the event has no key and nothing was written.
bool Timeline::MarkTriggeredEvent(Event evt)
{
    const DateKey* key = GetEventKey(evt);
    if (!key)
    {
        return false;
    }
    BinaryDate::Write(*key, BinaryDate::LocalNow());
    return true;
}

// Single mapping used for both writing and reading the date, so the two cannot disagree. A new
// event needs a case here: without one it can be neither marked nor seen as triggered.
const Timeline::DateKey* Timeline::GetEventKey(Event evt)
{
    switch (evt)
    {
    case Event::Tutorial_Joker_A:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_A_TRIGGER_DATE;
    case Event::Tutorial_Joker_B:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_B_TRIGGER_DATE;
    case Event::Tutorial_Joker_C:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_C_TRIGGER_DATE;
    case Event::Tutorial_Joker_D:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_D_TRIGGER_DATE;
    case Event::Discover_CrownAssist:
        return &m_PF_TIMELINE_EVENT_DISCOVER_CROWN_ASSIST_TRIGGER_DATE;
    case Event::AppRating_PrePopup:
        return &m_PF_TIMELINE_EVENT_APPRATING_PREPOPUP_TRIGGER_DATE;
    case Event::Tutorial_Booster_A:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_BOOSTER_A_TRIGGER_DATE;
    case Event::Tutorial_Booster_B:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_BOOSTER_B_TRIGGER_DATE;
    case Event::Tutorial_Powerball_A:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_POWERBALL_A_TRIGGER_DATE;
    case Event::Tutorial_Powerball_B:
        return &m_PF_TIMELINE_EVENT_TUTORIAL_POWERBALL_B_TRIGGER_DATE;
    }
    return nullptr;
}

bool Timeline::HasTriggered(Event evt)
{
    const DateKey* key = GetEventKey(evt);
    // An unparsable date reads as none, so the event is shown again rather than lost.
    return key && BinaryDate::Read(*key).has_value();
}

bool Timeline::MustTriggerEvent_Tutorial_Joker_A()
{
    // Due from the level that opens the feature, or at once when the timeline is skipped. The
    // other jokers and the crown discovery follow the same rule.
    return !HasTriggered(Event::Tutorial_Joker_A) && CanUseFeature(Feature::Joker_A);
}
bool Timeline::MustTriggerEvent_Tutorial_Joker_B()
{
    return !HasTriggered(Event::Tutorial_Joker_B) && CanUseFeature(Feature::Joker_B);
}
bool Timeline::MustTriggerEvent_Tutorial_Joker_C()
{
    return !HasTriggered(Event::Tutorial_Joker_C) && CanUseFeature(Feature::Joker_C);
}
bool Timeline::MustTriggerEvent_Tutorial_Joker_D()
{
    return !HasTriggered(Event::Tutorial_Joker_D) && CanUseFeature(Feature::Joker_D);
}
bool Timeline::MustTriggerEvent_Discover_CrownAssist()
{
    return !HasTriggered(Event::Discover_CrownAssist) && CanUseFeature(Feature::CrownAssist);
}
bool Timeline::MustTriggerEvent_AppRating_PrePopup()
{
    // The limit comes from RemoteConfig and can differ between sessions. A key without a usable
    // value reads as 0, which any level from 0 up satisfies.
    return !HasTriggered(Event::AppRating_PrePopup) &&
           ReachedLevel() >= RemoteConfig::GetInt(CT_APPRATING_LEVEL_THRESHOLD_KEY);
}
bool Timeline::MustTriggerEvent_Tutorial_Booster_A()
{
    // A player who has already used the booster needs no lesson: at level 10 with no use the
    // tutorial is due, after one use it is not, even though no date was stored.
    return !HasTriggered(Event::Tutorial_Booster_A) && CanUseFeature(Feature::Booster_A) &&
           AppStats::GetPerkUsage(Booster::A) <= 0;
}
bool Timeline::MustTriggerEvent_Tutorial_Booster_B()
{
    return !HasTriggered(Event::Tutorial_Booster_B) && CanUseFeature(Feature::Booster_B) &&
           AppStats::GetPerkUsage(Booster::B) <= 0;
}
bool Timeline::MustTriggerEvent_Tutorial_Powerball_A()
{
    // Tests the level directly, as powerballs have no feature gate of their own. Level 24 comes
    // before CrownAssist opens at 26, so the lesson can precede the reward.
    return !HasTriggered(Event::Tutorial_Powerball_A) && ReachedLevel() >= 24 &&
           AppStats::GetPerkUsage(Powerball::A) <= 0;
}
bool Timeline::MustTriggerEvent_Tutorial_Powerball_B()
{
    // One level after Powerball_A, so the two tutorials do not first become due at the same level.
    return !HasTriggered(Event::Tutorial_Powerball_B) && ReachedLevel() >= 25 &&
           AppStats::GetPerkUsage(Powerball::B) <= 0;
}

std::string Timeline::ToString(Feature _feature)
{
    return NameOf(kFeatureNames, static_cast<std::int32_t>(_feature));
}
std::string Timeline::ToString(Event evt)
{
    return NameOf(kEventNames, static_cast<std::int32_t>(evt));
}
bool Timeline::TryParseFeature(std::string_view name, std::optional<Feature>& out)
{
    return ParseName(kFeatureNames, name, out);
}
bool Timeline::TryParseEvent(std::string_view name, std::optional<Event>& out)
{
    return ParseName(kEventNames, name, out);
}

} // namespace SW::Appendix
