/*
 * These tests create, update and read players over HTTP and check the stored result by reading it
 * back. The first post for a userId answers 201 and later ones update the same record with 200.
 * Device ids and push tokens are accepted but come back empty, so one test stops the server and
 * looks into the database itself. Malformed bodies must answer 400 with an exact reason and leave
 * no player behind.
 */
#include "ServerFixture.hpp"

class PlayersTest : public ServerFixture
{
};

TEST_F(PlayersTest, CreatesThenUpdatesAPlayerAndAnswersTheRecordInOrder)
{
    Engine::OrderedJson body = {
        {"userId", "p-1"}, {"lang", "fr"}, {"country", "FR"}, {"name", "Zoé"},
        {"idfa", ""},      {"idfv", ""},   {"gaid", "ad-1"},  {"registrationToken", "push-1"}};
    auto created = Post("/v0/players", body);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    body["name"] = "Zoé 2";
    body["country"] = "BE";
    // The userId alone decides between creating and updating: the same body with a new name and
    // country answers 200 and not 201.
    EXPECT_EQ(Post("/v0/players", body)->status, 200);

    auto result = Get("/v0/players/p-1");
    ASSERT_EQ(result->status, 200);
    auto player = Body(result);
    EXPECT_EQ(Keys(player), (std::vector<std::string>{"id", "userId", "lang", "country", "name", "teamId",
                                                      "idfa", "idfv", "gaid", "score", "registrationToken"}));
    EXPECT_EQ(player["userId"], "p-1");
    EXPECT_EQ(player["name"], "Zoé 2");
    EXPECT_EQ(player["country"], "BE");
    EXPECT_EQ(player["teamId"], "");
    EXPECT_EQ(player["score"], 0);
    // The server's own id stays with the player across updates.
    EXPECT_EQ(player["id"], Body(created)["id"]);
    EXPECT_TRUE(Body(created)["id"].get<std::string>().size() == 36);
}

TEST_F(PlayersTest, AnUnknownPlayerIs404)
{
    auto result = Get("/v0/players/nobody");
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(Body(result)["error"], "unknown player");
}

TEST_F(PlayersTest, UnknownMembersAreIgnoredAndMissingOptionalTextsAreEmpty)
{
    // The body is sent as raw text, with a nested value under the unknown member, to show that its
    // shape does not matter either.
    auto result = Post("/v0/players", R"({"userId": "p-2", "futureField": {"x": [1, 2]}, "name": "Al"})");
    ASSERT_EQ(result->status, 201) << result->body;
    auto player = Body(Get("/v0/players/p-2"));
    EXPECT_EQ(player["name"], "Al");
    EXPECT_EQ(player["lang"], "");
    EXPECT_FALSE(player.contains("futureField"));
}

TEST_F(PlayersTest, RefusesBodiesOfTheWrongShapeWithAShortReason)
{
    // The Body field is the text to send. It does not hide the fixture's Body function, which the
    // loop below uses to parse the answer.
    struct Case
    {
        std::string Body;
        std::string Reason;
    } cases[] = {
        {"", "empty body"},
        {"{\"userId\": \"p-3\"", "malformed JSON"},
        {"{\"userId\": \"p-3\", \"name\": \"Bo", "malformed JSON"},
        {"not json", "malformed JSON"},
        {"[\"userId\"]", "body must be a JSON object"},
        {"\"p-3\"", "body must be a JSON object"},
        {"{}", "missing member 'userId'"},
        {"{\"userId\": null}", "missing member 'userId'"},
        {"{\"userId\": \"\"}", "member 'userId' must not be empty"},
        {"{\"userId\": 12}", "member 'userId' must be a string"},
        {"{\"userId\": \"p-3\", \"name\": false}", "member 'name' must be a string"},
        {"{\"userId\": \"" + std::string(129, 'u') + "\"}", "member 'userId' is too long"},
        {"{\"userId\": \"p-3\", \"lang\": \"" + std::string(17, 'l') + "\"}", "member 'lang' is too long"},
        {"{\"userId\": \"\xff\xfe\"}", "malformed JSON"},
    };
    // The table covers the checks in turn: empty text, broken JSON, JSON that is no object, then
    // the members. A null counts as missing while an empty text has its own reason. The last case
    // is complete JSON in form, but its bytes are not valid UTF-8, so it is refused as malformed.
    for (const auto& c : cases)
    {
        auto result = Post("/v0/players", c.Body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << c.Body;
        // The reason is compared in full, so rewording a server message means changing this table
        // too.
        EXPECT_EQ(Body(result).value("error", ""), c.Reason) << c.Body;
    }
    // Nothing half-written: the player does not exist.
    EXPECT_EQ(Get("/v0/players/p-3")->status, 404);
}

TEST_F(PlayersTest, IdsWithReservedCharactersTravelPercentEncoded)
{
    // The id holds a space, "&" and "?". They travel as %20, %26 and %3F, since a bare "?" would
    // end the path and start the query. The answer must hold the decoded id.
    CreatePlayer("a b&c?d");
    auto result = Get("/v0/players/a%20b%26c%3Fd");
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(Body(result)["userId"], "a b&c?d");
}

TEST_F(PlayersTest, DataSurvivesARestartOnTheSameDatabase)
{
    CreatePlayer("keeper", "Kept");
    ASSERT_EQ(PostScore("keeper", 42), 201);
    // Starts the server again with the default options, so the name and the score can only come
    // from what was stored.
    StartServer(DefaultOptions());
    auto player = Body(Get("/v0/players/keeper"));
    EXPECT_EQ(player["name"], "Kept");
    EXPECT_EQ(player["score"], 42);
}

TEST_F(PlayersTest, DeviceIdsAndPushTokensAreKeptButNeverAnswered)
{
    Engine::OrderedJson body = {
        {"userId", "p-9"}, {"lang", "fr"},   {"country", "FR"}, {"name", "Nia"},
        {"idfa", "fa-9"},  {"idfv", "fv-9"}, {"gaid", "ad-9"},  {"registrationToken", "push-9"}};
    auto created = Post("/v0/players", body);
    ASSERT_EQ(created->status, 201);
    CreatePlayer("someone-else");
    // Both the answer to the creation and a later read are checked, since either could give the
    // values away.
    for (const auto& answer : {Body(created), Body(Get("/v0/players/p-9"))})
    {
        // The game reads these members as texts, so they stay in the record, empty.
        for (const char* key : {"idfa", "idfv", "gaid", "registrationToken"})
        {
            EXPECT_EQ(answer[key], "") << key;
        }
        EXPECT_EQ(answer["name"], "Nia");
    }
    // The server is stopped before the test opens its database directly.
    m_server->Stop();
    // The SQL operator || joins the four columns into one text, "fa-9" + "fv-9" + "ad-9" +
    // "push-9", so one comparison covers them all. A NULL in any column would make the whole
    // result NULL and fail.
    EXPECT_EQ(
        QueryColumn("SELECT idfa || idfv || gaid || registration_token FROM players WHERE user_id = 'p-9'"),
        (std::vector<std::string>{"fa-9fv-9ad-9push-9"}));
}
