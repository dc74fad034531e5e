/*
 * Covers the server option that fills an empty database with invented players and teams. One test
 * starts such a world, compares the ranks and teams answered over HTTP with direct SQL counts,
 * adds a real player and then deletes the demo rows again. The other shows that the option is
 * refused when players exist or its number is out of range. Both work on the fixture's database,
 * through the running server as well as by SQL.
 */
#include "ServerFixture.hpp"

#include <set>
#include <string>
#include <vector>

namespace
{
class DemoWorldTest : public ServerFixture
{
protected:
    static constexpr int CT_PLAYERS = 400;

    // Starts the server with the default options plus the demo option. The database must still be
    // empty, or the server exits instead of starting.
    void StartWithDemoWorld(int players)
    {
        auto options = DefaultOptions();
        options.ExtraArguments.push_back("--demo-world");
        options.ExtraArguments.push_back(std::to_string(players));
        StartServer(options);
    }
    // Reads the first row as a number, so the query must return one; at(0) throws when there is
    // none.
    std::int64_t Count(const std::string& sql) { return std::stoll(QueryColumn(sql).at(0)); }
    // The rank counted the slow way: everyone of this month with more points, or as many reached first.
    std::int64_t CountedRank(const std::string& userId)
    {
        // One plus the number of players ahead: two with more points and one who reached the same
        // score earlier give rank 4. An id without a score this month also gives 1, so ask only
        // for players who have one.
        return 1 +
               Count("SELECT COUNT(*) FROM monthly_scores m, monthly_scores o WHERE o.user_id = '" + userId +
                     "' AND m.month = o.month AND (m.score > o.score OR (m.score = o.score AND m.seq < "
                     "o.seq))");
    }
};

TEST_F(DemoWorldTest, FillsAnEmptyDatabaseWithAWorldMarkedAsDemoWhoseRanksAddUp)
{
    m_server->Stop();
    StartWithDemoWorld(CT_PLAYERS);
    EXPECT_NE(LogText().find("demo world: 400 players in 13 teams"), std::string::npos) << LogText();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM players WHERE demo = 1"), CT_PLAYERS);
    // Together with the count above, this shows that the table holds the 400 demo players and
    // nobody else.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM players WHERE demo <> 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM teams WHERE demo = 1"), 13);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM monthly_scores"), CT_PLAYERS);

    // Teams keep the team rules: at most 50, led by their first member.
    const auto list = Body(Get("/v0/teams/list/100"));
    ASSERT_EQ(list["rows"].size(), 13u);
    for (const auto& team : list["rows"])
    {
        // Stops here on an empty team, since the leader check below reads its first member.
        ASSERT_FALSE(team["players"].empty());
        EXPECT_LE(team["players"].size(), 50u);
        EXPECT_EQ(team["players"][0]["userId"], team["leaderId"]);
    }

    // The first page and own ranks agree, with each other and with a count of everyone ahead.
    const auto world = Body(Get("/v0/scores/World/monthly/player/demo-7"));
    // The table is cut at 100 rows although 400 players have scores, so ranks further down have to
    // be checked by asking for single players.
    ASSERT_EQ(world["leaderboard"].size(), 100u);
    std::set<std::string> names;
    // Steps of 9 visit 12 rows, from rank 1 through 10 and 19 to 100, so both ends of the page are
    // included without 100 requests.
    for (std::size_t r = 0; r < world["leaderboard"].size(); r += 9)
    {
        const auto& row = world["leaderboard"][r];
        EXPECT_EQ(row["rank"], static_cast<int>(r + 1));
        EXPECT_EQ(Body(Get("/v0/scores/World/monthly/player/" +
                           row["userId"].get<std::string>()))["playerRank"]["rank"],
                  row["rank"]);
        // The set drops repeated names, so its size tells how many different ones the 12 rows
        // carry.
        names.insert(row["name"].get<std::string>());
    }
    EXPECT_GT(names.size(), 3u) << "generated names vary";
    // Compares the server's ranks with the slow count, including the last player made, demo-400.
    for (const char* id : {"demo-1", "demo-7", "demo-250", "demo-400"})
    {
        EXPECT_EQ(Body(Get(std::string("/v0/scores/World/monthly/player/") + id))["playerRank"]["rank"],
                  CountedRank(id))
            << id;
    }
    EXPECT_EQ(Body(Get("/v0/scores/monthly/teams/demo-team-1"))["leaderboard"].size(), 13u);

    // A real player joins the same tables, behind the demo players of the same score.
    CreatePlayer("real", "Real One");
    ASSERT_EQ(PostScore("real", 5), 201);
    EXPECT_EQ(Body(Get("/v0/scores/World/monthly/player/real"))["playerRank"]["rank"], CountedRank("real"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM players WHERE demo = 0"), 1);

    // The demo world goes again as the README says; the counts behind the ranks follow.
    for (const char* sql :
         {"DELETE FROM monthly_scores WHERE user_id IN (SELECT user_id FROM players WHERE demo = 1)",
          "DELETE FROM players WHERE demo = 1", "DELETE FROM teams WHERE demo = 1"})
    {
        // The order matters: the scores are found through the players marked as demo, so they must
        // go while those rows still exist. The server keeps running meanwhile and must answer
        // correctly without a restart.
        ExecuteSql(sql);
    }
    const auto alone = Body(Get("/v0/scores/World/monthly/player/real"));
    EXPECT_EQ(alone["leaderboard"].size(), 1u);
    EXPECT_EQ(alone["playerRank"]["rank"], 1);
    EXPECT_EQ(Count("SELECT SUM(players) FROM score_counts WHERE scope = '' AND tier = 0"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM teams"), 0);
}

TEST_F(DemoWorldTest, IsNeverMixedIntoADatabaseThatHasPlayers)
{
    CreatePlayer("someone");
    // The running server is stopped so that the process launched below has the database to itself.
    m_server->Stop();
    std::string errors;
    const int status = Backend::ServerProcess::RunToExit(
        TUMBLE_SERVER_BINARY,
        {"--port", "0", "--db", m_database, "--token", "t", "--checksum-key", CT_KEY, "--demo-world", "50"},
        errors);
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("--demo-world: the database already has 1 players; a demo world goes only into an "
                          "empty database"),
              std::string::npos)
        << errors;
    // The refusal must leave no trace: the one player is still alone and no demo team was written.
    EXPECT_EQ(QueryColumn("SELECT user_id FROM players"), (std::vector<std::string>{"someone"}));
    EXPECT_EQ(QueryColumn("SELECT COUNT(*) FROM teams"), (std::vector<std::string>{"0"}));

    // Zero, a negative number, a word and one more than the maximum. The database still holds a
    // player, so getting the range message shows that the number is checked before the database is
    // looked at.
    for (const char* bad : {"0", "-3", "many", "10000001"})
    {
        EXPECT_EQ(Backend::ServerProcess::RunToExit(TUMBLE_SERVER_BINARY,
                                                    {"--port", "0", "--db", m_database, "--token", "t",
                                                     "--checksum-key", CT_KEY, "--demo-world", bad},
                                                    errors),
                  2)
            << bad;
        EXPECT_NE(errors.find("--demo-world must be 1 to 10000000"), std::string::npos) << errors;
    }
}

} // namespace
