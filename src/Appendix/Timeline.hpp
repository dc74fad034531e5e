/*
 * Declares a gate that answers two kinds of question, whether a feature is open and whether a
 * one-shot event is due. All functions and data are static, so there is no instance to create or
 * pass around; what must outlast a session sits behind the preference keys. An event goes through
 * a fixed order: ask whether it is due, show it, then mark it, and the mark is a date stored under
 * that event's own key. The enums, the two constexpr arrays, the date keys and the private checks
 * are parallel lists kept in step by hand.
 */
#pragma once

#include "Storage/PrefStorageKey.hpp"
#include "Storage/PrefStorageKeys.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SW::Appendix
{

// Which features are open at the player's reached level, and which one-shot tutorials and prompts
// are due. The one place for the feature and event ids.
//
//   if (Timeline::CanUseFeature(Timeline::Feature::Joker_A)) ...
//   if (Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Joker_A)) { show();
//   Timeline::MarkTriggeredEvent(...); }
class Timeline
{
public:
    // The values are implicit and run from 0 (Joker_A) to 13 (Teams). Inserting an entry in the
    // middle renumbers those after it, which matters wherever the number rather than the name is
    // kept. A new feature also has to be added to CT_ALL_FEATURES.
    enum class Feature : std::int32_t
    {
        Joker_A,
        Joker_B,
        Joker_C,
        Joker_D,
        Booster_A,
        Booster_B,
        StarChest,
        LevelChest,
        DailyGift,
        WeeklyChallenge,
        CrownAssist,
        CoinChallenge,
        Leaderboard,
        Teams,
    };

    // Implicit values from 0 to 9. Each entry has a trigger date key and a private
    // MustTriggerEvent_ check below, so a new event needs four additions: the enumerator, its
    // place in CT_ALL_EVENTS, a key and a check.
    enum class Event : std::int32_t
    {
        Tutorial_Joker_A,
        Tutorial_Joker_B,
        Tutorial_Joker_C,
        Tutorial_Joker_D,
        Discover_CrownAssist,
        AppRating_PrePopup,
        Tutorial_Booster_A,
        Tutorial_Booster_B,
        Tutorial_Powerball_A,
        Tutorial_Powerball_B,
    };

    // The size is written out. Raising it to 15 without adding an entry still compiles, and the
    // last element becomes value 0, a second Joker_A; too many entries for the size is a compile
    // error.
    static constexpr std::array<Feature, 14> CT_ALL_FEATURES{
        Feature::Joker_A,         Feature::Joker_B,     Feature::Joker_C,
        Feature::Joker_D,         Feature::Booster_A,   Feature::Booster_B,
        Feature::StarChest,       Feature::LevelChest,  Feature::DailyGift,
        Feature::WeeklyChallenge, Feature::CrownAssist, Feature::CoinChallenge,
        Feature::Leaderboard,     Feature::Teams};
    // Same rule as above: the size must equal the number of events, or a zero-filled tail would
    // repeat Tutorial_Joker_A.
    static constexpr std::array<Event, 10> CT_ALL_EVENTS{
        Event::Tutorial_Joker_A,    Event::Tutorial_Joker_B,     Event::Tutorial_Joker_C,
        Event::Tutorial_Joker_D,    Event::Discover_CrownAssist, Event::AppRating_PrePopup,
        Event::Tutorial_Booster_A,  Event::Tutorial_Booster_B,   Event::Tutorial_Powerball_A,
        Event::Tutorial_Powerball_B};

    using DateKey = Keel::Storage::PrefStorageKey<std::string>;
    // The literal is the name the date is stored under. Changing its text leaves dates already
    // saved under the old name unread.
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_A_TRIGGER_DATE{
        "norva.timeline.event.tutorial.joker.A.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_B_TRIGGER_DATE{
        "norva.timeline.event.tutorial.joker.B.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_C_TRIGGER_DATE{
        "norva.timeline.event.tutorial.joker.C.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_JOKER_D_TRIGGER_DATE{
        "norva.timeline.event.tutorial.joker.D.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_DISCOVER_CROWN_ASSIST_TRIGGER_DATE{
        "norva.timeline.event.discover.crown.assist.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_APPRATING_PREPOPUP_TRIGGER_DATE{
        "norva.timeline.event.apprating.prepopup.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_BOOSTER_A_TRIGGER_DATE{
        "norva.timeline.event.tutorial.booster.A.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_BOOSTER_B_TRIGGER_DATE{
        "norva.timeline.event.tutorial.booster.B.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_POWERBALL_A_TRIGGER_DATE{
        "norva.timeline.event.tutorial.powerball.A.trigger.date"};
    static inline const DateKey m_PF_TIMELINE_EVENT_TUTORIAL_POWERBALL_B_TRIGGER_DATE{
        "norva.timeline.event.tutorial.powerball.B.trigger.date"};

    // Read here, written by the launch-day tracker and the debug popup.
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> m_PF_APP_LAUNCH_DAYS{"app.launch.days",
                                                                                         0};
    // A reference to the shared key, not a second key object, so the key's text is spelled in one
    // place.
    static inline const Keel::Storage::PrefStorageKey<bool>& m_PF_DEBUGGER_TIMELINE_SKIP =
        Keel::Storage::PrefStorageKeys::PF_DEBUGGER_TIMELINE_SKIP;

    // The text of a key, not a level; the number itself is not defined in this class.
    static constexpr std::string_view CT_APPRATING_LEVEL_THRESHOLD_KEY = "misc_apprating_level_threshold";

    static bool CanUseFeature(Feature _feature);
    static bool MustTriggerEvent(Event evt);
    // Stores the current local time under the event's key; an unknown value is refused (false).
    static bool MarkTriggeredEvent(Event evt);
    // None for an unknown value.
    static const DateKey* GetEventKey(Event evt);
    static bool HasTriggered(Event evt);

    // The debug switch that opens every gate.
    static bool ShouldSkipTimeline();

    // The argument's type picks the overload. Scoped enums do not convert from integers, so a raw
    // number needs an explicit cast first.
    static std::string ToString(Feature _feature);
    static std::string ToString(Event evt);
    // The compiler warns when the returned flag is ignored; test it before using the value in
    // `out`.
    [[nodiscard]] static bool TryParseFeature(std::string_view name, std::optional<Feature>& out);
    [[nodiscard]] static bool TryParseEvent(std::string_view name, std::optional<Event>& out);

private:
    static bool MustTriggerEvent_Tutorial_Joker_A();
    static bool MustTriggerEvent_Tutorial_Joker_B();
    static bool MustTriggerEvent_Tutorial_Joker_C();
    static bool MustTriggerEvent_Tutorial_Joker_D();
    static bool MustTriggerEvent_Discover_CrownAssist();
    static bool MustTriggerEvent_AppRating_PrePopup();
    static bool MustTriggerEvent_Tutorial_Booster_A();
    static bool MustTriggerEvent_Tutorial_Booster_B();
    static bool MustTriggerEvent_Tutorial_Powerball_A();
    static bool MustTriggerEvent_Tutorial_Powerball_B();
};

} // namespace SW::Appendix
