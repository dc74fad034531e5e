#pragma once

#include "Engine/Core/Json.hpp"

#include <chrono>
#include <cstdint>
#include <string>

namespace Norva::Features::Timers
{

// A wall-clock timer: a start moment (Unix seconds, UTC) and a duration. It keeps counting while the
// app is closed because only those two values are stored.
//
//   Timer t("timers.daily.gift", std::chrono::minutes(30), Engine::Clock::NowUnix());
//   t.GetCurrentState() == Timer::State::Pending; t.GetRemainingSpan() == 30min
struct Timer
{
    enum class State : std::int32_t
    {
        Scheduled = 0, // the start lies in the future
        Pending = 1,   // started, not yet ended
        Outdated = 2,  // ended
    };

    static constexpr std::int64_t CT_TICKS_PER_SECOND = 10'000'000;

    std::string ID;
    std::int64_t DurationTicks = 0; // 100-nanosecond units
    std::int64_t StartTimestamp = 0;

    Timer() = default;
    Timer(std::string id, std::chrono::seconds duration, std::int64_t startTimestamp);

    // Truncated toward zero.
    std::int64_t DurationSeconds() const;
    std::int64_t StopTimestamp() const;

    // Against Engine::Clock now.
    State GetCurrentState() const;
    // Stop minus now, never below zero (also when the clock was set back).
    std::chrono::seconds GetRemainingSpan() const;

    bool operator==(const Timer&) const = default;
};

void to_json(Engine::Json& j, const Timer& timer);
void from_json(const Engine::Json& j, Timer& timer);

} // namespace Norva::Features::Timers
