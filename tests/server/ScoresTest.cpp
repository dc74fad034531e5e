/*
 * Tests how scores are accepted, added up and ranked. A score travels with a checksum, an
 * encrypted timestamp; the first tests probe its freshness, reuse and form, and the shape of the
 * body around it. The later ones post scores and read the world, country and team tables back,
 * checking order, ties, own ranks and limits. Some restart the server with another catalogue or
 * change rows by SQL while it is stopped, to reach states that posting alone would not give.
 */
#include "Engine/Core/Crypto.hpp"
#include "ServerFixture.hpp"

#include <fstream>
#include <map>

class ScoresTest : public ServerFixture
{
protected:
    // The shipped progression has 600 levels; past them the game makes levels on the device.
    static constexpr std::int64_t CT_LEVEL_PAST_THE_CATALOGUE = 650;

    // Builds a body around a checksum chosen by the caller, for tests that need a stale, repeated
    // or broken one; PostScore serves where the checksum is not the point.
    Engine::OrderedJson ScoreBody(const std::string& userId, const std::string& checksum,
                                  std::int64_t score = 10)
    {
        return {
            {"userId", userId}, {"country", "FR"}, {"score", score}, {"level", 3}, {"checksum", checksum}};
    }
    // Makes checksums the way the server expects them, but from any text and key. Two hex digits
    // give one key byte, "ff" becoming 255, so 32 digits make a 16-byte key. ECB uses no
    // initialisation vector, so the same text and key always give the same result.
    static std::string Encrypt(const std::string& text, const std::string& hexKey = CT_KEY)
    {
        Engine::Bytes key;
        for (std::size_t i = 0; i < hexKey.size(); i += 2)
        {
            key.push_back(static_cast<std::uint8_t>(std::stoi(hexKey.substr(i, 2), nullptr, 16)));
        }
        return Engine::Crypto::Base64Encode(
            Engine::Crypto::AesEncrypt(Engine::Bytes(text.begin(), text.end()), key, Engine::CipherMode::ECB,
                                       Engine::PaddingMode::PKCS7));
    }
};

// The default 10 points of ScoreBody and the 5 posted next must add up to 15.
TEST_F(ScoresTest, AcceptsAFreshChecksumAndAddsTheScore)
{
    CreatePlayer("s-1");
    auto result = Post("/v0/scores", ScoreBody("s-1", Checksum(Now())));
    ASSERT_EQ(result->status, 201) << result->body;
    ASSERT_EQ(PostScore("s-1", 5, 4), 201);
    EXPECT_EQ(Body(Get("/v0/players/s-1"))["score"], 15);
}

TEST_F(ScoresTest, RefusesAReplayedChecksumForThePlayerButNotForAnother)
{
    CreatePlayer("s-1");
    CreatePlayer("s-2");
    const std::string checksum = Checksum(Now() - 2);
    EXPECT_EQ(Post("/v0/scores", ScoreBody("s-1", checksum))->status, 201);
    // The repeat carries 20 points instead of 10, so it is the checksum that is recognised, not an
    // identical body. The total of 10 at the end shows that the refused score added nothing.
    auto replay = Post("/v0/scores", ScoreBody("s-1", checksum, 20));
    EXPECT_EQ(replay->status, 409);
    EXPECT_EQ(Body(replay)["error"], "checksum already used");
    // Two players winning in the same second send the same cipher text.
    EXPECT_EQ(Post("/v0/scores", ScoreBody("s-2", checksum))->status, 201);
    EXPECT_EQ(Body(Get("/v0/players/s-1"))["score"], 10);
}

// The offsets stay 10 seconds clear of the 300-second limit on both sides, so time passing between
// making and checking a checksum does not tip a case over. The last one gives a timestamp near 0.
// Three accepted posts of 10 points make the final 30.
TEST_F(ScoresTest, AcceptsOnlyTimestampsWithinFiveMinutes)
{
    CreatePlayer("s-1");
    struct Case
    {
        std::int64_t Offset;
        int Status;
    } cases[] = {{0, 201}, {-290, 201}, {290, 201}, {-310, 403}, {310, 403}, {-86400, 403}, {-Now(), 403}};
    for (const auto& c : cases)
    {
        auto result = Post("/v0/scores", ScoreBody("s-1", Checksum(Now() + c.Offset)));
        EXPECT_EQ(result->status, c.Status) << c.Offset;
        if (c.Status == 403)
        {
            EXPECT_EQ(Body(result)["error"], "checksum timestamp is stale");
        }
    }
    EXPECT_EQ(Body(Get("/v0/players/s-1"))["score"], 30);
}

TEST_F(ScoresTest, RefusesChecksumsThatDoNotDecryptToATimestamp)
{
    CreatePlayer("s-1");
    const std::string now = std::to_string(Now());
    // The cases fail at successive steps. "AAAA" is valid Base64 but decodes to 3 bytes, no whole
    // 16-byte AES block. Then come two wrong keys of valid length, and last, texts that decrypt
    // well but are not plain digits or do not fit in 64 bits.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "checksum is not valid Base64 cipher text"},
        {"!!!!", "checksum is not valid Base64 cipher text"},
        {"AAAA", "checksum is not valid Base64 cipher text"},
        {Encrypt(now, "ffeeddccbbaa99887766554433221100"), "checksum does not decrypt"},
        {Encrypt(now, std::string(64, 'a')), "checksum does not decrypt"},
        {Encrypt("hello"), "checksum does not hold a timestamp"},
        {Encrypt(now + " "), "checksum does not hold a timestamp"},
        {Encrypt("-" + now), "checksum does not hold a timestamp"},
        {Encrypt("+" + now), "checksum does not hold a timestamp"},
        {Encrypt("99999999999999999999999"), "checksum does not hold a timestamp"},
    };
    for (const auto& [checksum, reason] : cases)
    {
        auto result = Post("/v0/scores", ScoreBody("s-1", checksum));
        EXPECT_EQ(result->status, 403) << checksum;
        // A wrong key can, rarely, still give valid padding; then the plain text is not digits.
        if (reason == "checksum does not decrypt")
        {
            // A last byte of 01 is already valid PKCS7 padding, which a wrong key yields by chance
            // about once in 256 times. The encrypted time differs between runs, so either reason
            // has to be accepted.
            EXPECT_TRUE(Body(result)["error"] == reason ||
                        Body(result)["error"] == "checksum does not hold a timestamp");
        }
        else
        {
            EXPECT_EQ(Body(result)["error"], reason) << checksum;
        }
    }
    // None of the refused checksums may have let its 10 points through.
    EXPECT_EQ(Body(Get("/v0/players/s-1"))["score"], 0);
}

// Each body breaks one rule and must get 400 with a reason naming the member. The checksum "x"
// would earn a 403 if it were examined, so the shape is checked first. 2147483648 is one more than
// a signed 32-bit integer holds, and the last body breaks off inside a string.
TEST_F(ScoresTest, RefusesScoreBodiesOfTheWrongShape)
{
    const std::string checksum = Checksum(Now());
    const std::pair<std::string, std::string> cases[] = {
        {R"({"country": "FR", "score": 1, "level": 2, "checksum": "x"})", "missing member 'userId'"},
        {R"({"userId": "s", "score": 1, "level": 2})", "missing member 'checksum'"},
        {R"({"userId": "s", "level": 2, "checksum": "x"})", "missing member 'score'"},
        {R"({"userId": "s", "score": -1, "level": 2, "checksum": "x"})", "member 'score' is out of range"},
        {R"({"userId": "s", "score": 2147483648, "level": 2, "checksum": "x"})",
         "member 'score' is out of range"},
        {R"({"userId": "s", "score": 1.5, "level": 2, "checksum": "x"})",
         "member 'score' must be an integer"},
        {R"({"userId": "s", "score": "1", "level": 2, "checksum": "x"})",
         "member 'score' must be an integer"},
        {R"({"userId": "s", "score": 1, "level": 0, "checksum": "x"})", "member 'level' is out of range"},
        {R"({"userId": "s", "score": 1, "level": 2, "checksum": ""})", "member 'checksum' must not be empty"},
        {R"({"userId": "s", "score": 1, "level": 2, "checksum": 5})", "member 'checksum' must be a string"},
        {R"({"userId": "s", "score": 1, "level": 2, "checksum": ")" + checksum, "malformed JSON"},
    };
    for (const auto& [body, reason] : cases)
    {
        auto result = Post("/v0/scores", body);
        EXPECT_EQ(result->status, 400) << body;
        EXPECT_EQ(Body(result)["error"], reason) << body;
    }
    // An accepted score creates an unknown player, so the 404 proves that none of these bodies got
    // that far.
    EXPECT_EQ(Get("/v0/players/s")->status, 404);
}

// The player is created from the score alone, taking the country that was sent with it.
TEST_F(ScoresTest, AScoreFromAnUnknownPlayerCreatesThePlayer)
{
    ASSERT_EQ(PostScore("late-registration", 7, 9, "DE"), 201);
    auto player = Body(Get("/v0/players/late-registration"));
    EXPECT_EQ(player["score"], 7);
    EXPECT_EQ(player["country"], "DE");
}

TEST_F(ScoresTest, WorldAndCountryLeaderboardsRankTheMonthsTotals)
{
    CreatePlayer("fr-1", "Ana", "FR");
    CreatePlayer("fr-2", "Ben", "FR");
    CreatePlayer("de-1", "Cem", "DE");
    ASSERT_EQ(PostScore("fr-1", 30, 5, "FR"), 201);
    ASSERT_EQ(PostScore("fr-2", 50, 8, "FR"), 201);
    ASSERT_EQ(PostScore("de-1", 40, 6, "DE"), 201);
    ASSERT_EQ(PostScore("fr-1", 25, 7, "FR"), 201); // fr-1: 55

    auto world = Body(Get("/v0/scores/World/monthly/player/fr-2"));
    // Keys compares the members in order, so moving or adding one in the answer fails here even if
    // the values are right.
    EXPECT_EQ(Keys(world), (std::vector<std::string>{"playerRank", "leaderboard"}));
    EXPECT_EQ(Keys(world["playerRank"]), (std::vector<std::string>{"rank", "score"}));
    // The totals are 30 + 25 = 55 for fr-1, 50 for fr-2 and 40 for de-1, which puts fr-2 second.
    EXPECT_EQ(world["playerRank"]["rank"], 2);
    EXPECT_EQ(world["playerRank"]["score"], 50);
    ASSERT_EQ(world["leaderboard"].size(), 3u);
    const auto& first = world["leaderboard"][0];
    EXPECT_EQ(Keys(first),
              (std::vector<std::string>{"userId", "name", "teamId", "teamName", "rank", "score", "level"}));
    EXPECT_EQ(first["userId"], "fr-1");
    EXPECT_EQ(first["name"], "Ana");
    EXPECT_EQ(first["score"], 55);
    EXPECT_EQ(first["level"], 7);
    EXPECT_EQ(first["rank"], 1);
    EXPECT_EQ(world["leaderboard"][1]["userId"], "fr-2");
    EXPECT_EQ(world["leaderboard"][2]["userId"], "de-1");
    EXPECT_EQ(world["leaderboard"][2]["rank"], 3);

    auto local = Body(Get("/v0/scores/FR/monthly/player/fr-2"));
    ASSERT_EQ(local["leaderboard"].size(), 2u);
    EXPECT_EQ(local["playerRank"]["rank"], 2);
    // The country in the path may be in lower case; "fr" gives the same two rows as "FR".
    EXPECT_EQ(Body(Get("/v0/scores/fr/monthly/player/fr-2"))["leaderboard"].size(), 2u);
    auto german = Body(Get("/v0/scores/DE/monthly/player/fr-2"));
    EXPECT_EQ(german["leaderboard"].size(), 1u);
    // The asking player has no place in another country's table, so the member is left out rather
    // than sent as zero.
    EXPECT_FALSE(german.contains("playerRank"));
}

// Asking without a score is no error: the rows come, but neither rank member does. A country with
// no scores must give an empty array, so the client can read the list without a special case.
TEST_F(ScoresTest, APlayerWithoutScoreGetsRowsButNoRank)
{
    CreatePlayer("a");
    CreatePlayer("idle");
    ASSERT_EQ(PostScore("a", 3), 201);
    auto board = Body(Get("/v0/scores/World/monthly/player/idle"));
    EXPECT_FALSE(board.contains("playerRank"));
    EXPECT_FALSE(board.contains("teamRank"));
    EXPECT_EQ(board["leaderboard"].size(), 1u);
    auto empty = Body(Get("/v0/scores/JP/monthly/player/idle"));
    EXPECT_TRUE(empty["leaderboard"].is_array());
    EXPECT_TRUE(empty["leaderboard"].empty());
}

TEST_F(ScoresTest, TiesGoToWhoeverReachedTheScoreFirst)
{
    for (const char* id : {"t-1", "t-2", "t-3"})
    {
        CreatePlayer(id);
    }
    ASSERT_EQ(PostScore("t-2", 20), 201);
    ASSERT_EQ(PostScore("t-3", 20), 201);
    ASSERT_EQ(PostScore("t-1", 10), 201);
    ASSERT_EQ(PostScore("t-1", 10), 201);
    // t-2 was first to reach 20. If a score of 0 renewed its place in the order, it would drop
    // behind t-3 and t-1, who got to 20 later.
    ASSERT_EQ(PostScore("t-2", 0), 201); // adds nothing, keeps its place
    auto board = Body(Get("/v0/scores/World/monthly/player/t-1"));
    EXPECT_EQ(board["leaderboard"][0]["userId"], "t-2");
    EXPECT_EQ(board["leaderboard"][1]["userId"], "t-3");
    EXPECT_EQ(board["leaderboard"][2]["userId"], "t-1");
    EXPECT_EQ(board["playerRank"]["rank"], 3);
}

// The 101 leading players have 1000 to 1100 points, so top-100 comes first and top-0, at rank 101,
// just misses the 100 rows. The tail player is at 102, and that rank has to come from somewhere
// other than the rows sent.
TEST_F(ScoresTest, APlayerBelowTheTableStillGetsTheirRank)
{
    for (int i = 0; i < 101; ++i)
    {
        // Points this high are accepted only past the catalogue, where a level may yield up to
        // 1700.
        ASSERT_EQ(PostScore("top-" + std::to_string(i), 1000 + i, CT_LEVEL_PAST_THE_CATALOGUE), 201);
    }
    ASSERT_EQ(PostScore("tail", 1), 201);
    auto board = Body(Get("/v0/scores/World/monthly/player/tail"));
    EXPECT_EQ(board["leaderboard"].size(), 100u);
    EXPECT_EQ(board["leaderboard"][0]["userId"], "top-100");
    EXPECT_EQ(board["leaderboard"][99]["rank"], 100);
    EXPECT_EQ(board["playerRank"]["rank"], 102);
    EXPECT_EQ(board["playerRank"]["score"], 1);
}

TEST_F(ScoresTest, TeamLeaderboardSumsWhatMembersScoredInTheTeamAndRanksThePlayersTeam)
{
    for (const char* id : {"l-1", "l-2", "m-1", "solo"})
    {
        CreatePlayer(id, std::string("name-") + id);
    }
    // Creates a team and returns the id the server chose for it, which the later requests need.
    auto team = [&](const char* name, const char* leader)
    {
        auto result = Post("/v0/teams", Engine::OrderedJson{{"name", name}, {"leaderId", leader}});
        EXPECT_EQ(result->status, 201) << result->body;
        return Body(result)["id"].get<std::string>();
    };
    const std::string lions = team("Lions", "l-1");
    const std::string moles = team("Moles", "m-1");
    // Points scored before joining stay with the player alone.
    ASSERT_EQ(PostScore("l-2", 500, CT_LEVEL_PAST_THE_CATALOGUE), 201);
    ASSERT_EQ(Post("/v0/teams/join", Engine::OrderedJson{{"userId", "l-2"}, {"teamId", lions}})->status, 200);
    ASSERT_EQ(PostScore("l-1", 10), 201);
    ASSERT_EQ(PostScore("l-2", 15), 201);
    ASSERT_EQ(PostScore("m-1", 30), 201);
    ASSERT_EQ(PostScore("solo", 99, CT_LEVEL_PAST_THE_CATALOGUE), 201);

    auto board = Body(Get("/v0/scores/monthly/teams/" + lions));
    EXPECT_EQ(Keys(board), (std::vector<std::string>{"teamRank", "leaderboard"}));
    // Lions have 10 + 15 = 25, without the 500 that l-2 scored before joining, and so stand behind
    // the 30 of Moles.
    EXPECT_EQ(board["teamRank"]["rank"], 2);
    EXPECT_EQ(board["teamRank"]["score"], 25);
    ASSERT_EQ(board["leaderboard"].size(), 2u);
    EXPECT_EQ(board["leaderboard"][0]["teamId"], moles);
    EXPECT_EQ(board["leaderboard"][0]["name"], "Moles");
    EXPECT_EQ(board["leaderboard"][0]["score"], 30);
    EXPECT_EQ(board["leaderboard"][1]["teamId"], lions);

    // The player rankings show each member's team.
    auto world = Body(Get("/v0/scores/World/monthly/player/l-2"));
    // The player table counts everything: l-2 has 500 + 15 = 515, solo 99, m-1 30 and l-1 10. The
    // row of solo, in second place, has an empty team name.
    EXPECT_EQ(world["leaderboard"][0]["userId"], "l-2");
    EXPECT_EQ(world["leaderboard"][0]["teamName"], "Lions");
    EXPECT_EQ(world["leaderboard"][2]["userId"], "m-1");
    EXPECT_EQ(world["leaderboard"][2]["teamName"], "Moles");
    EXPECT_EQ(world["leaderboard"][1]["teamName"], "");

    // What a member scored stays with the team after they leave.
    ASSERT_EQ(Post("/v0/teams/leave", Engine::OrderedJson{{"userId", "l-2"}, {"teamId", lions}})->status,
              200);
    EXPECT_EQ(Body(Get("/v0/scores/monthly/teams/" + lions))["teamRank"]["score"], 25);

    // A player without a team asks with an empty id.
    auto none = Body(Get("/v0/scores/monthly/teams/"));
    EXPECT_FALSE(none.contains("teamRank"));
    EXPECT_EQ(none["leaderboard"].size(), 2u);
    // An id that matches no team is treated like the empty one: no own rank, and no error.
    EXPECT_FALSE(Body(Get("/v0/scores/monthly/teams/no-such-team")).contains("teamRank"));
}

TEST_F(ScoresTest, RefusesAScoreAboveWhatItsLevelCanYield)
{
    // Rank 1 has 3 tuples, rank 2 draws 4; a win is posted with the level reached after it.
    const auto catalogue = m_dir / "small.json";
    // The first level lists its 3 tuples, the second gives only the count of 4, so both ways of
    // counting are used. The temporary stream closes at the end of this statement, so the file is
    // complete before the server reads it.
    std::ofstream(catalogue) << R"({"version": "1", "levels": [
        {"id": "s1", "rank": 1, "config": {"type": 0, "difficulty": 0, "name": "a", "time": 60, "seed": 1,
         "count": 0, "tuples": [1, 2, 3], "classes": [], "properties": []}},
        {"id": "s2", "rank": 2, "config": {"type": 1, "difficulty": 0, "name": "b", "time": 60, "seed": 1,
         "count": 4, "tuples": [], "classes": [], "properties": []}}]})";
    auto options = DefaultOptions();
    options.LevelFiles = {catalogue.string()};
    StartServer(options);
    CreatePlayer("bounded");
    struct Case
    {
        std::int64_t Level;
        std::int64_t Score;
        int Status;
    } cases[] = {
        {1, 30, 201},           {1, 31, 400},   {2, 40, 201}, {2, 41, 400},
        {3, 1700, 201},         {3, 1701, 400}, // rank 3 is past the catalogue: a level made on the device
        {650, 2147483647, 400},
    };
    std::int64_t accepted = 0;
    for (const auto& c : cases)
    {
        const int status = PostScore("bounded", c.Score, c.Level);
        EXPECT_EQ(status, c.Status) << "level " << c.Level << " score " << c.Score;
        accepted += status == 201 ? c.Score : 0;
    }
    // Only the accepted scores count: 30 + 40 + 1700 = 1770, in the player's total as well as in
    // the month's.
    EXPECT_EQ(Body(Get("/v0/players/bounded"))["score"], accepted);
    EXPECT_EQ(Body(Get("/v0/scores/World/monthly/player/bounded"))["playerRank"]["score"], accepted);
}

TEST_F(ScoresTest, SumsBeyond32BitsRankInFullAndAnswerTheLargestIntTheGameReads)
{
    CreatePlayer("huge");
    CreatePlayer("near");
    ASSERT_EQ(Post("/v0/teams", Engine::OrderedJson{{"name", "Giants"}, {"leaderId", "huge"}})->status, 201);
    ASSERT_EQ(PostScore("huge", 5), 201);
    ASSERT_EQ(PostScore("near", 5), 201);
    // The rows are changed while no server runs, and a new one then starts on them.
    m_server->Stop();
    // Sums as a long-running month of an older server could have left them.
    for (const char* sql : {"UPDATE monthly_scores SET score = 3000000000 WHERE user_id = 'huge'",
                            "UPDATE monthly_scores SET score = 2147483647 WHERE user_id = 'near'",
                            "UPDATE players SET score = 9000000000 WHERE user_id = 'huge'",
                            "UPDATE monthly_team_scores SET score = 4294967296"})
    {
        // The values are chosen to expose a narrowing: 4294967296 is 2 to the power of 32, whose
        // lower 32 bits are zero, and 3000000000 turns negative as a signed 32-bit number.
        ExecuteSql(sql);
    }
    StartServer(DefaultOptions());
    ASSERT_EQ(PostScore("near", 5), 201); // 2147483652, still behind huge

    constexpr std::int64_t CT_INT_MAX = 2147483647;
    auto world = Body(Get("/v0/scores/World/monthly/player/near"));
    // Both players show 2147483647, yet near stays second with its 2147483652 against 3000000000.
    // Capping therefore belongs to the answer; done before ranking, it would make the two a tie.
    ASSERT_EQ(world["leaderboard"].size(), 2u);
    EXPECT_EQ(world["leaderboard"][0]["userId"], "huge");
    EXPECT_EQ(world["leaderboard"][0]["score"], CT_INT_MAX);
    EXPECT_EQ(world["leaderboard"][1]["userId"], "near");
    EXPECT_EQ(world["leaderboard"][1]["score"], CT_INT_MAX);
    EXPECT_EQ(world["playerRank"]["rank"], 2);
    EXPECT_EQ(world["playerRank"]["score"], CT_INT_MAX);
    EXPECT_EQ(Body(Get("/v0/scores/FR/monthly/player/huge"))["playerRank"]["score"], CT_INT_MAX);
    EXPECT_EQ(Body(Get("/v0/players/huge"))["score"], CT_INT_MAX);
    auto teams = Body(Get("/v0/scores/monthly/teams/"));
    ASSERT_EQ(teams["leaderboard"].size(), 1u);
    EXPECT_EQ(teams["leaderboard"][0]["score"], CT_INT_MAX);
}

TEST_F(ScoresTest, RanksStayExactAsScoresCrossBlocksAndPlayersChangeCountry)
{
    // Players' own ranks come from counts per score and per block of 1024 scores, kept by the
    // database: after scores that cross blocks, repeat totals, add nothing or move a player to
    // another country, every own rank must equal the player's place in the full table.
    constexpr int CT_PLAYERS = 24;
    const char* countries[] = {"FR", "DE", "FR", ""}; // an empty country keeps the last one
    std::map<std::string, std::string> countryOf;
    // The fixed start value makes every run post the same scores, so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t bound)
    {
        // Unsigned arithmetic wraps around at 32 bits, which the generator relies on. The shift
        // drops the lowest bits, which repeat after very short cycles in a generator of this kind.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    for (int n = 0; n < 160; ++n)
    {
        const std::string id = "p-" + std::to_string(next(CT_PLAYERS));
        // Whole blocks, their edges, small steps and nothing.
        const std::int64_t steps[] = {1024, 1023, 1, 0, 1700, 512, 2048 - 1700};
        // Some steps add up to whole blocks: 1023 + 1 is 1024, and 1700 + 348 is 2048. Totals
        // therefore land on block borders as well as next to them.
        const std::int64_t score = steps[next(7)];
        std::string country = countries[next(4)];
        if (!country.empty())
        {
            // Mirrors what the server should hold: a named country replaces the earlier one, as a
            // player may move.
            countryOf[id] = country;
        }
        else if (!countryOf.count(id))
        {
            // A player whose first score names no country is noted with an empty one, and so
            // belongs to neither the FR nor the DE count until a later score names one.
            countryOf[id] = "";
        }
        ASSERT_EQ(PostScore(id, score, CT_LEVEL_PAST_THE_CATALOGUE, country), 201) << n;
    }
    // Takes the full table as the truth and asks for the own rank of each player in it. This needs
    // the whole scope within the 100 rows of one answer, which 24 players satisfy.
    auto expectRanksMatchTheTable = [&](const std::string& scope)
    {
        // The path needs some player's id, but the rows do not depend on whose it is, so the first
        // one known will do.
        const auto any = countryOf.begin()->first;
        const auto table = Body(Get("/v0/scores/" + scope + "/monthly/player/" + any))["leaderboard"];
        ASSERT_FALSE(table.empty()) << scope;
        for (std::size_t r = 0; r < table.size(); ++r)
        {
            const std::string id = table[r]["userId"];
            if (r > 0)
            {
                // Own ranks could agree with a table that is itself out of order, so the falling
                // order of the scores is checked too.
                EXPECT_LE(table[r]["score"], table[r - 1]["score"]) << scope;
            }
            const auto own = Body(Get("/v0/scores/" + scope + "/monthly/player/" + id))["playerRank"];
            EXPECT_EQ(own["rank"], table[r]["rank"]) << scope << " " << id;
            EXPECT_EQ(own["score"], table[r]["score"]) << scope << " " << id;
        }
    };
    expectRanksMatchTheTable("World");
    expectRanksMatchTheTable("FR");
    expectRanksMatchTheTable("DE");
    // Every counted player is in exactly one country's table.
    const std::size_t fr = Body(Get("/v0/scores/FR/monthly/player/x"))["leaderboard"].size();
    const std::size_t de = Body(Get("/v0/scores/DE/monthly/player/x"))["leaderboard"].size();
    std::size_t expectedFr = 0;
    std::size_t expectedDe = 0;
    // Counts the players by the last country they named. One left behind in the old table after a
    // move would make that table larger than expected.
    for (const auto& [id, country] : countryOf)
    {
        expectedFr += country == "FR" ? 1 : 0;
        expectedDe += country == "DE" ? 1 : 0;
    }
    EXPECT_EQ(fr, expectedFr);
    EXPECT_EQ(de, expectedDe);
}
