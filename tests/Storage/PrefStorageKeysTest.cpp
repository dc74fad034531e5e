/*
 * Compares the stored keys the code defines with a table written out by hand, so a changed name,
 * type, default or identifier flag fails a test. Describe turns a typed key into a Row of plain
 * text, KeysInCode collects these rows from the owning classes, and the first test matches them
 * with kTable in both directions. The other tests look at the stored data itself: the numbers that
 * consent values are saved as, and the entries that the legacy save writes without going through
 * typed keys.
 */
#include "Storage/PrefStorageKeys.hpp"

#include "Appendix/AppStats.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/Save/SaveManager.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
using Keel::Storage::Consent;
using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKey;
using Keel::Storage::PrefStorageKeys;
using SW::Appendix::AppStats;
using SW::Appendix::Player;
using SW::Appendix::Rating;
using SW::Appendix::Timeline;
using namespace Norva::Features::Metagameplay;

// One stored value as the table of subsystem 3 lists it.
struct Row
{
    std::string Key;
    // Holds one of the labels KindOf returns, so the wording in kTable has to match it letter for
    // letter.
    std::string Kind;
    // True when the stored name is the key plus an identifier, as with the wallet balance, which
    // has one entry for each currency.
    bool NeedsStorageId = false;
    // The default as DefaultOf words it: a number, true or false, Unknown, or absent when the key
    // has none.
    std::string Default;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print a readable row, for example "norva.wallet.currencies.balance |
// integer + id | 0". It has to stay in the namespace of Row so that the test library finds it.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.Key << " | " << r.Kind << (r.NeedsStorageId ? " + id" : "") << " | " << r.Default;
}

// Picks the label at compile time from the exact type of the key. A type without a branch still
// compiles but yields "unexpected type", which matches no row of kTable, so the table test fails
// until a branch is added here.
template <typename T> std::string KindOf()
{
    if constexpr (std::is_same_v<T, std::int32_t>)
        return "integer";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, std::string>)
        return "text";
    else if constexpr (std::is_same_v<T, Rating>)
        return "enumeration Rating";
    else if constexpr (std::is_same_v<T, Consent>)
        return "enumeration Consent";
    else if constexpr (std::is_same_v<T, Norva::Features::Timers::TimerCollection>)
        return "record TimerCollection";
    else if constexpr (std::is_same_v<T, LevelChestState>)
        return "record LevelChestState";
    else if constexpr (std::is_same_v<T, StarChestState>)
        return "record StarChestState";
    else if constexpr (std::is_same_v<T, DailyGiftState>)
        return "record DailyGiftState";
    else if constexpr (std::is_same_v<T, CrownAssistState>)
        return "record CrownAssistState";
    else if constexpr (std::is_same_v<T, CoinChallengeState>)
        return "record CoinChallengeState";
    else if constexpr (std::is_same_v<T, WeeklyChallengeState>)
        return "record WeeklyChallengeState";
    else
        return "unexpected type";
}

// The branches must be "if constexpr", because each uses operations the other types lack:
// T::Unknown exists for the enumerations only, and the last branch needs a default that can be
// tested for presence, as for texts and records.
template <typename T> std::string DefaultOf(const PrefStorageKey<T>& key)
{
    if constexpr (std::is_same_v<T, bool>)
        return key.DefaultValue ? "true" : "false";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return std::to_string(key.DefaultValue);
    else if constexpr (std::is_same_v<T, float>)
        return key.DefaultValue == 0.0f ? "0" : std::to_string(key.DefaultValue);
    else if constexpr (std::is_enum_v<T>)
        return key.DefaultValue == T::Unknown ? "Unknown"
                                              : std::to_string(static_cast<int>(key.DefaultValue));
    else
        return key.DefaultValue ? "present" : "absent";
}

// T is deduced from the key, so the kind in the row follows the declared type and cannot drift
// from it.
template <typename T> Row Describe(const PrefStorageKey<T>& key)
{
    // The values are given by position and must keep the order of the members of Row.
    return Row{key.Key, KindOf<T>(), key.NeedsStorageId, DefaultOf(key)};
}

// Every key the code defines for the table, taken from its owners.
std::vector<Row> KeysInCode()
{
    using Norva::Features::Economy::Wallet;
    using Norva::Features::Timers::TimerManager;
    // A vector, not a map, so that a name defined twice keeps both rows and the test can report
    // it.
    std::vector<Row> rows{
        Describe(Wallet::PF_BALANCE),
        Describe(Wallet::PF_INITIALIZED),
        Describe(TimerManager::PF_TIMERS_SAVE),
        Describe(LevelChestLedger::PF_STATE),
        Describe(StarChestLedger::PF_STATE),
        Describe(DailyGiftLedger::PF_STATE),
        Describe(CrownAssistLedger::PF_STATE),
        Describe(CoinChallengeLedger::PF_STATE),
        Describe(WeeklyChallengeLedger::PF_STATE),
    };
    // Walks the list of events, so an event added to CT_ALL_EVENTS gets a row here by itself, and
    // the test then fails until kTable has the matching line.
    for (Timeline::Event evt : Timeline::CT_ALL_EVENTS)
    {
        // The result is dereferenced unchecked: each event in the list must have a key.
        rows.push_back(Describe(*Timeline::GetEventKey(evt)));
    }
    // These keys are named one by one, so a new key of Player, AppStats or PrefStorageKeys needs
    // an entry here as well as a line in kTable. Their order is free, since the test looks rows up
    // by name.
    for (const Row& row : {
             Describe(Player::PF_USER_ID),
             Describe(Player::PF_USER_NAME),
             Describe(Player::PF_TEAM_ID),
             Describe(Player::PF_TEAM_NAME),
             Describe(Player::PF_DEVICE_TOKEN),
             Describe(Player::PF_DEVICE_TOKEN_LAST_SENT),
             Describe(Player::PF_USER_CREATED),
             Describe(Player::PF_GAMEPLAY_CORE_LEVEL_REACH),
             Describe(Player::PF_GAMEPLAY_EARNED_STARS),
             Describe(Player::PF_PRESELECTION_BOOSTER_A),
             Describe(Player::PF_PRESELECTION_BOOSTER_B),
             Describe(Player::PF_APP_RATING),
             Describe(AppStats::PF_STATS_TIMES_TOTAL_PLAYTIME),
             Describe(AppStats::PF_STATS_USAGE_COINS),
             Describe(AppStats::PF_STATS_USAGE_LIVES),
             Describe(AppStats::PF_STATS_USAGE_FREELIVES),
             Describe(AppStats::PF_STATS_USAGE_JOKERS_A),
             Describe(AppStats::PF_STATS_USAGE_JOKERS_B),
             Describe(AppStats::PF_STATS_USAGE_JOKERS_C),
             Describe(AppStats::PF_STATS_USAGE_JOKERS_D),
             Describe(AppStats::PF_STATS_USAGE_BOOSTERS_A),
             Describe(AppStats::PF_STATS_USAGE_BOOSTERS_B),
             Describe(AppStats::PF_STATS_USAGE_POWERBALLS_A),
             Describe(AppStats::PF_STATS_USAGE_POWERBALLS_B),
             Describe(AppStats::PF_STATS_USAGE_POWERBALLS_C),
             Describe(PrefStorageKeys::PF_SETTINGS_SFX),
             Describe(PrefStorageKeys::PF_SETTINGS_MUSIC),
             Describe(PrefStorageKeys::PF_SETTINGS_HAPTICS),
             Describe(PrefStorageKeys::PF_SETTINGS_NOTIFICATIONS),
             Describe(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT),
             Describe(PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT),
             Describe(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT_DATE),
             Describe(PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT_DATE),
             Describe(PrefStorageKeys::PF_DEBUGGER_TIMELINE_SKIP),
             Describe(PrefStorageKeys::PF_DEBUGGER_TUTORIAL_LEVELS_SKIP),
             Describe(PrefStorageKeys::PF_DEBUGGER_FPS_DISPLAY),
             Describe(PrefStorageKeys::PF_DEBUGGER_ADS_CONTENT),
         })
    {
        rows.push_back(row);
    }
    return rows;
}

// The table of every stored key of subsystem 3 ("raw" keys are checked below), written out row by row.
const std::vector<Row> kTable{
    {"norva.wallet.currencies.balance", "integer", true, "0"},
    {"norva.wallet.currencies.initialized", "boolean", true, "false"},
    {"norva.timers.save", "record TimerCollection", false, "absent"},
    {"norva.ledgers.levelchest.state", "record LevelChestState", false, "absent"},
    {"norva.ledgers.starchest.state", "record StarChestState", false, "absent"},
    {"norva.ledgers.dailygift.state", "record DailyGiftState", false, "absent"},
    {"norva.ledgers.crownassist.state", "record CrownAssistState", false, "absent"},
    {"norva.ledgers.coinchallenge.state", "record CoinChallengeState", false, "absent"},
    {"norva.ledgers.weeklychallenge.state", "record WeeklyChallengeState", false, "absent"},
    {"norva.timeline.event.tutorial.joker.A.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.joker.B.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.joker.C.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.joker.D.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.discover.crown.assist.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.apprating.prepopup.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.booster.A.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.booster.B.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.powerball.A.trigger.date", "text", false, "absent"},
    {"norva.timeline.event.tutorial.powerball.B.trigger.date", "text", false, "absent"},
    {"player.user.id", "text", false, "absent"},
    {"player.user.name", "text", false, "absent"},
    {"player.team.id", "text", false, "absent"},
    {"player.team.name", "text", false, "absent"},
    {"player.device.token", "text", false, "absent"},
    {"player.device.token.last.sent", "text", false, "absent"},
    {"player.user.created", "boolean", false, "false"},
    {"player.gameplay.core.level.reach", "integer", false, "1"},
    {"player.gameplay.earned.stars", "integer", false, "0"},
    {"player.preselection.booster.A", "boolean", false, "false"},
    {"player.preselection.booster.B", "boolean", false, "false"},
    {"player.app.rating", "enumeration Rating", false, "Unknown"},
    {"app.stats.total.playtime", "float", false, "0"},
    {"app.stats.usage.coins", "integer", false, "0"},
    {"app.stats.usage.lives", "integer", false, "0"},
    {"app.stats.usage.freelives", "integer", false, "0"},
    {"app.stats.usage.jokers.A", "integer", false, "0"},
    {"app.stats.usage.jokers.B", "integer", false, "0"},
    {"app.stats.usage.jokers.C", "integer", false, "0"},
    {"app.stats.usage.jokers.D", "integer", false, "0"},
    {"app.stats.usage.boosters.A", "integer", false, "0"},
    {"app.stats.usage.boosters.B", "integer", false, "0"},
    {"app.stats.usage.powerballs.A", "integer", false, "0"},
    {"app.stats.usage.powerballs.B", "integer", false, "0"},
    {"app.stats.usage.powerballs.C", "integer", false, "0"},
    {"settings.sfx", "boolean", false, "true"},
    {"settings.music", "boolean", false, "true"},
    {"settings.haptics", "boolean", false, "true"},
    {"settings.notifications", "boolean", false, "true"},
    {"privacy.ads.consent", "enumeration Consent", false, "Unknown"},
    {"privacy.analytics.consent", "enumeration Consent", false, "Unknown"},
    {"privacy.ads.consent.date", "text", false, "absent"},
    {"privacy.analytics.consent.date", "text", false, "absent"},
    {"norva.debugger.timeline.skip", "boolean", false, "false"},
    {"norva.debugger.tutorial.levels.skip", "boolean", false, "false"},
    {"norva.debugger.fps.display", "boolean", false, "false"},
    {"norva.debugger.ads.content", "boolean", false, "false"},
};

TEST(PrefStorageKeys, EveryKeyOfTheTableExistsUnderItsNameKindAndDefault)
{
    // Starts with what the code defines and loses a row for each match, so what is left at the end
    // is what the table does not know.
    std::map<std::string, Row> inCode;
    for (const Row& row : KeysInCode())
    {
        // emplace keeps the first row when a name comes up again and returns false, which reports
        // the second one. Two owners sharing a name would overwrite each other's stored value.
        EXPECT_TRUE(inCode.emplace(row.Key, row).second) << "defined twice: " << row;
    }
    for (const Row& expected : kTable)
    {
        const auto it = inCode.find(expected.Key);
        if (it == inCode.end())
        {
            ADD_FAILURE() << "no key in the code: " << expected;
            // There is no row to compare or erase here, and erasing end() is undefined behaviour.
            continue;
        }
        // Compares the whole row, so one line of output shows a difference in kind, identifier
        // flag or default.
        EXPECT_EQ(it->second, expected);
        // Erased even when the comparison failed, so a wrong row is not reported again as missing
        // from the table. A name listed twice in kTable finds nothing the second time and fails as
        // well.
        inCode.erase(it);
    }
    for (const auto& [key, row] : inCode)
    {
        // Reached for a key that was added or renamed in the code but not in the table. A rename
        // therefore fails twice: the old name is missing above, and the new one is left over here.
        ADD_FAILURE() << "key not in the table: " << row;
    }
}

TEST(PrefStorageKeys, EnumerationKeysStoreTheirNumber)
{
    Engine::ScopedPreferenceStore scope;
    // Nothing is stored yet, so this is the default of the key.
    EXPECT_EQ(PrefStorage::GetObject(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT), Consent::Unknown);
    PrefStorage::SetObject(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT, Consent::Agree);
    PrefStorage::SetObject(PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT, Consent::Disagree);
    // The numbers are written out because saved data depends on them. If the enumerators were
    // renumbered, a stored "2" would no longer mean Agree, although writing and reading back
    // within one version would still succeed. The number is kept as text, not as an integer entry.
    EXPECT_EQ(scope.Store().GetString("privacy.ads.consent"), "2");
    EXPECT_EQ(scope.Store().GetString("privacy.analytics.consent"), "1");
    // Opens the store again, so the following reads depend on what was really written.
    scope.Reopen();
    EXPECT_EQ(PrefStorage::GetObject(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT), Consent::Agree);
    EXPECT_EQ(PrefStorage::GetObject(PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT), Consent::Disagree);
    EXPECT_TRUE(PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_MUSIC)); // on until switched off
}

// The legacy save reaches the store directly; its keys are checked by what it writes.
TEST(PrefStorageKeys, RawSaveKeysAreWrittenWithTheirKindAndDefault)
{
    Engine::ScopedPreferenceStore scope;
    // The old version has to be in the store before Start runs, since it is what leads to the
    // wipe.
    scope.Store().SetString("v", "0.9");
    Norva::Core::SaveManager save;
    save.Start(); // an older save version: wiped, then "v" written
    // The results are dropped on purpose: a getter that finds no entry writes its default, and
    // those writes are what the test inspects. They must follow Start, whose wipe would remove
    // them. Keys read through PrefStorage behave differently and leave the store untouched.
    save.GetLevel();
    save.GetLevelTries();
    save.GetGameCount();
    save.GetLastScore();
    save.GetHighScore();
    save.GetPlayerName();
    save.GetSoundEnabled();
    save.GetHapticsEnabled();

    using Kind = Engine::PreferenceKind;
    // Booleans appear as integers, so an enabled sound is the entry "1" of kind Integer. The
    // version is "1.0", which shows that the seeded "0.9" was replaced.
    const std::map<std::string, std::pair<Kind, std::string>> expected{
        {"v", {Kind::Text, "1.0"}},
        {"Level", {Kind::Integer, "1"}},
        {"LevelTries", {Kind::Integer, "0"}},
        {"GameCount", {Kind::Integer, "0"}},
        {"LastScore", {Kind::Integer, "0"}},
        {"HighScore", {Kind::Integer, "0"}},
        {"PlayerName", {Kind::Text, "Player"}},
        {"SoundEnabled", {Kind::Integer, "1"}},
        {"HapticsEnabled", {Kind::Integer, "1"}},
    };
    // Sorted by name, so the comparison does not depend on the order in which the store lists its
    // entries.
    std::map<std::string, std::pair<Kind, std::string>> written;
    for (const auto& entry : scope.Store().Entries())
    {
        written[entry.Key] = {entry.Kind, entry.Text};
    }
    // Equality of the whole maps also fails on an extra entry, so a new raw key must be added to
    // the expected list.
    EXPECT_EQ(written, expected);
}

} // namespace
