#pragma once

#include "Models/Game/GameOutcome.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GameplayStopReason.hpp"
#include "Models/Game/ItemType.hpp"
#include "Models/Game/Level.hpp"
#include "Models/Game/LevelHistory.hpp"

#include <vector>

namespace SW::Models::Game
{

// Everything a level hands out when it stops; self-contained for the popups, ledgers and backend.
struct GameResult
{
    GameParams Params;
    SW::Models::Game::Level Level;
    // The special and powerball types produced for the level, one per spawned item.
    std::vector<ItemType> SpecialItems;
    GameplayStopReason Reason = GameplayStopReason::UserCancellation;
    GameOutcome Outcome;
    LevelHistory History;
};

} // namespace SW::Models::Game
