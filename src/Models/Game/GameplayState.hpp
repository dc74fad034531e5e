/*
 * Defines the states of a level's play, numbered from 0 without gaps so that each value indexes
 * its own name.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class GameplayState : std::int32_t
{
    Initiating = 0,
    Playing = 1,
    Stopped = 2,
};

template <> struct EnumNames<GameplayState>
{
    static constexpr std::array<std::string_view, 3> Values{"Initiating", "Playing", "Stopped"};
};

} // namespace SW::Models::Game
