#pragma once

#include "Features/ProgressScales/IProgressComputer.hpp"
#include "Features/ProgressScales/IProgressScale.hpp"

#include <memory>

namespace Norva::Features::Metagameplay
{

// A scale without an end: every step is what its computer computes for the rank.
class InfiniteProgressScale final : public IProgressScale
{
public:
    explicit InfiniteProgressScale(std::shared_ptr<const IProgressComputer> _computer);

    [[nodiscard]] bool TryGetStep(std::int32_t _rank, std::optional<ProgressScaleStep>& _step) const override;

private:
    std::shared_ptr<const IProgressComputer> m_computer;
};

} // namespace Norva::Features::Metagameplay
