/*
 * Defines why a level stopped: one cancellation, one success and two failures. Zero is
 * UserCancellation, which is also the default in GameResult and GameplayStopEvent.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class GameplayStopReason : std::int32_t
{
    UserCancellation = 0,
    LevelSuccess = 1,
    LevelFailure_Timeup = 2,
    LevelFailure_FullStorage = 3,
};

template <> struct EnumNames<GameplayStopReason>
{
    static constexpr std::array<std::string_view, 4> Values{
        "UserCancellation", "LevelSuccess", "LevelFailure_Timeup", "LevelFailure_FullStorage"};
};

} // namespace SW::Models::Game
