#pragma once

#include <cstdint>

namespace SW::Models::Game
{

// One entry of the level history: when, and which joker, catch-up or powerball (its integer value).
struct TimedAction
{
    std::int64_t ts = 0;
    std::int32_t type = 0;

    bool operator==(const TimedAction&) const = default;
};

} // namespace SW::Models::Game
