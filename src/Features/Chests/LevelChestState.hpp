#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>

namespace Norva::Features::Metagameplay
{

// Chests claimed so far and the highest reached level reported: {"Rank": r, "Progress": p}.
struct LevelChestState
{
    std::int32_t Rank = 0;
    std::int32_t Progress = 0;

    std::int32_t NextRank() const { return Rank + 1; }
    void SetProgress(std::int32_t _progress) { Progress = _progress; }
    void IncreaseRank() { ++Rank; }

    bool operator==(const LevelChestState&) const = default;
};

void to_json(Engine::Json& j, const LevelChestState& state);
void from_json(const Engine::Json& j, LevelChestState& state);

} // namespace Norva::Features::Metagameplay
