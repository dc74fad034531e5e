/*
 * Holds one rung's reward, item counts and status, and derives from the counts how full it is and
 * whether the next rank is open.
 */
#pragma once

#include "Features/Economy/Reward.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// One step of the week's ladder as the badge and popup show it.
struct WeeklyChallengeStep
{
    enum class Status : std::int32_t
    {
        Locked = 0,
        InProgress = 1,
        Completed = 2,
    };

    std::int32_t Rank = 0; // 1-based
    std::shared_ptr<Economy::Reward> Reward;
    std::int32_t TotalItems = 0;
    std::int32_t CollectedItems = 0;
    Status CurrentStatus = Status::Locked;
    std::int32_t TotalRank = 0;

    float Progress() const
    {
        // A step that asks for no items counts as full, which also avoids dividing by zero.
        if (TotalItems <= 0)
        {
            return 1.0f;
        }
        // 3 of 4 items give 0.75; 5 of 4 are held at 1.
        return std::clamp(static_cast<float>(CollectedItems) / static_cast<float>(TotalItems), 0.0f, 1.0f);
    }
    bool CanReachNextRank() const { return Progress() >= 1.0f; }
    bool IsLastRank() const { return Rank >= TotalRank; }
};

} // namespace Norva::Features::Metagameplay
