/*
 * Describes a span by its start in Unix seconds and its length in ticks, and works out its state
 * and remaining time from the clock at each call. Nothing runs in between, so a timer read back
 * from JSON carries on from its stored fields alone.
 */
#include "Features/Timers/Timer.hpp"

#include "Engine/Core/Clock.hpp"
#include "Storage/RecordJson.hpp"

#include <limits>

namespace Norva::Features::Timers
{

Timer::Timer(std::string id, std::chrono::seconds duration, std::int64_t startTimestamp)
    : ID(std::move(id)), StartTimestamp(startTimestamp)
{
    const std::int64_t seconds = duration.count();
    // The largest count of seconds that can be multiplied into ticks without overflow; longer
    // durations are cut to it in either direction.
    constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / CT_TICKS_PER_SECOND;
    DurationTicks = (seconds > kMaxSeconds    ? kMaxSeconds
                     : seconds < -kMaxSeconds ? -kMaxSeconds
                                              : seconds) *
                    CT_TICKS_PER_SECOND;
}

std::int64_t Timer::DurationSeconds() const
{
    return DurationTicks / CT_TICKS_PER_SECOND;
}

std::int64_t Timer::StopTimestamp() const
{
    std::int64_t stop = 0;
    // A stored record can hold anything; saturate instead of overflowing.
    if (__builtin_add_overflow(StartTimestamp, DurationSeconds(), &stop))
    {
        // The sign of the duration tells which end of the range was passed.
        return DurationSeconds() > 0 ? std::numeric_limits<std::int64_t>::max()
                                     : std::numeric_limits<std::int64_t>::min();
    }
    return stop;
}

Timer::State Timer::GetCurrentState() const
{
    const std::int64_t now = Engine::Clock::NowUnix();
    // Tested first, so a timer of zero length goes from Scheduled straight to Outdated. With start
    // 100 and 60 seconds, 99 is Scheduled, 100 to 159 Pending and 160 Outdated.
    if (now >= StopTimestamp())
    {
        return State::Outdated;
    }
    if (now >= StartTimestamp)
    {
        return State::Pending;
    }
    return State::Scheduled;
}

std::chrono::seconds Timer::GetRemainingSpan() const
{
    const std::int64_t now = Engine::Clock::NowUnix();
    const std::int64_t stop = StopTimestamp();
    if (stop <= now)
    {
        return std::chrono::seconds(0);
    }
    std::int64_t left = 0;
    // The stop lies after now here, so only the upper limit can be passed. Before the start the
    // wait counts too: start 100, 60 seconds, now 40 leaves 120.
    if (__builtin_sub_overflow(stop, now, &left))
    {
        left = std::numeric_limits<std::int64_t>::max();
    }
    return std::chrono::seconds(left);
}

void to_json(Engine::Json& j, const Timer& timer)
{
    j = Engine::Json{
        {"ID", timer.ID}, {"DurationTicks", timer.DurationTicks}, {"StartTimestamp", timer.StartTimestamp}};
}

void from_json(const Engine::Json& j, Timer& timer)
{
    using Keel::Storage::RecordJson;
    RecordJson::RequireObject(j, "Timer");
    timer = Timer{};
    RecordJson::Read(j, "ID", timer.ID);
    RecordJson::Read(j, "DurationTicks", timer.DurationTicks);
    RecordJson::Read(j, "StartTimestamp", timer.StartTimestamp);
}

} // namespace Norva::Features::Timers
