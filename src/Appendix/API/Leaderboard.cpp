/*
 * Converts a parsed leaderboard answer into the structure used by the rest of the program.
 * FromResponse unpacks the two optional ranks and builds one row per answer row through the
 * converting constructor.
 */
#include "Appendix/API/Leaderboard.hpp"

namespace SW::Appendix
{

LeaderboardRow::LeaderboardRow(std::string playerID, std::string playerName, std::string teamID,
                               std::string teamName, std::int32_t rank, std::int32_t score,
                               std::int32_t level)
    : PlayerID(std::move(playerID)), PlayerName(std::move(playerName)), TeamID(std::move(teamID)),
      TeamName(std::move(teamName)), Rank(rank), Score(score), Level(level)
{
}

// Delegates by position: four texts, then three integers. Swapping two neighbours of the same type
// still compiles and silently mixes up fields.
LeaderboardRow::LeaderboardRow(const LeaderboardRowResponse& r)
    : LeaderboardRow(r.userId, r.name, r.teamId, r.teamName, r.rank, r.score, r.level)
{
}

Leaderboard Leaderboard::FromResponse(const LeaderboardResponse& response)
{
    Leaderboard board;
    if (response.playerRank)
    {
        board.PlayerRank = response.playerRank->rank;
        board.PlayerScore = response.playerRank->score;
    }
    if (response.teamRank)
    {
        board.TeamRank = response.teamRank->rank;
        board.TeamScore = response.teamRank->score;
    }
    // emplace_back can call the explicit row constructor directly.
    for (const auto& row : response.leaderboard)
        board.Rows.emplace_back(row);
    return board;
}

} // namespace SW::Appendix
