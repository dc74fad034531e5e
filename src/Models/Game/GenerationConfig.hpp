#pragma once

#include "Models/Game/API/GenerationConfigResponse.hpp"
#include "Models/Game/Difficulty.hpp"
#include "Models/Game/GenerationType.hpp"
#include "Models/Game/ItemProperty.hpp"
#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SW::Models::Game
{

// How to build a level: an authored asset (the default) or a backend answer.
struct GenerationConfig
{
    std::string Name;
    GenerationType Type = GenerationType::Fixed;
    // Shown to the player; generation ignores it.
    SW::Models::Game::Difficulty Difficulty = Difficulty::Unspecified;
    // Seconds; below 1 means computed from the tuples.
    std::int32_t Time = 0;
    // 0 means a seed is drawn.
    std::int32_t Seed = 0;
    std::vector<ItemType> Tuples;         // Fixed
    std::int32_t Count = 0;               // ClassBased, PropertyBased
    std::vector<ItemType> Classes;        // ClassBased
    std::vector<ItemProperty> Properties; // PropertyBased

    // Field for field; absent arrays become empty. Always succeeds.
    [[nodiscard]] static bool TryCreate(const API::GenerationConfigResponse& response,
                                        std::optional<GenerationConfig>& out);
};

} // namespace SW::Models::Game
