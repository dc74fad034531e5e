#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

// Shown to the player; generation ignores it.
enum class Difficulty : std::int32_t
{
    Unspecified = 0,
    Normal = 1,
    Hard = 2,
    VeryHard = 3,
};

template <> struct EnumNames<Difficulty>
{
    static constexpr std::array<std::string_view, 4> Values{"Unspecified", "Normal", "Hard", "VeryHard"};
};

} // namespace SW::Models::Game
