#pragma once

#include "Features/ProgressScales/IProgressComputer.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// Star chests open at 500, 800, 1200, 1800 stars and then every 2400; each step's content is drawn anew.
class StarChestProgressComputer final : public IProgressComputer
{
public:
    static constexpr std::array<std::int32_t, 4> CT_FIRST_THRESHOLDS{500, 800, 1200, 1800};
    static constexpr std::int32_t CT_LATER_THRESHOLD = 2400;

    std::optional<ProgressScaleStep> Compute(std::int32_t _rank) const override;
    static std::int32_t GetThreshold(std::int32_t _rank);
    static std::shared_ptr<Economy::Reward> GetReward(std::int32_t _rank);
};

} // namespace Norva::Features::Metagameplay
