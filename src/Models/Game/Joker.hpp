/*
 * Defines the four joker values and their names; the name at index n belongs to value n.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class Joker : std::int32_t
{
    A = 0,
    B = 1,
    C = 2,
    D = 3,
};

template <> struct EnumNames<Joker>
{
    static constexpr std::array<std::string_view, 4> Values{"A", "B", "C", "D"};
};

} // namespace SW::Models::Game
