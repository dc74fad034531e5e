#pragma once

#include "Features/ProgressScales/ProgressScaleStep.hpp"

#include <cstdint>
#include <optional>

namespace Norva::Features::Metagameplay
{

// The threshold and reward of each rank (1-based) of a ledger.
class IProgressScale
{
public:
    virtual ~IProgressScale() = default;
    // True and the step of `_rank`; false and none when the rank has no step.
    [[nodiscard]] virtual bool TryGetStep(std::int32_t _rank,
                                          std::optional<ProgressScaleStep>& _step) const = 0;
};

} // namespace Norva::Features::Metagameplay
