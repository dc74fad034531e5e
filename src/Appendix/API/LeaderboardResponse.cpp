/*
 * Reads a leaderboard answer from JSON in three parts: the team's rank, the player's rank and the
 * rows. Each nested object gets its own ResponseReader, so an error names the record it occurred
 * in.
 */
#include "Appendix/API/LeaderboardResponse.hpp"

#include "Appendix/API/ResponseReader.hpp"

namespace SW::Appendix
{

LeaderboardResponse LeaderboardResponse::FromJson(const Engine::Json& json)
{
    const ResponseReader r(json, "LeaderboardResponse");
    LeaderboardResponse out;
    // A null pointer means missing or null and leaves the optional empty. An empty object {} still
    // sets it, with rank 0 and score 0.
    if (const auto* team = r.Object("teamRank"))
    {
        const ResponseReader t(*team, "TeamRankResponse");
        TeamRankResponse rank;
        t.Int("rank", rank.rank);
        t.Int("score", rank.score);
        out.teamRank = rank;
    }
    if (const auto* player = r.Object("playerRank"))
    {
        const ResponseReader p(*player, "PlayerRankResponse");
        PlayerRankResponse rank;
        p.Int("rank", rank.rank);
        p.Int("score", rank.score);
        out.playerRank = rank;
    }
    r.Array("leaderboard",
            [&](const Engine::Json& element)
            {
                // One element that is not an object throws and abandons the whole answer.
                const ResponseReader e(element, "LeaderboardRowResponse");
                LeaderboardRowResponse row;
                e.Text("userId", row.userId);
                e.Text("name", row.name);
                e.Text("teamId", row.teamId);
                e.Text("teamName", row.teamName);
                e.Int("rank", row.rank);
                e.Int("score", row.score);
                e.Int("level", row.level);
                out.leaderboard.push_back(std::move(row));
            });
    return out;
}

} // namespace SW::Appendix
