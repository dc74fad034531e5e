#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>

namespace Norva::Features::Metagameplay
{

// Chests claimed so far and the stars gathered towards the next one: {"Rank": r, "Progress": p}.
struct StarChestState
{
    std::int32_t Rank = 0;
    std::int32_t Progress = 0;

    std::int32_t NextRank() const { return Rank + 1; }
    void SetProgress(std::int32_t _progress) { Progress = _progress; }
    // A claimed chest starts the next one empty.
    void IncreaseRank()
    {
        ++Rank;
        Progress = 0;
    }

    bool operator==(const StarChestState&) const = default;
};

void to_json(Engine::Json& j, const StarChestState& state);
void from_json(const Engine::Json& j, StarChestState& state);

} // namespace Norva::Features::Metagameplay
