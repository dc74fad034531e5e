/*
 * Converts the record to and from JSON; both directions must use the same key names for a saved
 * record to read back.
 */
#include "Features/Chests/LevelChestState.hpp"

#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{
using Keel::Storage::RecordJson;

void to_json(Engine::Json& j, const LevelChestState& state)
{
    j = Engine::Json{{"Rank", state.Rank}, {"Progress", state.Progress}};
}

void from_json(const Engine::Json& j, LevelChestState& state)
{
    RecordJson::RequireObject(j, "LevelChestState");
    // Defaults first, so nothing the caller's object held before can remain.
    state = LevelChestState{};
    RecordJson::Read(j, "Rank", state.Rank);
    RecordJson::Read(j, "Progress", state.Progress);
}

} // namespace Norva::Features::Metagameplay
