/*
 * Converts the star record to and from JSON, using the same two keys on both sides so that a saved
 * record reads back.
 */
#include "Features/Chests/StarChestState.hpp"

#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{
using Keel::Storage::RecordJson;

void to_json(Engine::Json& j, const StarChestState& state)
{
    j = Engine::Json{{"Rank", state.Rank}, {"Progress", state.Progress}};
}

void from_json(const Engine::Json& j, StarChestState& state)
{
    RecordJson::RequireObject(j, "StarChestState");
    // Clears any values left from earlier use of the object.
    state = StarChestState{};
    RecordJson::Read(j, "Rank", state.Rank);
    RecordJson::Read(j, "Progress", state.Progress);
}

} // namespace Norva::Features::Metagameplay
