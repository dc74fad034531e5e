/*
 * Posts level reports and level feedback, then checks the answers and the rows that reach the
 * store. EndLevelEvent supplies one valid report, and the tests alter a copy of it, so a refusal
 * can be traced to the altered member. Column stops the server before it reads, so it has to come
 * after a test's last request.
 */
#include "ServerFixture.hpp"

namespace
{
// Later checks repeat values from here: level "v1-0012", rank 12, status 1, fallback false and
// joker type 2 come back as "v1-0012 12 1 0 2". Change them together.
Engine::OrderedJson EndLevelEvent()
{
    Engine::OrderedJson event;
    event["levelId"] = "v1-0012";
    event["rank"] = 12;
    event["time"] = 120;
    event["seed"] = -4711;
    event["tuples"] = {3, 7, 51, 3};
    event["specialItems"] = {10000, 20001};
    event["fallback"] = false;
    event["userId"] = "stat-user";
    event["country"] = "FR";
    event["version"] = "1";
    event["megaslot"] = true;
    event["status"] = 1;
    event["points"] = 84;
    event["maxCombo"] = 4;
    event["playTime"] = 73.5;
    event["boosters"] = {0};
    // The explicit array call keeps the outer braces a list holding one object, and on the next
    // line it gives an empty array where a default value would be null.
    event["jokers"] = Engine::OrderedJson::array({{{"ts", 12}, {"type", 2}}});
    event["powerballs"] = Engine::OrderedJson::array();
    event["catchups"] = Engine::OrderedJson::array({{{"ts", 70}, {"type", 1}}});
    return event;
}
} // namespace

class StatisticsTest : public ServerFixture
{
protected:
    // Reads the stopped server's database directly, to see what was kept.
    std::vector<std::string> Column(const std::string& sql)
    {
        // With the process stopped, nothing writes to the store during the query. Any request sent
        // after this gets no answer.
        m_server->Stop();
        return QueryColumn(sql);
    }
};

TEST_F(StatisticsTest, StoresAnEndOfLevelReport)
{
    auto result = Post("/v0/statistics/level", EndLevelEvent());
    ASSERT_EQ(result->status, 201) << result->body;
    // A level without jokers, powerballs or catch-ups carries three empty arrays.
    auto quiet = EndLevelEvent();
    quiet["jokers"] = quiet["powerballs"] = quiet["catchups"] = Engine::OrderedJson::array();
    quiet["fallback"] = true;
    quiet["levelId"] = "unknown";
    EXPECT_EQ(Post("/v0/statistics/level", quiet)->status, 201);
    // Members this server does not know yet do not make a report fail.
    auto newer = EndLevelEvent();
    newer["futureMember"] = "x";
    EXPECT_EQ(Post("/v0/statistics/level", newer)->status, 201);
    // This report is refused and must leave no row, which the three rows expected below confirm.
    EXPECT_EQ(Post("/v0/statistics/level", R"({"levelId": "x"})")->status, 400);

    // The body is kept as the JSON text it came as; each store reads into it with its own function.
    const std::string firstJoker =
        OnPostgres() ? "body::json->'jokers'->0->>'type'" : "json_extract(body, '$.jokers[0].type')";
    // Each row is joined into one text. Without a joker the JSON lookup gives NULL, and NULL would
    // turn the whole joined text into NULL, so COALESCE puts "-" in its place.
    const auto kept =
        Column("SELECT level_id || ' ' || rank || ' ' || status || ' ' || fallback || ' ' || COALESCE(" +
               firstJoker + ", '-') FROM level_statistics ORDER BY id");
    EXPECT_EQ(kept, (std::vector<std::string>{"v1-0012 12 1 0 2", "unknown 12 1 1 -", "v1-0012 12 1 0 2"}));
}

TEST_F(StatisticsTest, RefusesReportsOfTheWrongShape)
{
    // A null Value means that the member is removed from the report, not that it is sent as null.
    struct Case
    {
        const char* Member;
        Engine::OrderedJson Value;
        std::string Reason;
    } cases[] = {
        {"levelId", nullptr, "missing member 'levelId'"},
        {"rank", "12", "member 'rank' must be an integer"},
        {"tuples", Engine::OrderedJson::array({1, "x"}), "member 'tuples' must hold integers in range"},
        {"tuples", Engine::OrderedJson(std::vector<int>(171, 3)), "member 'tuples' has too many entries"},
        {"fallback", 0, "member 'fallback' must be true or false"},
        {"status", 4, "member 'status' is out of range"},
        {"playTime", "long", "member 'playTime' must be a number"},
        {"playTime", -1.0, "member 'playTime' is out of range"},
        {"jokers", Engine::OrderedJson::array({{{"ts", 1}}}),
         "member 'jokers' must hold {\"ts\", \"type\"} integer pairs"},
        {"catchups", Engine::OrderedJson::object(), "member 'catchups' must be an array"},
        {"powerballs", nullptr, "missing member 'powerballs'"},
    };
    // Each case starts from a fresh valid report, so exactly one member is wrong and the reason
    // must name it. The types are strict: 0 is no boolean and "12" is no integer.
    for (const auto& c : cases)
    {
        auto event = EndLevelEvent();
        if (c.Value.is_null())
        {
            event.erase(c.Member);
        }
        else
        {
            event[c.Member] = c.Value;
        }
        auto result = Post("/v0/statistics/level", event);
        EXPECT_EQ(result->status, 400) << c.Member;
        EXPECT_EQ(Body(result)["error"], c.Reason) << c.Member;
    }
    const std::string text = EndLevelEvent().dump();
    // Half of the text lacks at least the closing brace, so it cannot parse as a complete report.
    EXPECT_EQ(Post("/v0/statistics/level", text.substr(0, text.size() / 2))->status, 400);
}

TEST_F(StatisticsTest, StoresLevelFeedback)
{
    // The same player rates the same level twice, and both ratings are kept: the second does not
    // replace the first.
    EXPECT_EQ(Post("/v0/feedbacks/level", R"({"levelId": "v1-0012", "userId": "u", "rating": true})")->status,
              201);
    EXPECT_EQ(
        Post("/v0/feedbacks/level", R"({"levelId": "v1-0012", "userId": "u", "rating": false})")->status,
        201);
    struct Case
    {
        const char* Body;
        const char* Reason;
    } cases[] = {
        {R"({"levelId": "v1-0012", "userId": "u", "rating": 1})", "member 'rating' must be true or false"},
        {R"({"levelId": "v1-0012", "userId": "u"})", "missing member 'rating'"},
        {R"({"userId": "u", "rating": true})", "missing member 'levelId'"},
        {R"({"levelId": "v1-0012", "userId": "u", "rating": tru)", "malformed JSON"},
    };
    // The last body stops in the middle of "true", so it fails as JSON before any member is looked
    // at.
    for (const auto& c : cases)
    {
        auto result = Post("/v0/feedbacks/level", c.Body);
        EXPECT_EQ(result->status, 400) << c.Body;
        EXPECT_EQ(Body(result)["error"], c.Reason) << c.Body;
    }
    // The ratings read back as 1 and 0 in the order they were posted, and the four refused bodies
    // have added nothing.
    EXPECT_EQ(Column("SELECT level_id || ' ' || user_id || ' ' || rating FROM level_feedbacks ORDER BY id"),
              (std::vector<std::string>{"v1-0012 u 1", "v1-0012 u 0"}));
}

TEST_F(StatisticsTest, DeeplyNestedMembersAreRefusedAndTheServerKeepsAnswering)
{
    // The report itself nests three deep; an extra member brings the rest.
    auto withExtra = [](std::size_t extraDepth, const char* open, const char* close)
    {
        // Built as text so that the depth is exact: the closing brace is cut off, the extra member
        // added and the brace put back. A depth of 2 with square brackets ends in "extra": [[]]}.
        std::string text = EndLevelEvent().dump();
        text.pop_back();
        text += ", \"extra\": ";
        for (std::size_t i = 0; i < extraDepth; ++i)
            text += open;
        for (std::size_t i = 0; i < extraDepth; ++i)
            text += close;
        return text + "}";
    };
    // The report's outer object is level 1, so 31 extra levels make 32 and pass, and 32 make 33
    // and fail. The variant with objects has no innermost value, so its expected reason requires
    // the depth to be refused before the parser gets that far.
    struct Case
    {
        std::size_t ExtraDepth;
        const char* Open;
        const char* Close;
        int Status;
    } cases[] = {
        {31, "[", "]", 201}, // 32 levels with the report's own
        {32, "[", "]", 400},         {5000, "[", "]", 400},
        {4000, "{\"a\":", "}", 400}, {20000, "[", "]", 400}, // 40 KB of brackets, inside the body limit
    };
    for (const auto& c : cases)
    {
        auto result = Post("/v0/statistics/level", withExtra(c.ExtraDepth, c.Open, c.Close));
        // No answer at all would mean that the server went down or hung, so this is checked before
        // the status is read.
        ASSERT_TRUE(result) << c.ExtraDepth << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.Status) << c.ExtraDepth;
        if (c.Status == 400)
        {
            EXPECT_EQ(Body(result)["error"], "JSON nested too deeply") << c.ExtraDepth;
        }
    }
    // Brackets inside texts are only text.
    auto quoted = EndLevelEvent();
    // As many brackets as in a case refused above, but here they add no depth.
    quoted["extra"] = std::string(5000, '[');
    EXPECT_EQ(Post("/v0/statistics/level", quoted)->status, 201);
    EXPECT_EQ(Get("/v0/levels/rank/1?version=1")->status, 200);
    // Two rows remain: the report with 31 extra levels and the one with quoted brackets.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM level_statistics"), (std::vector<std::string>{"2"}));
}
