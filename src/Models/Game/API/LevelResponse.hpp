#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/API/GenerationConfigResponse.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SW::Models::Game::API
{

// The backend's answer for one level: {"id": .., "rank": .., "config": {..}}.
struct LevelResponse
{
    std::string id;
    std::int32_t rank = 0;
    std::optional<GenerationConfigResponse> config;

    // Tolerant reading of a parsed document (see GenerationConfigResponse).
    static LevelResponse FromJson(const Engine::Json& json);
    // False with `error` set when the text is not JSON, nests too deep or is not an object.
    [[nodiscard]] static bool TryParse(std::string_view text, std::optional<LevelResponse>& out,
                                       std::string* error = nullptr);
    Engine::OrderedJson ToJson() const;
};

} // namespace SW::Models::Game::API
