#pragma once

#include "Models/Game/API/LevelResponse.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GenerationConfig.hpp"
#include "Models/Game/LevelParams.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace SW::Models::Game
{

// One playable level.
struct Level
{
    static constexpr std::string_view CT_FALLBACK_ID = "unknown";

    std::string ID;
    std::int32_t Rank = 0;
    GenerationConfig Configuration;
    LevelParams Params;
    bool IsFallback = false;
    bool IsTutorial = false;

    // Fails for an absent response, an empty id, no configuration, or a configuration that cannot
    // be generated. `failure`, when given, says which.
    [[nodiscard]] static bool TryCreate(const std::optional<API::LevelResponse>& response,
                                        const GameParams& gameParams, std::optional<Level>& out,
                                        std::string* failure = nullptr);
    [[nodiscard]] static bool TryCreate(const API::LevelResponse& response, const GameParams& gameParams,
                                        std::optional<Level>& out, std::string* failure = nullptr);
    // From the shipped progression's level of that rank (the default configuration past its end),
    // ID "unknown".
    [[nodiscard]] static bool TryCreateFallback(const GameParams& gameParams, std::optional<Level>& out,
                                                std::string* failure = nullptr);
    // Ranks up to the remote setting "game_tutorial_level_threshold" are tutorial levels.
    static bool IsTutorialMode(std::int32_t rank);

private:
    Level(std::string id, std::int32_t rank, GenerationConfig configuration, LevelParams params,
          bool isFallback);
};

} // namespace SW::Models::Game
