/*
 * Checks generated level values and builds a LevelParams only when they pass; otherwise `out`
 * stays empty.
 */
#include "Models/Game/LevelParams.hpp"

#include "Models/Game/GameplayDynamics.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

namespace SW::Models::Game
{

bool LevelParams::TryCreate(std::int32_t time, std::int32_t seed, std::vector<ItemType> tuples,
                            std::optional<LevelParams>& out)
{
    out.reset();
    // Both limits are themselves valid times.
    if (time < GameplayDynamics::TIME_LIMIT_MIN || time > GameplayDynamics::TIME_LIMIT_MAX)
        return false;
    for (ItemType type : tuples)
    {
        // A gap value such as 297 fails here, and one bad entry rejects the whole list.
        if (!ItemTypeExtensions::IsDefined(type))
            return false;
    }
    LevelParams params;
    params.Time = time;
    params.Seed = seed;
    params.Tuples = std::move(tuples);
    out = std::move(params);
    return true;
}

} // namespace SW::Models::Game
