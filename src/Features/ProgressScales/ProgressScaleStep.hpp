#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/Economy/Reward.hpp"

#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// One rung of a progress scale: what must be gathered and what it pays. JSON (authored tables):
// {"Threshold": 50, "Reward": {"Payouts": [...]}}; a missing or null Reward means none.
struct ProgressScaleStep
{
    std::int32_t Threshold = 0;
    std::shared_ptr<Economy::Reward> Reward;
};

void to_json(Engine::Json& j, const ProgressScaleStep& step);
void from_json(const Engine::Json& j, ProgressScaleStep& step);

} // namespace Norva::Features::Metagameplay
