/*
 * Looks up the steps of a finite scale by rank in a list kept in threshold order. Loading goes
 * from a named table through JSON to a sorted scale, and conversion errors come back as false with
 * an optional message instead of an exception.
 */
#include "Features/ProgressScales/FiniteProgressScale.hpp"

#include "Features/Economy/LedgerTables.hpp"
#include "Storage/RecordJson.hpp"

#include <algorithm>
#include <exception>

namespace Norva::Features::Metagameplay
{

FiniteProgressScale::FiniteProgressScale(std::vector<ProgressScaleStep> _steps) : m_steps(std::move(_steps))
{
    // A rank is the position after this sort: authored thresholds 50, 10, 30 make rank 1 the step
    // with 10.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const ProgressScaleStep& a, const ProgressScaleStep& b)
                     { return a.Threshold < b.Threshold; });
}

bool FiniteProgressScale::TryGetStep(std::int32_t _rank, std::optional<ProgressScaleStep>& _step) const
{
    _step.reset();
    // With three steps, ranks 1 to 3 pass; an empty scale has none.
    if (_rank < 1 || static_cast<std::size_t>(_rank) > m_steps.size())
    {
        return false;
    }
    _step = m_steps[static_cast<std::size_t>(_rank - 1)];
    return true;
}

bool FiniteProgressScale::TryLoad(std::string_view resourceName, std::shared_ptr<FiniteProgressScale>& out,
                                  std::string* error)
{
    out.reset();
    Engine::Json json;
    if (!Economy::LedgerTables::TryLoad(resourceName, json, error))
    {
        return false;
    }
    try
    {
        // Assigned only once the whole conversion has succeeded, so after a failure the pointer is
        // still null from the reset above.
        out = std::make_shared<FiniteProgressScale>(json.get<FiniteProgressScale>());
        return true;
    }
    catch (const std::exception& e)
    {
        if (error)
        {
            *error = std::string(resourceName) + ": " + e.what();
        }
        return false;
    }
}

void from_json(const Engine::Json& j, FiniteProgressScale& scale)
{
    Keel::Storage::RecordJson::RequireObject(j, "FiniteProgressScale");
    const auto steps = j.find("Steps");
    if (steps == j.end() || !steps->is_array())
    {
        throw std::invalid_argument("FiniteProgressScale needs a \"Steps\" array");
    }
    // Going through the constructor sorts the steps read from JSON too.
    scale = FiniteProgressScale(steps->get<std::vector<ProgressScaleStep>>());
}

} // namespace Norva::Features::Metagameplay
