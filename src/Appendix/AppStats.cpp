/*
 * Keeps running totals of play time and of what was used by reading each one from PrefStorage,
 * raising it and writing it back. Usage calls end in Add, which rejects non-positive amounts and
 * caps the result; perk calls first go through a KeyOf overload that picks the key. Play time is
 * the distance between two refreshes, so a non-saving refresh should open each span to be counted
 * and a saving one close it. In memory there is only the clock and the timestamp of the last
 * refresh.
 */
#include "Appendix/AppStats.hpp"

#include "Storage/PrefStorage.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

namespace SW::Appendix
{
namespace
{
using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKey;

// Zero point of the default clock, taken while static objects are initialised.
const auto g_startup = std::chrono::steady_clock::now();
// Empty unless a replacement clock was set; TimeSinceStartup tests for that on each call.
std::function<double()> g_source;

// The sum is formed in 64 bits so that it cannot wrap before the cap: 2147483600 + 100 gives
// 2147483700, stored as 2147483647. Zero and negative amounts leave the total as it is.
void Add(const PrefStorageKey<std::int32_t>& key, std::int32_t amount)
{
    if (amount <= 0)
    {
        return;
    }
    const std::int64_t total = static_cast<std::int64_t>(PrefStorage::GetInt(key)) + amount;
    PrefStorage::SetInt(key, static_cast<std::int32_t>(
                                 std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
}

// The pointer refers to a static key, so it stays valid after the call. A value without a case
// yields null, which Track and Usage treat as nothing to count; a new enumerator needs a case
// here.
const PrefStorageKey<std::int32_t>* KeyOf(SW::Models::Game::Joker perk)
{
    using SW::Models::Game::Joker;
    switch (perk)
    {
    case Joker::A:
        return &AppStats::PF_STATS_USAGE_JOKERS_A;
    case Joker::B:
        return &AppStats::PF_STATS_USAGE_JOKERS_B;
    case Joker::C:
        return &AppStats::PF_STATS_USAGE_JOKERS_C;
    case Joker::D:
        return &AppStats::PF_STATS_USAGE_JOKERS_D;
    }
    return nullptr;
}

const PrefStorageKey<std::int32_t>* KeyOf(SW::Models::Game::Booster perk)
{
    using SW::Models::Game::Booster;
    switch (perk)
    {
    case Booster::A:
        return &AppStats::PF_STATS_USAGE_BOOSTERS_A;
    case Booster::B:
        return &AppStats::PF_STATS_USAGE_BOOSTERS_B;
    }
    return nullptr;
}

const PrefStorageKey<std::int32_t>* KeyOf(SW::Models::Game::Powerball perk)
{
    using SW::Models::Game::Powerball;
    switch (perk)
    {
    case Powerball::A:
        return &AppStats::PF_STATS_USAGE_POWERBALLS_A;
    case Powerball::B:
        return &AppStats::PF_STATS_USAGE_POWERBALLS_B;
    case Powerball::C:
        return &AppStats::PF_STATS_USAGE_POWERBALLS_C;
    }
    return nullptr;
}

// The perk's type selects the KeyOf overload at compile time, so one body serves all three enums.
template <typename Perk> void Track(Perk perk)
{
    if (const auto* key = KeyOf(perk))
        Add(*key, 1);
}

template <typename Perk> std::int32_t Usage(Perk perk)
{
    const auto* key = KeyOf(perk);
    return key ? PrefStorage::GetInt(*key) : 0;
}
} // namespace

double AppStats::TimeSinceStartup()
{
    if (g_source)
    {
        return g_source();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_startup).count();
}

// An empty function brings back the steady clock. The last timestamp still comes from the former
// source; ResetSession sets it to 0.
void AppStats::SetTimeSinceStartupSource(std::function<double()> _source)
{
    g_source = std::move(_source);
}

void AppStats::ResetSession()
{
    m_lastTotalTimestamp = 0.0;
}

// With the last refresh at 10 s and now at 25 s, true adds 15 s to the total, while false drops
// those 15 s and only moves the starting point.
void AppStats::RefreshTotalPlayTime(bool _saveDelta)
{
    const double now = TimeSinceStartup();
    if (_saveDelta)
    {
        // A replaced source may report less than the last timestamp; the lower bound of 0 keeps
        // the total from shrinking.
        const double delta = std::max(0.0, now - m_lastTotalTimestamp);
        PrefStorage::SetFloat(
            PF_STATS_TIMES_TOTAL_PLAYTIME,
            static_cast<float>(PrefStorage::GetFloat(PF_STATS_TIMES_TOTAL_PLAYTIME) + delta));
    }
    // Moved in both cases, so no span is counted twice.
    m_lastTotalTimestamp = now;
}

// Reading also writes: the time since the last refresh is saved first, so the answer includes the
// current span.
float AppStats::GetTotalPlayTime()
{
    RefreshTotalPlayTime(true);
    return PrefStorage::GetFloat(PF_STATS_TIMES_TOTAL_PLAYTIME);
}

void AppStats::TrackCoinsUsage(std::int32_t _amount)
{
    Add(PF_STATS_USAGE_COINS, _amount);
}
void AppStats::TrackLivesUsage(std::int32_t _amount)
{
    Add(PF_STATS_USAGE_LIVES, _amount);
}
void AppStats::TrackFreeLivesUsage(std::int32_t _amount)
{
    Add(PF_STATS_USAGE_FREELIVES, _amount);
}
std::int32_t AppStats::GetCoinsUsage()
{
    return PrefStorage::GetInt(PF_STATS_USAGE_COINS);
}
std::int32_t AppStats::GetLivesUsage()
{
    return PrefStorage::GetInt(PF_STATS_USAGE_LIVES);
}
std::int32_t AppStats::GetFreeLivesUsage()
{
    return PrefStorage::GetInt(PF_STATS_USAGE_FREELIVES);
}

void AppStats::TrackPerkUsage(SW::Models::Game::Joker _perk)
{
    Track(_perk);
}
void AppStats::TrackPerkUsage(SW::Models::Game::Booster _perk)
{
    Track(_perk);
}
void AppStats::TrackPerkUsage(SW::Models::Game::Powerball _perk)
{
    Track(_perk);
}
std::int32_t AppStats::GetPerkUsage(SW::Models::Game::Joker _perk)
{
    return Usage(_perk);
}
std::int32_t AppStats::GetPerkUsage(SW::Models::Game::Booster _perk)
{
    return Usage(_perk);
}
std::int32_t AppStats::GetPerkUsage(SW::Models::Game::Powerball _perk)
{
    return Usage(_perk);
}

} // namespace SW::Appendix
