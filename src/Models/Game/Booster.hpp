/*
 * Defines the booster values and the name table that ToString and TryParseEnum index by value.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class Booster : std::int32_t
{
    A = 0,
    B = 1,
};

template <> struct EnumNames<Booster>
{
    static constexpr std::array<std::string_view, 2> Values{"A", "B"};
};

} // namespace SW::Models::Game
