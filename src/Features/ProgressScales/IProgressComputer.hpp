#pragma once

#include "Features/ProgressScales/ProgressScaleStep.hpp"

#include <cstdint>
#include <optional>

namespace Norva::Features::Metagameplay
{

// Computes the step of any rank, for scales without an end.
class IProgressComputer
{
public:
    virtual ~IProgressComputer() = default;
    virtual std::optional<ProgressScaleStep> Compute(std::int32_t _rank) const = 0;
};

} // namespace Norva::Features::Metagameplay
