#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/GameResult.hpp"
#include "Models/Game/TimedAction.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace SW::Appendix
{

// The end-of-level statistics record. Enumerations travel as integers, the history as arrays of
// {"ts", "type"} (always present, empty when nothing happened).
struct EndLevelEvent
{
    std::string levelId;
    std::int32_t rank = 0;
    std::int32_t time = 0;
    std::int32_t seed = 0;
    std::vector<std::int32_t> tuples;
    std::vector<std::int32_t> specialItems;
    bool fallback = false;
    std::string userId;
    std::string country;
    std::string version;
    bool megaslot = false;
    std::int32_t status = 0;
    std::int32_t points = 0;
    std::int32_t maxCombo = 0;
    float playTime = 0.0f;
    std::vector<std::int32_t> boosters;
    std::vector<SW::Models::Game::TimedAction> jokers;
    std::vector<SW::Models::Game::TimedAction> powerballs;
    std::vector<SW::Models::Game::TimedAction> catchups;

    // From a result; the player's id and the content version are given by the caller.
    static EndLevelEvent FromResult(const SW::Models::Game::GameResult& result, std::string userId,
                                    std::string contentVersion);
    Engine::OrderedJson ToJson() const;
};

} // namespace SW::Appendix
