/*
 * Maps a star chest rank to the stars it needs and a reward; early ranks come from a table, later
 * ones share one threshold.
 */
#include "Features/Chests/StarChestProgressComputer.hpp"

#include "Features/Chests/ChestRewardComputer.hpp"

namespace Norva::Features::Metagameplay
{

std::optional<ProgressScaleStep> StarChestProgressComputer::Compute(std::int32_t _rank) const
{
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

std::int32_t StarChestProgressComputer::GetThreshold(std::int32_t _rank)
{
    // Must precede the lookup: rank 0 would pass the size test and index far outside the table.
    if (_rank < 1)
    {
        return 0;
    }
    if (static_cast<std::size_t>(_rank) <= CT_FIRST_THRESHOLDS.size())
    {
        // Rank 4 reads index 3, 1800; rank 5 falls through to 2400.
        return CT_FIRST_THRESHOLDS[static_cast<std::size_t>(_rank - 1)];
    }
    return CT_LATER_THRESHOLD;
}

std::shared_ptr<Economy::Reward> StarChestProgressComputer::GetReward(std::int32_t _rank)
{
    return _rank >= 1 ? ChestRewardComputer::ComputeReward() : nullptr;
}

} // namespace Norva::Features::Metagameplay
