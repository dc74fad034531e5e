#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SW::Models::Game::API
{

// The backend's generation configuration, field names as its JSON keys. Enumerations travel as
// integers. Reading is tolerant: a missing or wrongly typed key leaves the field at zero or absent,
// and array elements that are not 32-bit integers are dropped.
struct GenerationConfigResponse
{
    std::int32_t type = 0;
    std::int32_t difficulty = 0;
    std::string name;
    std::int32_t time = 0;
    std::int32_t seed = 0;
    std::int32_t count = 0;
    std::optional<std::vector<std::int32_t>> tuples;
    std::optional<std::vector<std::int32_t>> classes;
    std::optional<std::vector<std::int32_t>> properties;

    static GenerationConfigResponse FromJson(const Engine::Json& json);
    Engine::OrderedJson ToJson() const;
};

} // namespace SW::Models::Game::API
