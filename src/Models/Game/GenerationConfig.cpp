/*
 * Turns a backend answer into a GenerationConfig by copying plain fields and casting integers to
 * enumerations. Convert does the same for the arrays, element by element and in order.
 */
#include "Models/Game/GenerationConfig.hpp"

namespace SW::Models::Game
{
namespace
{
// The cast has no range check, so a number without a named value is kept as it is.
template <typename T> std::vector<T> Convert(const std::optional<std::vector<std::int32_t>>& values)
{
    std::vector<T> out;
    if (values)
    {
        out.reserve(values->size());
        for (std::int32_t v : *values)
            out.push_back(static_cast<T>(v));
    }
    return out;
}
} // namespace

bool GenerationConfig::TryCreate(const API::GenerationConfigResponse& response,
                                 std::optional<GenerationConfig>& out)
{
    GenerationConfig config;
    config.Name = response.name;
    config.Type = static_cast<GenerationType>(response.type);
    config.Difficulty = static_cast<SW::Models::Game::Difficulty>(response.difficulty);
    config.Time = response.time;
    config.Seed = response.seed;
    config.Count = response.count;
    config.Tuples = Convert<ItemType>(response.tuples);
    config.Classes = Convert<ItemType>(response.classes);
    config.Properties = Convert<ItemProperty>(response.properties);
    // The config is built aside and assigned whole, replacing whatever out held.
    out = std::move(config);
    return true;
}

} // namespace SW::Models::Game
