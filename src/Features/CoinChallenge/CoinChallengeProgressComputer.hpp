#pragma once

#include "Features/ProgressScales/IProgressComputer.hpp"

#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// The weekend ladder: 50, 100, 200, then 100 more per step (300, 400, ...); a full step pays as many
// coins as it needed.
class CoinChallengeProgressComputer final : public IProgressComputer
{
public:
    std::optional<ProgressScaleStep> Compute(std::int32_t _rank) const override;
    static std::int32_t GetThreshold(std::int32_t _rank);
    static std::shared_ptr<Economy::Reward> GetReward(std::int32_t _rank);
};

} // namespace Norva::Features::Metagameplay
