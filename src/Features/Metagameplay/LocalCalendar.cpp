/*
 * Converts between Unix seconds, local wall-clock ticks and calendar dates. Going to local time
 * adds the offset in force at that second; going back has to approach it in steps, as the offset
 * depends on the answer. Dates come from whole day counts by integer arithmetic, while spans are
 * measured after turning both ends into Unix seconds.
 */
#include "Features/Metagameplay/LocalCalendar.hpp"

#include "Engine/Core/Clock.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
namespace
{
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division rounds toward zero, which would put moments just before the epoch on the wrong
    // day: -1 / 86400 is 0, but the floor is -1.
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // The year is counted from March, so the leap day comes last and January and February belong
    // to the year before. 1970-01-01 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months since March: 0 is March, 10 is January. Day 306 gives 10, which becomes month 1, and
    // the year goes up by one again.
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::int64_t Offset(std::int64_t unixSeconds)
{
    return Engine::Clock::ToLocal(unixSeconds).UtcOffsetSeconds;
}
} // namespace

std::int64_t LocalCalendar::NowTicks()
{
    return LocalFromUnix(Engine::Clock::NowUnix());
}

std::int64_t LocalCalendar::UtcNowTicks()
{
    return FromUnixUtc(Engine::Clock::NowUnix());
}

std::int64_t LocalCalendar::FromUnixUtc(std::int64_t unixSeconds)
{
    return UnixEpochTicks + unixSeconds * TicksPerSecond;
}

std::int64_t LocalCalendar::LocalFromUnix(std::int64_t unixSeconds)
{
    return FromUnixUtc(unixSeconds + Offset(unixSeconds));
}

std::int64_t LocalCalendar::UnixFromLocal(std::int64_t localTicks)
{
    const std::int64_t wall = FloorDiv(localTicks - UnixEpochTicks, TicksPerSecond);
    // Two rounds settle the offset in force at that wall time (one suffices with a fixed offset).
    std::int64_t guess = wall - Offset(wall);
    // Say the offset goes from +1h to +2h at 01:00 UTC and the wall shows 01:30. The first round
    // looks up 01:30 UTC, gets +2h and guesses 23:30; the second finds +1h there and gives 00:30
    // UTC.
    guess = wall - Offset(guess);
    return guess;
}

std::int64_t LocalCalendar::DateOf(std::int64_t ticks)
{
    return FloorDiv(ticks, TicksPerDay) * TicksPerDay;
}

LocalCalendar::Date LocalCalendar::ToDate(std::int64_t ticks)
{
    const std::int64_t days = FloorDiv(ticks - UnixEpochTicks, TicksPerDay);
    Date out;
    CivilFromDays(days, out.Year, out.Month, out.Day);
    out.DayOfWeek = DayOfWeek(ticks);
    out.DayOfYear = static_cast<int>(days - DaysFromCivil(out.Year, 1, 1)) + 1;
    return out;
}

std::int64_t LocalCalendar::FromDate(int year, int month, int day)
{
    return UnixEpochTicks + DaysFromCivil(year, month, day) * TicksPerDay;
}

int LocalCalendar::DayOfWeek(std::int64_t ticks)
{
    // 0001-01-01 was a Monday.
    const std::int64_t days = FloorDiv(ticks, TicksPerDay);
    // Day 0 gives 1, Monday. Adding 7 before the last remainder keeps days before it in 0..6: day
    // -2 gives 6, Saturday.
    return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

std::int64_t LocalCalendar::SecondsBetween(std::int64_t fromTicks, std::int64_t toTicks)
{
    return std::max<std::int64_t>(0, UnixFromLocal(toTicks) - UnixFromLocal(fromTicks));
}

std::int64_t LocalCalendar::SecondsUntilNextMidnight()
{
    const std::int64_t now = Engine::Clock::NowUnix();
    // The clock is read once, so the midnight and the subtraction below refer to the same moment.
    const std::int64_t midnight = AddDays(DateOf(LocalFromUnix(now)), 1);
    return std::max<std::int64_t>(0, UnixFromLocal(midnight) - now);
}

} // namespace Norva::Features::Metagameplay
