/*
 * Converts a step to and from JSON, with the reward as an optional part.
 */
#include "Features/ProgressScales/ProgressScaleStep.hpp"

#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{

void to_json(Engine::Json& j, const ProgressScaleStep& step)
{
    j = Engine::Json{{"Threshold", step.Threshold}};
    // No reward is written as an explicit null, which from_json reads back as none.
    j["Reward"] = step.Reward ? Engine::Json(*step.Reward) : Engine::Json(nullptr);
}

void from_json(const Engine::Json& j, ProgressScaleStep& step)
{
    using Keel::Storage::RecordJson;
    RecordJson::RequireObject(j, "ProgressScaleStep");
    // Starting afresh keeps an earlier reward from surviving when the JSON has none.
    step = ProgressScaleStep{};
    RecordJson::Read(j, "Threshold", step.Threshold);
    const auto reward = j.find("Reward");
    if (reward != j.end() && !reward->is_null())
    {
        step.Reward = std::make_shared<Economy::Reward>(reward->get<Economy::Reward>());
    }
}

} // namespace Norva::Features::Metagameplay
