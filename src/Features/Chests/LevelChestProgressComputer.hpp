#pragma once

#include "Features/ProgressScales/IProgressComputer.hpp"

#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// A level chest every 10 reached levels; each step's content is drawn anew.
class LevelChestProgressComputer final : public IProgressComputer
{
public:
    static constexpr std::int32_t CT_LEVELS_PER_CHEST = 10;

    std::optional<ProgressScaleStep> Compute(std::int32_t _rank) const override;
    static std::int32_t GetThreshold(std::int32_t _rank);
    static std::shared_ptr<Economy::Reward> GetReward(std::int32_t _rank);
};

} // namespace Norva::Features::Metagameplay
