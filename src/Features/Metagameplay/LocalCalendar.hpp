#pragma once

#include <cstdint>

namespace Norva::Features::Metagameplay
{

// Local wall-clock dates as 100-ns ticks since 0001-01-01 00:00, the form the ledgers store. All
// arithmetic here is on the wall clock; moments are turned back into Unix seconds only to measure
// real spans, so a timer that waits for a local midnight ends at that midnight even across a change
// of the time-zone offset.
class LocalCalendar
{
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // How far ahead of the clock a stored moment is still believed. A clock set back by up to a month
    // keeps what was claimed under the right time (no day paid twice); a moment further ahead was
    // stored while the clock was wrong, and holding on to it would lock its feature until the
    // calendar caught up, for years maybe.
    static constexpr std::int64_t CT_MAX_LEAD_DAYS = 31;
    static constexpr std::int64_t CT_MAX_LEAD_TICKS = CT_MAX_LEAD_DAYS * 24 * 60 * 60 * 10'000'000LL;

    struct Date
    {
        int Year = 1;
        int Month = 1;     // 1..12
        int Day = 1;       // 1..31
        int DayOfWeek = 1; // 0 = Sunday
        int DayOfYear = 1; // 1..366
    };

    // The current local moment.
    static std::int64_t NowTicks();
    // The current UTC moment.
    static std::int64_t UtcNowTicks();

    static std::int64_t FromUnixUtc(std::int64_t unixSeconds);
    // The local wall moment of a Unix second.
    static std::int64_t LocalFromUnix(std::int64_t unixSeconds);
    // The Unix second at which the local wall clock shows `localTicks` (rounded down to the second).
    static std::int64_t UnixFromLocal(std::int64_t localTicks);

    // Midnight of the moment's day.
    static std::int64_t DateOf(std::int64_t ticks);
    static std::int64_t AddDays(std::int64_t ticks, std::int64_t days) { return ticks + days * TicksPerDay; }
    static bool SameDay(std::int64_t a, std::int64_t b) { return DateOf(a) == DateOf(b); }
    static Date ToDate(std::int64_t ticks);
    // Ticks of a local date at 00:00. Month 1..12, day 1..31 (not checked against the month's length).
    static std::int64_t FromDate(int year, int month, int day);
    static int DayOfWeek(std::int64_t ticks);

    // Whether a stored moment lies more than CT_MAX_LEAD_TICKS after `referenceTicks`.
    static bool IsTooFarAhead(std::int64_t storedTicks, std::int64_t referenceTicks)
    {
        return storedTicks > referenceTicks + CT_MAX_LEAD_TICKS;
    }

    // Real seconds from the local wall moment `fromTicks` to `toTicks`, never negative.
    static std::int64_t SecondsBetween(std::int64_t fromTicks, std::int64_t toTicks);
    // Seconds from now until the local midnight that ends today.
    static std::int64_t SecondsUntilNextMidnight();
};

} // namespace Norva::Features::Metagameplay
