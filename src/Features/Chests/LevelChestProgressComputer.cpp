/*
 * Maps a chest rank to its ladder step: a threshold that grows in equal strides and a reward that
 * ChestRewardComputer supplies.
 */
#include "Features/Chests/LevelChestProgressComputer.hpp"

#include "Features/Chests/ChestRewardComputer.hpp"

#include <algorithm>
#include <limits>

namespace Norva::Features::Metagameplay
{

std::optional<ProgressScaleStep> LevelChestProgressComputer::Compute(std::int32_t _rank) const
{
    // A negative rank has no step at all, while rank 0 is a real step with threshold 0 and no
    // reward.
    if (_rank < 0)
    {
        return std::nullopt;
    }
    if (_rank == 0)
    {
        return ProgressScaleStep{0, nullptr};
    }
    return ProgressScaleStep{GetThreshold(_rank), GetReward(_rank)};
}

std::int32_t LevelChestProgressComputer::GetThreshold(std::int32_t _rank)
{
    // Saturates rather than wrapping for an absurd stored rank.
    const std::int64_t threshold = std::int64_t{CT_LEVELS_PER_CHEST} * std::max(0, _rank);
    // Rank 214748365 gives 2147483650 in 64 bits, which is stored as 2147483647.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(threshold, std::numeric_limits<std::int32_t>::max()));
}

std::shared_ptr<Economy::Reward> LevelChestProgressComputer::GetReward(std::int32_t _rank)
{
    return _rank >= 1 ? ChestRewardComputer::ComputeReward() : nullptr;
}

} // namespace Norva::Features::Metagameplay
