#pragma once

#include <cstdint>

namespace Engine
{

// A moment broken down in the player's local time zone.
struct LocalDateTime
{
    int Year = 1970;
    int Month = 1;     // 1..12
    int Day = 1;       // 1..31
    int Hour = 0;      // 0..23
    int Minute = 0;    // 0..59
    int Second = 0;    // 0..60
    int DayOfWeek = 4; // 0 = Sunday
    int DayOfYear = 0; // 0..365
    std::int32_t UtcOffsetSeconds = 0;
};

// The device's wall clock. Tests and tools can fix it to a moment and move it by hand; rules never
// read the system clock directly.
class Clock
{
public:
    // Whole Unix seconds (UTC).
    static std::int64_t NowUnix();
    // Unix seconds with the fraction.
    static double NowUnixPrecise();

    // Fixes the clock at `unixSeconds`; it then moves only by Advance.
    static void SetNow(double unixSeconds);
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystemTime();
    static bool IsFixed();

    // Local time. The offset comes from the system's time zone unless a test sets one.
    static LocalDateTime LocalNow();
    static LocalDateTime ToLocal(std::int64_t unixSeconds);
    static void SetUtcOffset(std::int32_t seconds);
    static void UseSystemTimeZone();
};

// Fixes the clock for a scope and restores the previous state afterwards.
class ScopedClock
{
public:
    explicit ScopedClock(double unixSeconds);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    bool m_wasFixed;
    double m_previous;
};

} // namespace Engine
