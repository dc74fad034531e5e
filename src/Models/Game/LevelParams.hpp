#pragma once

#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace SW::Models::Game
{

// The outcome of generation: time limit, seed (the controller draws its choices from it) and one
// entry per tuple of three.
struct LevelParams
{
    std::int32_t Time = 0;
    std::int32_t Seed = 0;
    std::vector<ItemType> Tuples;

    // Fails for a time outside 30..600 or a tuple that is not a defined item type; nothing is clamped.
    [[nodiscard]] static bool TryCreate(std::int32_t time, std::int32_t seed, std::vector<ItemType> tuples,
                                        std::optional<LevelParams>& out);

private:
    LevelParams() = default;
};

} // namespace SW::Models::Game
