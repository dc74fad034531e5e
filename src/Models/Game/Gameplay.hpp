/*
 * Defines the one gameplay value, 0, with its name at index 0 for the EnumNames lookups.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class Gameplay : std::int32_t
{
    Main = 0,
};

template <> struct EnumNames<Gameplay>
{
    static constexpr std::array<std::string_view, 1> Values{"Main"};
};

} // namespace SW::Models::Game
