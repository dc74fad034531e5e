#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/Timers/Timer.hpp"

#include <vector>

namespace Norva::Features::Timers
{

// The stored form of all timers: {"Timers": [{"ID": ..., "DurationTicks": ..., "StartTimestamp": ...}]}.
struct TimerCollection
{
    std::vector<Timer> Timers;

    bool operator==(const TimerCollection&) const = default;
};

void to_json(Engine::Json& j, const TimerCollection& collection);
void from_json(const Engine::Json& j, TimerCollection& collection);

} // namespace Norva::Features::Timers
