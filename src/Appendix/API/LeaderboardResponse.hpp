#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SW::Appendix
{

struct PlayerRankResponse
{
    std::int32_t rank = 0;
    std::int32_t score = 0;
};

struct TeamRankResponse
{
    std::int32_t rank = 0;
    std::int32_t score = 0;
};

struct LeaderboardRowResponse
{
    std::string userId;
    std::string name;
    std::string teamId;
    std::string teamName;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int32_t level = 0;
};

// One monthly ranking as the backend sends it.
struct LeaderboardResponse
{
    std::optional<TeamRankResponse> teamRank;
    std::optional<PlayerRankResponse> playerRank;
    std::vector<LeaderboardRowResponse> leaderboard;

    // Throws std::runtime_error for an answer of the wrong shape.
    static LeaderboardResponse FromJson(const Engine::Json& json);
};

} // namespace SW::Appendix
