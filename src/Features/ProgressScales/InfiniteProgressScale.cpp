/*
 * Answers each rank by asking the computer it was given, with no range check of its own.
 */
#include "Features/ProgressScales/InfiniteProgressScale.hpp"

#include <stdexcept>

namespace Norva::Features::Metagameplay
{

InfiniteProgressScale::InfiniteProgressScale(std::shared_ptr<const IProgressComputer> _computer)
    : m_computer(std::move(_computer))
{
    // Refusing null here lets TryGetStep use the pointer without a test.
    if (!m_computer)
    {
        throw std::invalid_argument("InfiniteProgressScale needs a computer");
    }
}

bool InfiniteProgressScale::TryGetStep(std::int32_t _rank, std::optional<ProgressScaleStep>& _step) const
{
    _step = m_computer->Compute(_rank);
    return _step.has_value();
}

} // namespace Norva::Features::Metagameplay
