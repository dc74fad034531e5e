/*
 * Tests the process-wide clock, fixed and running, and its conversion of Unix seconds to calendar
 * fields. ScopedClock fixes the time for one scope and gives the system time back at its end,
 * whereas the UTC offset has to be restored by hand.
 */
#include "Engine/Core/Clock.hpp"

#include <gtest/gtest.h>

using Engine::Clock;

TEST(Clock, FixedClockMovesOnlyByAdvance)
{
    Engine::ScopedClock fixed(1'700'000'000.0);
    EXPECT_EQ(Clock::NowUnix(), 1'700'000'000);
    Clock::Advance(1.5);
    // The whole-second reading drops the fraction: 1'700'000'001.5 reads as 1'700'000'001.
    EXPECT_EQ(Clock::NowUnix(), 1'700'000'001);
    EXPECT_DOUBLE_EQ(Clock::NowUnixPrecise(), 1'700'000'001.5);
    Clock::Advance(-3600);
    EXPECT_EQ(Clock::NowUnix(), 1'699'996'401);
}

TEST(Clock, ScopedClockRestoresSystemTime)
{
    {
        Engine::ScopedClock fixed(100.0);
        EXPECT_TRUE(Clock::IsFixed());
    }
    EXPECT_FALSE(Clock::IsFixed());
    // The bound lies in 2020, far above the fixed 100, so passing it shows that system time is
    // back.
    EXPECT_GT(Clock::NowUnix(), 1'600'000'000);
}

TEST(Clock, LocalTimeFollowsTheOffset)
{
    struct Case
    {
        std::int64_t unix;
        std::int32_t offset;
        // Weekdays count from Sunday as 0 and days of the year from 0, so Tuesday 29 February 2000
        // is 2 and 31 + 28 = 59.
        int year, month, day, hour, minute, dayOfWeek, dayOfYear;
    };
    const Case cases[] = {
        {0, 0, 1970, 1, 1, 0, 0, 4, 0},
        {951782400, 0, 2000, 2, 29, 0, 0, 2, 59},          // leap day
        {1704067199, 0, 2023, 12, 31, 23, 59, 0, 364},     // last second of 2023
        {1704067199, 3600, 2024, 1, 1, 0, 59, 1, 0},       // already next year at UTC+1
        {1704067200, -18000, 2023, 12, 31, 19, 0, 0, 364}, // UTC-5
        {-86400, 0, 1969, 12, 31, 0, 0, 3, 364},
    };
    for (const auto& c : cases)
    {
        Clock::SetUtcOffset(c.offset);
        auto t = Clock::ToLocal(c.unix);
        EXPECT_EQ(t.Year, c.year) << c.unix;
        EXPECT_EQ(t.Month, c.month) << c.unix;
        EXPECT_EQ(t.Day, c.day) << c.unix;
        EXPECT_EQ(t.Hour, c.hour) << c.unix;
        EXPECT_EQ(t.Minute, c.minute) << c.unix;
        EXPECT_EQ(t.DayOfWeek, c.dayOfWeek) << c.unix;
        EXPECT_EQ(t.DayOfYear, c.dayOfYear) << c.unix;
    }
    // The offset is static and would otherwise carry over into later tests.
    Clock::UseSystemTimeZone();
}
