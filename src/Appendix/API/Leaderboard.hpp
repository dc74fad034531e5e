#pragma once

#include "Appendix/API/LeaderboardResponse.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SW::Appendix
{

struct LeaderboardRow
{
    std::string PlayerID;
    std::string PlayerName;
    std::string TeamID;
    std::string TeamName;
    std::int32_t Rank = 0;
    std::int32_t Score = 0;
    std::int32_t Level = 0;

    LeaderboardRow() = default;
    LeaderboardRow(std::string playerID, std::string playerName, std::string teamID, std::string teamName,
                   std::int32_t rank, std::int32_t score, std::int32_t level);
    explicit LeaderboardRow(const LeaderboardRowResponse& response);
};

// One monthly ranking; rows in answer order. A missing player or team rank leaves both its values absent.
struct Leaderboard
{
    std::optional<std::int32_t> PlayerRank;
    std::optional<std::int32_t> PlayerScore;
    std::optional<std::int32_t> TeamRank;
    std::optional<std::int32_t> TeamScore;
    std::vector<LeaderboardRow> Rows;

    static Leaderboard FromResponse(const LeaderboardResponse& response);
};

} // namespace SW::Appendix
