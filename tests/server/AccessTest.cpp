/*
 * Tests the server's front door over HTTP: the bearer token, unknown routes, the request log, the
 * start-up settings and the limit on body size. Most tests talk to the server that the fixture has
 * running; one restarts it with its secrets in the environment, and another launches the binary
 * directly to see it refuse bad settings. The token check comes before routing and body
 * validation, which is why a single table of routes can expect the same 401 throughout.
 */
#include "ServerFixture.hpp"

namespace
{
struct Endpoint
{
    const char* Method;
    const char* Path;
};

// Every route of the protocol; none may answer without the right token.
const Endpoint CT_ENDPOINTS[] = {
    {"GET", "/v0/levels/rank/1?version=1"},
    {"POST", "/v0/players"},
    {"GET", "/v0/players/u1"},
    {"POST", "/v0/scores"},
    {"GET", "/v0/scores/World/monthly/player/u1"},
    {"GET", "/v0/scores/FR/monthly/player/u1"},
    {"GET", "/v0/scores/monthly/teams/t1"},
    {"POST", "/v0/teams"},
    {"GET", "/v0/teams/t1"},
    {"GET", "/v0/teams/list/10"},
    {"GET", "/v0/teams/search?name=a"},
    {"POST", "/v0/teams/join"},
    {"POST", "/v0/teams/leave"},
    {"POST", "/v0/teams/transfer"},
    {"POST", "/v0/teams/lifes/request"},
    {"POST", "/v0/teams/lifes/send"},
    {"POST", "/v0/teams/lifes/retrieve"},
    {"POST", "/v0/statistics/level"},
    {"POST", "/v0/feedbacks/level"},
    {"GET", "/v0/analytics/status"},
    {"POST", "/v0/analytics/events"},
    {"POST", "/v0/crashes"},
    {"GET", "/v0/config"},
    {"GET", "/v0/no/such/route"},
};
} // namespace

// Adds nothing to the fixture; the class gives these tests a suite name of their own.
class AccessTest : public ServerFixture
{
};

// Sends 24 routes with 5 bad tokens each, 120 requests. Even the route that does not exist must
// answer 401, so a caller without the token cannot learn which routes there are.
TEST_F(AccessTest, EveryEndpointRefusesAMissingEmptyOrWrongToken)
{
    // The last two are near misses, one character too long and one too short, so a comparison of
    // just the beginning or the end of the token would be caught.
    const std::optional<std::string> badTokens[] = {std::nullopt, std::string(), std::string("wrong"),
                                                    std::string(CT_TOKEN) + "x",
                                                    std::string(CT_TOKEN).substr(1)};
    for (const auto& endpoint : CT_ENDPOINTS)
    {
        for (const auto& token : badTokens)
        {
            // The method is wrapped in std::string because comparing two char pointers would
            // compare addresses. Most POST routes need more than this body, so a 401 also shows
            // that the token is checked before the members.
            auto result = std::string(endpoint.Method) == "GET"
                              ? Get(endpoint.Path, token)
                              : Post(endpoint.Path, "{\"userId\":\"u1\"}", token);
            ASSERT_TRUE(result) << endpoint.Path;
            EXPECT_EQ(result->status, 401)
                << endpoint.Method << " " << endpoint.Path << " token " << token.value_or("<none>");
            EXPECT_EQ(Body(result).value("error", ""), "missing or wrong access token");
        }
    }
}

// The headers are built by hand to vary the scheme. Its letter case is free, but "Basic" with the
// right token still gets 401.
TEST_F(AccessTest, TheRightTokenPassesWhateverTheSchemeCase)
{
    for (const char* scheme : {"Bearer ", "bearer ", "BEARER "})
    {
        httplib::Headers headers = {{"Authorization", std::string(scheme) + CT_TOKEN}};
        auto result = m_client->Get("/v0/levels/rank/1?version=1", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << scheme;
    }
    httplib::Headers basic = {{"Authorization", std::string("Basic ") + CT_TOKEN}};
    EXPECT_EQ(m_client->Get("/v0/levels/rank/1?version=1", basic)->status, 401);
}

TEST_F(AccessTest, UnknownRoutesAnswer404WithAReason)
{
    auto result = Get("/v0/no/such/route");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(Body(result).value("error", ""), "no such endpoint");
}

// Each request plants something the log must not repeat: a name, a checksum, a search term and a
// wrong token. The expected lines hold method, path and status, with the query cut off.
TEST_F(AccessTest, LogsOneLinePerRequestWithoutSecretsOrQueries)
{
    CreatePlayer("log-user", "Secret Name");
    ASSERT_EQ(PostScore("log-user", 10), 201);
    Get("/v0/teams/search?name=hidden-term");
    Get("/v0/levels/rank/1?version=1", std::string("a-guessed-token"));
    // A stopped server writes no more, so the text read next is the final log.
    m_server->Stop();
    const std::string log = LogText();
    EXPECT_NE(log.find("POST /v0/players 201"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /v0/scores 201"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /v0/teams/search 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /v0/levels/rank/1 401"), std::string::npos) << log;
    // "checksum" is a member name in the score body; finding it would mean that request bodies are
    // logged.
    for (const char* secret : {CT_TOKEN, CT_KEY, "a-guessed-token", "hidden-term", "Secret Name", "checksum"})
    {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " leaked into the log:\n" << log;
    }
}

// Two secrets are involved: the GET requests prove that the token arrived, and the accepted score
// proves the same for the checksum key.
TEST_F(AccessTest, SecretsCanComeFromTheEnvironment)
{
    auto options = DefaultOptions();
    options.SecretsInEnvironment = true;
    StartServer(options);
    EXPECT_EQ(Get("/v0/levels/rank/1?version=1")->status, 200);
    EXPECT_EQ(Get("/v0/levels/rank/1?version=1", std::string("other"))->status, 401);
    CreatePlayer("env-user");
    EXPECT_EQ(PostScore("env-user", 5), 201);
}

// Each case lacks or spoils one setting, and the server must exit with status 2 and name the
// cause. Thirty-two letters g have a valid key length but are no hex digits, and 70000 lies above
// the highest port, 65535.
TEST_F(AccessTest, RefusesToStartWithoutUsableSettings)
{
    const std::string db = (m_dir / "other.db").string();
    struct Case
    {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--port", "0", "--db", db, "--checksum-key", CT_KEY}, "access token is required"},
        {{"--port", "0", "--db", db, "--token", "t", "--checksum-key", "abc"}, "32, 48 or 64 hex digits"},
        {{"--port", "0", "--db", db, "--token", "t", "--checksum-key", std::string(32, 'g')}, "hex digits"},
        {{"--port", "0", "--token", "t", "--checksum-key", CT_KEY}, "--db is required"},
        {{"--db", db, "--token", "t", "--checksum-key", CT_KEY}, "--port is required"},
        {{"--port", "70000", "--db", db, "--token", "t", "--checksum-key", CT_KEY}, "--port must be"},
        {{"--port", "0", "--db", db, "--token", "t", "--checksum-key", CT_KEY, "--tls-cert", "c.pem"},
         "go together"},
        {{"--port", "0", "--db", db, "--token", "t", "--checksum-key", CT_KEY, "--levels",
          "/nonexistent.json"},
         "cannot be read"},
        {{"--port", "0", "--db", db, "--token", "t", "--checksum-key", CT_KEY, "--frobnicate", "1"},
         "unknown option"},
    };
    for (const auto& c : cases)
    {
        std::string errors;
        EXPECT_EQ(Backend::ServerProcess::RunToExit(TUMBLE_SERVER_BINARY, c.Args, errors), 2) << c.Message;
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
    }
}

TEST_F(AccessTest, OversizedBodiesAreRefusedBeforeParsing)
{
    // The body is well-formed JSON of 204,813 bytes, so the refusal can be due to its size alone.
    const std::string huge = "{\"userId\":\"" + std::string(200 * 1024, 'a') + "\"}";
    auto result = Post("/v0/players", huge);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    EXPECT_EQ(Body(result).value("error", ""), "body too large");
}
