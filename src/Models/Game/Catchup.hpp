/*
 * Defines the catchup kinds; the names repeat their order because lookups use the numeric value as
 * index.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class Catchup : std::int32_t
{
    None = 0,
    TimeUp = 1,
    FullStorage = 2,
};

template <> struct EnumNames<Catchup>
{
    static constexpr std::array<std::string_view, 3> Values{"None", "TimeUp", "FullStorage"};
};

} // namespace SW::Models::Game
