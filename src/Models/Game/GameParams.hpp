#pragma once

#include "Features/Localization/Locale.hpp"
#include "Models/Game/Booster.hpp"
#include "Models/Game/Gameplay.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace SW::Models::Game
{

// What a level is requested and started with; travels back in every result.
struct GameParams
{
    SW::Models::Game::Gameplay Gameplay = Gameplay::Main;
    Norva::Features::Localization::Locale Locale;
    std::int32_t Rank = 1;
    // Selects the storage bar capacity: 10 when true, 7 when false.
    bool ExtraStorage = false;
    // In the order chosen; never absent.
    std::vector<Booster> Boosters;

    GameParams() = default;
    GameParams(SW::Models::Game::Gameplay gameplay, Norva::Features::Localization::Locale locale,
               std::int32_t rank, bool extraStorage,
               std::optional<std::vector<Booster>> boosters = std::nullopt);
};

} // namespace SW::Models::Game
