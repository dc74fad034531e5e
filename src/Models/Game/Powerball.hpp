/*
 * Defines the three powerball values and their names; the name at index n belongs to value n.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class Powerball : std::int32_t
{
    A = 0,
    B = 1,
    C = 2,
};

template <> struct EnumNames<Powerball>
{
    static constexpr std::array<std::string_view, 3> Values{"A", "B", "C"};
};

} // namespace SW::Models::Game
