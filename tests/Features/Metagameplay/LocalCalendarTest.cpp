/*
 * Pins LocalCalendar's conversions between dates, local ticks and Unix seconds, and its wait until
 * local midnight. Tests that depend on local time first set an offset or a time zone on
 * Engine::Clock, which the calendar reads, and the fixture returns the clock to the system zone
 * afterwards. Fixed offsets cover the plain arithmetic. The last test moves the process to a zone
 * with summer time, where a local day can be shorter than 24 hours.
 */
#include "Features/Metagameplay/LocalCalendar.hpp"

#include "Engine/Core/Clock.hpp"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using Norva::Features::Metagameplay::LocalCalendar;

class LocalCalendarTest : public ::testing::Test
{
protected:
    ~LocalCalendarTest() override { Engine::Clock::UseSystemTimeZone(); }
    Engine::ScopedClock m_clock{0};
};

TEST_F(LocalCalendarTest, DatesRoundTripWithTheirWeekdayAndDayOfYear)
{
    struct Row
    {
        // Monday is 1 and Friday is 5. The day of the year starts at 1, so 25 December 2026 is 365
        // - 6 = 359.
        int year, month, day, dayOfWeek, dayOfYear;
    };
    const Row rows[] = {
        {1, 1, 1, 1, 1},        // the epoch of the ticks was a Monday
        {1970, 1, 1, 4, 1},     // a Thursday
        {2026, 1, 2, 5, 2},     // the first Friday of 2026
        {2026, 12, 25, 5, 359}, // a Friday
        {2024, 12, 31, 2, 366}, // leap year
        {2000, 2, 29, 2, 60},
    };
    for (const Row& r : rows)
    {
        const std::int64_t ticks = LocalCalendar::FromDate(r.year, r.month, r.day);
        // Thirteen hours are added to show that the time of day does not disturb the date.
        const LocalCalendar::Date date = LocalCalendar::ToDate(ticks + 13 * LocalCalendar::TicksPerHour);
        EXPECT_EQ(date.Year, r.year);
        EXPECT_EQ(date.Month, r.month);
        EXPECT_EQ(date.Day, r.day);
        EXPECT_EQ(date.DayOfWeek, r.dayOfWeek) << r.year << "-" << r.month << "-" << r.day;
        EXPECT_EQ(date.DayOfYear, r.dayOfYear) << r.year << "-" << r.month << "-" << r.day;
        EXPECT_EQ(LocalCalendar::DateOf(ticks + LocalCalendar::TicksPerDay - 1), ticks);
    }
    EXPECT_EQ(LocalCalendar::FromDate(1970, 1, 1), LocalCalendar::UnixEpochTicks);
}

TEST_F(LocalCalendarTest, LocalMomentsFollowTheOffset)
{
    const std::int64_t unix = 1'766'400'000;
    // The moment is 38,400 seconds into its UTC day (10:40), so +14 hours lands on the next local
    // date and -12:30 on the previous one.
    for (std::int32_t offset : {0, 3600, -5 * 3600, 14 * 3600, -12 * 3600 - 1800})
    {
        Engine::Clock::SetUtcOffset(offset);
        const std::int64_t local = LocalCalendar::LocalFromUnix(unix);
        EXPECT_EQ(local, LocalCalendar::FromUnixUtc(unix + offset));
        EXPECT_EQ(LocalCalendar::UnixFromLocal(local), unix);
    }
}

TEST_F(LocalCalendarTest, SpansAreNeverNegative)
{
    Engine::Clock::SetUtcOffset(0);
    Engine::Clock::SetNow(1'766'400'000.0);
    const std::int64_t now = LocalCalendar::NowTicks();
    EXPECT_EQ(LocalCalendar::SecondsBetween(now, now - LocalCalendar::TicksPerHour), 0);
    EXPECT_EQ(LocalCalendar::SecondsBetween(now, now + LocalCalendar::TicksPerHour), 3600);
    // At 10:40 this is 86,400 - 38,400 = 48,000 seconds; one hour further east it is 44,400.
    EXPECT_EQ(LocalCalendar::SecondsUntilNextMidnight(), 86'400 - 1'766'400'000 % 86'400);
    Engine::Clock::SetUtcOffset(3600);
    EXPECT_EQ(LocalCalendar::SecondsUntilNextMidnight(), 86'400 - (1'766'400'000 + 3600) % 86'400);
}

// Across a change to summer time the day that ends is 23 hours long, and the wait for midnight is
// measured in real seconds.
TEST_F(LocalCalendarTest, MidnightAcrossASummerTimeChange)
{
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Paris"))
    {
        GTEST_SKIP() << "no time-zone data";
    }
    const char* previous = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("TZ", "Europe/Paris", 1);
    ::tzset();
    Engine::Clock::UseSystemTimeZone();
    // 2026-03-29 00:30 in Paris (UTC+1); at 02:00 the clocks jump to 03:00 (UTC+2).
    const std::int64_t unix = 1'774'740'600;
    Engine::Clock::SetNow(static_cast<double>(unix));
    EXPECT_EQ(LocalCalendar::ToDate(LocalCalendar::NowTicks()).Day, 29);
    // The wall clock shows 23.5 hours to midnight, but one of them is skipped, leaving 22.5 real
    // hours.
    EXPECT_EQ(LocalCalendar::SecondsUntilNextMidnight(), 22 * 3600 + 1800);
    const std::int64_t midnight = LocalCalendar::FromDate(2026, 3, 30);
    EXPECT_EQ(LocalCalendar::UnixFromLocal(midnight), unix + 22 * 3600 + 1800);
    EXPECT_EQ(LocalCalendar::LocalFromUnix(LocalCalendar::UnixFromLocal(midnight)), midnight);
    // An unset TZ and an empty one can mean different zones, so an unset variable is removed
    // again.
    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
