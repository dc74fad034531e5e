/*
 * Supplies the current time from the system clock or from a fixed moment held in microseconds, and
 * breaks Unix seconds down into local date fields. NowUnixPrecise makes the choice between the two
 * sources, and NowUnix and LocalNow build on it. The state is a set of process-wide atomics, so a
 * fixed moment or offset applies to all threads.
 */
#include "Engine/Core/Clock.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine
{
namespace
{
std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedMicros{0};
std::atomic<bool> g_offsetSet{false};
std::atomic<std::int32_t> g_offset{0};

double SystemNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t ToMicros(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Division in C++ truncates toward zero, so a negative inexact quotient is lowered by one: -1
    // / 86400 gives -1, which puts the second before the epoch on the previous day.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    // Counts from 1 March of year 0, so a leap day falls at the end of the counted year. Day 0
    // becomes 719468: era 4, year 369 of the era, day 306 of that year, month index 10. That is
    // January, so the year is 1600 + 369 + 1 = 1970.
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
} // namespace

std::int64_t Clock::NowUnix()
{
    // Floor rather than a cast, so -0.5 becomes -1 and not 0.
    return static_cast<std::int64_t>(std::floor(NowUnixPrecise()));
}

double Clock::NowUnixPrecise()
{
    if (g_fixed.load())
    {
        return static_cast<double>(g_fixedMicros.load()) / 1e6;
    }
    return SystemNow();
}

void Clock::SetNow(double unixSeconds)
{
    // The moment is stored before the flag, so a thread that sees the clock as fixed also sees a
    // moment already set.
    g_fixedMicros.store(ToMicros(unixSeconds));
    g_fixed.store(true);
}

void Clock::Advance(double seconds)
{
    // A running clock is first frozen at the present, so Advance also stops it from following the
    // system.
    if (!g_fixed.load())
    {
        SetNow(SystemNow());
    }
    g_fixedMicros.fetch_add(ToMicros(seconds));
}

void Clock::UseSystemTime()
{
    g_fixed.store(false);
}
bool Clock::IsFixed()
{
    return g_fixed.load();
}

void Clock::SetUtcOffset(std::int32_t seconds)
{
    g_offset.store(seconds);
    g_offsetSet.store(true);
}

void Clock::UseSystemTimeZone()
{
    g_offsetSet.store(false);
}

LocalDateTime Clock::LocalNow()
{
    return ToLocal(NowUnix());
}

LocalDateTime Clock::ToLocal(std::int64_t unixSeconds)
{
    std::int32_t offset = 0;
    if (g_offsetSet.load())
    {
        offset = g_offset.load();
    }
    else
    {
        // The zone is looked up for this very moment, so daylight saving matches the date being
        // converted. If the lookup fails, the offset stays 0 and the result is UTC.
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        if (localtime_r(&t, &local))
        {
            offset = static_cast<std::int32_t>(local.tm_gmtoff);
        }
    }
    const std::int64_t shifted = unixSeconds + offset;
    const std::int64_t days = FloorDiv(shifted, 86400);
    const std::int64_t secs = shifted - days * 86400;
    LocalDateTime out;
    CivilFromDays(days, out.Year, out.Month, out.Day);
    out.Hour = static_cast<int>(secs / 3600);
    out.Minute = static_cast<int>((secs % 3600) / 60);
    out.Second = static_cast<int>(secs % 60);
    // The remainder can be negative, hence the + 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    out.DayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
    static constexpr int kCumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    out.DayOfYear = kCumulative[out.Month - 1] + out.Day - 1 + ((out.Month > 2 && IsLeap(out.Year)) ? 1 : 0);
    out.UtcOffsetSeconds = offset;
    return out;
}

ScopedClock::ScopedClock(double unixSeconds)
    : m_wasFixed(Clock::IsFixed()), m_previous(Clock::NowUnixPrecise())
{
    Clock::SetNow(unixSeconds);
}

ScopedClock::~ScopedClock()
{
    if (m_wasFixed)
    {
        Clock::SetNow(m_previous);
    }
    else
    {
        Clock::UseSystemTime();
    }
}

} // namespace Engine
