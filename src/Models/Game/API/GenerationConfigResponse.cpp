/*
 * Converts a generation config between JSON and a typed response. A scalar for which Get yields
 * nothing becomes zero or an empty string, and ToJson still writes it. The three integer arrays
 * are optional, so one that was missing stays missing after a round trip.
 */
#include "Models/Game/API/GenerationConfigResponse.hpp"

namespace SW::Models::Game::API
{
namespace
{
// Returns nullopt for a missing key or non-array value; an empty array gives an empty vector.
std::optional<std::vector<std::int32_t>> ReadIntArray(const Engine::Json& json, const char* key)
{
    auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return std::nullopt;
    std::vector<std::int32_t> out;
    out.reserve(it->size());
    for (const auto& element : *it)
    {
        // Unusable elements are dropped, not replaced, so later ones shift down: [1, "x", 3]
        // yields [1, 3].
        if (!element.is_number_integer())
            continue;
        // Unsigned values are range-checked before any signed conversion; read as int64,
        // 18446744073709551615 would wrap to -1 and pass the check below.
        if (element.is_number_unsigned())
        {
            const auto v = element.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(INT32_MAX))
                out.push_back(static_cast<std::int32_t>(v));
            continue;
        }
        const auto v = element.get<std::int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX)
            out.push_back(static_cast<std::int32_t>(v));
    }
    return out;
}
} // namespace

GenerationConfigResponse GenerationConfigResponse::FromJson(const Engine::Json& json)
{
    using Engine::JsonUtil::Get;
    GenerationConfigResponse r;
    if (!json.is_object())
        return r;
    r.type = Get<std::int32_t>(json, "type").value_or(0);
    r.difficulty = Get<std::int32_t>(json, "difficulty").value_or(0);
    r.name = Get<std::string>(json, "name").value_or(std::string());
    r.time = Get<std::int32_t>(json, "time").value_or(0);
    r.seed = Get<std::int32_t>(json, "seed").value_or(0);
    r.count = Get<std::int32_t>(json, "count").value_or(0);
    r.tuples = ReadIntArray(json, "tuples");
    r.classes = ReadIntArray(json, "classes");
    r.properties = ReadIntArray(json, "properties");
    return r;
}

Engine::OrderedJson GenerationConfigResponse::ToJson() const
{
    Engine::OrderedJson j;
    j["type"] = type;
    j["difficulty"] = difficulty;
    j["name"] = name;
    j["time"] = time;
    j["seed"] = seed;
    j["count"] = count;
    // Tests presence, not size, so an empty array is still written as [].
    if (tuples)
        j["tuples"] = *tuples;
    if (classes)
        j["classes"] = *classes;
    if (properties)
        j["properties"] = *properties;
    return j;
}

} // namespace SW::Models::Game::API
