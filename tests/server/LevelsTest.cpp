/*
 * These tests ask a running server for levels over HTTP and check the three answers a client must
 * tell apart: 200 with a level record, 204 when the version or rank has no level, and 400 when the
 * request itself is malformed. Most use the server as the fixture provides it, and the last one
 * restarts it with a second level file to show that versions are served independently.
 */
#include "ServerFixture.hpp"

#include <fstream>

class LevelsTest : public ServerFixture
{
};

TEST_F(LevelsTest, ServesALevelRecordWithTheConfigMembersInWireOrder)
{
    auto result = Get("/v0/levels/rank/1?version=1");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    auto level = Body(result);
    // The keys are compared as a sequence, so a reordered member fails the test just as a missing
    // one does.
    EXPECT_EQ(Keys(level), (std::vector<std::string>{"id", "rank", "config"}));
    EXPECT_EQ(Keys(level["config"]), (std::vector<std::string>{"type", "difficulty", "name", "time", "seed",
                                                               "count", "tuples", "classes", "properties"}));
    EXPECT_EQ(level["rank"], 1);
    EXPECT_FALSE(level["id"].get<std::string>().empty());
}

TEST_F(LevelsTest, AnswersEveryRankOfTheProgressionThen204)
{
    int served = 0;
    // The loop has no end condition of its own: the first 204 ends it, and the limit on served
    // stops a server that would answer every rank.
    for (int rank = 1;; ++rank)
    {
        auto result = Get("/v0/levels/rank/" + std::to_string(rank) + "?version=1");
        ASSERT_TRUE(result);
        if (result->status == 204)
        {
            EXPECT_TRUE(result->body.empty());
            break;
        }
        ASSERT_EQ(result->status, 200) << rank;
        EXPECT_EQ(Body(result)["rank"], rank);
        ++served;
        ASSERT_LT(served, 100000);
    }
    EXPECT_GE(served, 500);
    EXPECT_EQ(Get("/v0/levels/rank/" + std::to_string(served + 1000) + "?version=1")->status, 204);
}

TEST_F(LevelsTest, AnUnknownContentVersionHasNoLevels)
{
    // Versions are matched as text, so "1.0" is not "1". The encoded space is an unknown version
    // and not an empty one, hence 204 where an empty version gets 400.
    for (const char* version : {"2", "-1", "1.0", "%20"})
    {
        EXPECT_EQ(Get(std::string("/v0/levels/rank/1?version=") + version)->status, 204) << version;
    }
}

TEST_F(LevelsTest, RefusesRanksThatAreNotPositiveIntegersAndAMissingVersion)
{
    // "1x" must not be read as 1, and 99999999999 does not fit in 32 bits.
    for (const char* path :
         {"/v0/levels/rank/0?version=1", "/v0/levels/rank/-3?version=1", "/v0/levels/rank/abc?version=1",
          "/v0/levels/rank/1x?version=1", "/v0/levels/rank/99999999999?version=1",
          "/v0/levels/rank/?version=1", "/v0/levels/rank/1", "/v0/levels/rank/1?version="})
    {
        auto result = Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << path;
        EXPECT_FALSE(Body(result).value("error", "").empty()) << path;
    }
}

TEST_F(LevelsTest, ServesSeveralContentVersionsSideBySide)
{
    const auto extra = m_dir / "levels-v2.json";
    {
        // The inner block closes the stream, so the whole file is on disk before the server reads
        // it.
        std::ofstream out(extra);
        out << R"({"version": "2", "levels": [{"id": "two-1", "rank": 1, "config": {"type": 0, "difficulty": 0,
               "name": "n", "time": 0, "seed": 0, "count": 0, "tuples": [3, 3, 7], "classes": [], "properties": []}}]})";
    }
    auto options = DefaultOptions();
    options.LevelFiles = {TUMBLE_SERVER_LEVELS_FILE, extra.string()};
    StartServer(options);
    EXPECT_EQ(Body(Get("/v0/levels/rank/1?version=2"))["id"], "two-1");
    // Version "2" ends after rank 1 and does not fall back to the levels of version "1".
    EXPECT_EQ(Get("/v0/levels/rank/2?version=2")->status, 204);
    EXPECT_EQ(Get("/v0/levels/rank/2?version=1")->status, 200);
}
