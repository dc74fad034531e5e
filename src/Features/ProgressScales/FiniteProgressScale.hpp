#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/ProgressScales/IProgressScale.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Features::Metagameplay
{

// An authored list of steps, read in order of threshold. JSON: {"Steps": [ProgressScaleStep, ...]}.
//
//   std::shared_ptr<FiniteProgressScale> scale; std::string error;
//   if (FiniteProgressScale::TryLoad("Norva/Ledgers/DailyGift_ProgressScale", scale, &error)) ...
class FiniteProgressScale final : public IProgressScale
{
public:
    FiniteProgressScale() = default;
    explicit FiniteProgressScale(std::vector<ProgressScaleStep> _steps);

    // Ascending threshold; equal thresholds keep their authored order.
    const std::vector<ProgressScaleStep>& Steps() const { return m_steps; }
    // Steps()[_rank - 1] for _rank 1 .. number of steps.
    [[nodiscard]] bool TryGetStep(std::int32_t _rank, std::optional<ProgressScaleStep>& _step) const override;

    // False, with the reason in `error`, when the table is missing or not a list of steps.
    [[nodiscard]] static bool TryLoad(std::string_view resourceName,
                                      std::shared_ptr<FiniteProgressScale>& out,
                                      std::string* error = nullptr);

private:
    std::vector<ProgressScaleStep> m_steps;
};

void from_json(const Engine::Json& j, FiniteProgressScale& scale);

} // namespace Norva::Features::Metagameplay
