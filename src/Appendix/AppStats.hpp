/*
 * Ties each statistic to a typed storage key with a zero default and to static methods that raise
 * it or read it back. Usage totals change by the amount or the single use reported, while play
 * time is derived from timestamps taken at successive refreshes. The clock behind those timestamps
 * can be swapped, and the session timestamp can be reset without touching stored totals.
 */
#pragma once

#include "Models/Game/Booster.hpp"
#include "Models/Game/Joker.hpp"
#include "Models/Game/Powerball.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <functional>

namespace SW::Appendix
{

// Counters of play time and of what the player has used, in the preference store. Static.
//
//   AppStats::RefreshTotalPlayTime(true);   // on pause / quit; (false) on resume
//   AppStats::TrackCoinsUsage(100);         // from every wallet debit of coins
//   AppStats::TrackPerkUsage(Joker::B);
class AppStats
{
public:
    // The string is the identity of the stored total; after a change to it, totals saved under the
    // old string are no longer read.
    static inline const Keel::Storage::PrefStorageKey<float> PF_STATS_TIMES_TOTAL_PLAYTIME{
        "app.stats.total.playtime", 0.0f};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_COINS{
        "app.stats.usage.coins", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_LIVES{
        "app.stats.usage.lives", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_FREELIVES{
        "app.stats.usage.freelives", 0};
    // Perk keys match the enumerators one to one. A new perk needs a key here and a case in the
    // KeyOf overload for its enum.
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_JOKERS_A{
        "app.stats.usage.jokers.A", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_JOKERS_B{
        "app.stats.usage.jokers.B", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_JOKERS_C{
        "app.stats.usage.jokers.C", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_JOKERS_D{
        "app.stats.usage.jokers.D", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_BOOSTERS_A{
        "app.stats.usage.boosters.A", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_BOOSTERS_B{
        "app.stats.usage.boosters.B", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_POWERBALLS_A{
        "app.stats.usage.powerballs.A", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_POWERBALLS_B{
        "app.stats.usage.powerballs.B", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_STATS_USAGE_POWERBALLS_C{
        "app.stats.usage.powerballs.C", 0};

    // True adds the time since the last refresh to the total; false discards it and starts a new
    // span.
    static void RefreshTotalPlayTime(bool _saveDelta);
    // Saves the running span before it answers, so it is not a pure read.
    static float GetTotalPlayTime();

    // Amounts of zero or less are ignored, and the total stops at the largest 32-bit value.
    static void TrackCoinsUsage(std::int32_t _amount);
    static void TrackLivesUsage(std::int32_t _amount);
    static void TrackFreeLivesUsage(std::int32_t _amount);
    static std::int32_t GetCoinsUsage();
    static std::int32_t GetLivesUsage();
    static std::int32_t GetFreeLivesUsage();

    // Adds exactly one use per call; a value outside the enumerators counts nothing and reads back
    // as 0.
    static void TrackPerkUsage(SW::Models::Game::Joker _perk);
    static void TrackPerkUsage(SW::Models::Game::Booster _perk);
    static void TrackPerkUsage(SW::Models::Game::Powerball _perk);
    static std::int32_t GetPerkUsage(SW::Models::Game::Joker _perk);
    static std::int32_t GetPerkUsage(SW::Models::Game::Booster _perk);
    static std::int32_t GetPerkUsage(SW::Models::Game::Powerball _perk);

    // Seconds since the application started (steady, unaffected by the wall clock). Tests may replace it.
    static double TimeSinceStartup();
    static void SetTimeSinceStartupSource(std::function<double()> _source);
    // Sets only the timestamp back to 0, so the next saving refresh counts everything the clock
    // reports since its own zero.
    static void ResetSession();

private:
    // In seconds on the TimeSinceStartup scale. Starting at 0 makes the first saving refresh count
    // from application start.
    static inline double m_lastTotalTimestamp = 0.0;
};

} // namespace SW::Appendix
