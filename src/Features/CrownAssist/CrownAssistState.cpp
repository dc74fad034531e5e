/*
 * Converts the streak record to and from JSON under a single key shared by both directions.
 */
#include "Features/CrownAssist/CrownAssistState.hpp"

#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{

void to_json(Engine::Json& j, const CrownAssistState& state)
{
    j = Engine::Json{{"Tier", state.Tier}};
}

void from_json(const Engine::Json& j, CrownAssistState& state)
{
    Keel::Storage::RecordJson::RequireObject(j, "CrownAssistState");
    // Starts from tier 0, so the caller's earlier value cannot remain.
    state = CrownAssistState{};
    Keel::Storage::RecordJson::Read(j, "Tier", state.Tier);
}

} // namespace Norva::Features::Metagameplay
