/*
 * Tests the API client against local servers: the real backend, one that never answers, and a
 * canned one that records what it receives. An operation reports through callbacks that run while
 * the API is pumped, so a test starts it with callbacks tied to an Outcome, pumps until that is
 * done, and then checks what arrived. Address, token and checksum key come from scoped settings,
 * which a test replaces for part of its body to provoke a particular failure.
 */
#include "Appendix/API.hpp"

#include "Appendix/APITestServer.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Framework/Tools/Toolkit.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>

namespace
{
using Norva::Features::Localization::Locale;
using SW::Appendix::API;
using SW::Appendix::Leaderboard;
using SW::Appendix::LeaderboardType;
using SW::Appendix::Player;
using SW::Appendix::PlayerResponse;
using SW::Appendix::Team;
using SW::Appendix::TeamAction;
using SW::Models::Game::GameParams;
using SW::Models::Game::Gameplay;
using SW::Models::Game::Level;

// What one operation reported.
struct Outcome
{
    bool Done = false;
    bool Succeeded = false;
    // Stays -1 unless the error callback runs, so a check for code 0 cannot pass on an operation
    // that reported nothing.
    std::int64_t Code = -1;
    std::string Message;

    // The returned callback holds a pointer to this outcome, which therefore has to stay in place
    // until the operation has reported.
    API::SuccessCallback Success()
    {
        return [this] { Done = Succeeded = true; };
    }
    // `out` is captured by reference as well and is filled only on success; after an error it
    // keeps what it held before, so a test checks the outcome before reading it.
    template <typename T> API::ResultCallback<T> Result(std::optional<T>& out)
    {
        return [this, &out](const T& value)
        {
            out = value;
            Done = Succeeded = true;
        };
    }
    // Leaves Succeeded false, so Done without Succeeded means that an error was reported.
    API::ErrorCallback Error()
    {
        return [this](std::int64_t code, const std::string& message)
        {
            Done = true;
            Code = code;
            Message = message;
        };
    }
};

class APITest : public ::testing::Test
{
protected:
    void SetUp() override { TumbleTest::BackendServers::Get(); }

    // Callbacks run from Pump, so waiting means pumping again and again until the outcome is done
    // or the seconds are over.
    bool Wait(const Outcome& o, double seconds = 10.0)
    {
        return TumbleTest::PumpUntil([&] { m_api.Pump(); }, [&] { return o.Done; }, seconds);
    }
    // Runs one operation to its end and answers its outcome.
    template <typename F> Outcome Run(F&& start)
    {
        Outcome o;
        start(o);
        // An ASSERT would not compile in a function that returns a value. After a timeout the test
        // fails here but goes on with an outcome whose Code is still -1.
        EXPECT_TRUE(Wait(o)) << "no answer";
        return o;
    }

    // The order of these members matters: store and settings are in place before m_api is built,
    // and they are destroyed after it, since members go in reverse order.
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedSettings m_settings{TumbleTest::BackendServers::HttpSettings()};
    API m_api;
    Locale m_locale{"fr", "FR"};
};

// Parameters of a main game level in which only the rank varies between tests.
GameParams Params(std::int32_t rank)
{
    return GameParams(Gameplay::Main, Locale(), rank, true, std::nullopt);
}

TEST_F(APITest, GetLevelTurnsTheServersRecordIntoALevel)
{
    std::optional<Level> level;
    // Fallback is off, so a success can only come from the server's record.
    auto o = Run([&](Outcome& o) { m_api.GetLevel(Params(3), false, o.Result(level), o.Error()); });
    ASSERT_TRUE(o.Succeeded) << o.Code << " " << o.Message;
    EXPECT_EQ(level->Rank, 3);
    EXPECT_FALSE(level->ID.empty());
    // A fallback level would have a non-empty ID too, so the ID is also compared with the fallback
    // one.
    EXPECT_NE(level->ID, Level::CT_FALLBACK_ID);
    EXPECT_FALSE(level->IsFallback);
    EXPECT_FALSE(level->Params.Tuples.empty());
}

// A rank beyond the last level is an answer of its own and not a failure to cover up: even with
// fallback allowed, the caller gets 204 and an empty message instead of a substitute level.
TEST_F(APITest, GetLevelPastTheLastRankReports204EvenWithFallback)
{
    for (bool useFallback : {false, true})
    {
        std::optional<Level> level;
        auto o =
            Run([&](Outcome& o) { m_api.GetLevel(Params(100000), useFallback, o.Result(level), o.Error()); });
        EXPECT_FALSE(o.Succeeded);
        EXPECT_EQ(o.Code, 204);
        EXPECT_EQ(o.Message, "");
    }
}

// One long scenario, because later operations need the records of earlier ones: players exist
// before scores and teams, a team before anyone joins it, and a life is requested before it is
// sent and retrieved.
TEST_F(APITest, EveryOperationReachesTheServer)
{
    const std::string me = Player::GetUserID();
    const std::string other = "0d7c2d9e-1111-4c3b-9a55-000000000002";
    // Wraps an outcome so that a failed expectation prints the code and the message along with it.
    auto ok = [](const Outcome& o)
    { return ::testing::AssertionResult(o.Succeeded) << o.Code << " " << o.Message; };

    EXPECT_TRUE(
        ok(Run([&](Outcome& o)
               { m_api.Players_CreateOrUpdate(m_locale, me, "Zoé", "push-1", o.Success(), o.Error()); })));
    EXPECT_TRUE(ok(Run(
        [&](Outcome& o)
        { m_api.Players_CreateOrUpdate(m_locale, other, "Mate", std::nullopt, o.Success(), o.Error()); })));

    std::optional<PlayerResponse> player;
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Players_Get(me, o.Result(player), o.Error()); })));
    // The following lines dereference the result, so the test has to stop here if there is none.
    ASSERT_TRUE(player);
    EXPECT_EQ(player->userId, me);
    EXPECT_EQ(player->name, "Zoé");
    EXPECT_EQ(player->lang, "fr");
    EXPECT_EQ(player->country, "FR");
    // The push token is stored but never handed back to any client.
    EXPECT_EQ(player->registrationToken, "");

    // 42 is the score and 7 the level; the boards below are checked for the 42.
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.PostScore(m_locale, me, 42, 7, o.Success(), o.Error()); })));

    std::optional<Leaderboard> world;
    EXPECT_TRUE(ok(Run(
        [&](Outcome& o)
        { m_api.GetLeaderboard(m_locale, LeaderboardType::World_Monthly, o.Result(world), o.Error()); })));
    ASSERT_TRUE(world);
    ASSERT_TRUE(world->PlayerScore);
    EXPECT_EQ(*world->PlayerScore, 42);
    // Found by player ID and not by position, since other players may have rows on the same board.
    const auto mine =
        std::find_if(world->Rows.begin(), world->Rows.end(), [&](const auto& r) { return r.PlayerID == me; });
    ASSERT_NE(mine, world->Rows.end());
    EXPECT_EQ(mine->Score, 42);

    std::optional<Leaderboard> local;
    EXPECT_TRUE(ok(Run(
        [&](Outcome& o)
        { m_api.GetLeaderboard(m_locale, LeaderboardType::Local_Monthly, o.Result(local), o.Error()); })));

    // Teams: the name carries characters that must be encoded in the search query.
    const std::string name = "Rock & Roll " + me.substr(0, 8);
    EXPECT_TRUE(
        ok(Run([&](Outcome& o)
               { m_api.Teams_Create(name, me, "we tumble", std::nullopt, "a1", o.Success(), o.Error()); })));
    std::optional<std::vector<Team>> found;
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Teams_Search(name, o.Result(found), o.Error()); })));
    ASSERT_TRUE(found);
    // The name ends in part of the player's ID, so just one team should match. If the "&" went out
    // unencoded, the query would end after "Rock " and the search would be for another name.
    ASSERT_EQ(found->size(), 1u);
    const Team team = found->front();
    EXPECT_EQ(team.Name, name);
    // The team was created without a minimum level, which ends up as 1.
    EXPECT_EQ(team.MinimumLevel, 1);
    EXPECT_EQ(team.OwnerID, me);

    std::optional<std::vector<Team>> listed;
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Teams_List(50, o.Result(listed), o.Error()); })));
    ASSERT_TRUE(listed);
    // The list may hold other teams as well, so only the presence of this one is checked.
    EXPECT_TRUE(std::any_of(listed->begin(), listed->end(), [&](const Team& t) { return t.ID == team.ID; }));

    // The second player joins, as the first already owns the team.
    EXPECT_TRUE(ok(Run([&](Outcome& o)
                       { m_api.Teams_Action(TeamAction::Join, other, team.ID, o.Success(), o.Error()); })));
    std::optional<Team> fetched;
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Teams_Get(team.ID, o.Result(fetched), o.Error()); })));
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(std::any_of(fetched->Players.begin(), fetched->Players.end(),
                            [&](const auto& p) { return p.UserID == other; }));

    // The three calls form one exchange: the second player asks the team for a life, the first
    // sends it, and the second collects it.
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Lifes_Request(other, team.ID, o.Success(), o.Error()); })));
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Lifes_Send(me, other, team.ID, o.Success(), o.Error()); })));
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Lifes_Retrieve(other, team.ID, o.Success(), o.Error()); })));

    // GetLeaderboard has no parameter for the team, so the team is set on Player before the team
    // board is asked for.
    Player::JoinTeam(team.ID, team.Name);
    std::optional<Leaderboard> teams;
    EXPECT_TRUE(ok(Run(
        [&](Outcome& o)
        { m_api.GetLeaderboard(m_locale, LeaderboardType::Teams_Monthly, o.Result(teams), o.Error()); })));

    const std::string second = "Second " + me.substr(0, 8);
    // Made from the player's own ID, so that the leader of the second team changes with the
    // player.
    const std::string third = "0d7c2d9e-1111-4c3b-9a55-" + me.substr(0, 12);
    EXPECT_TRUE(ok(Run(
        [&](Outcome& o)
        { m_api.Players_CreateOrUpdate(m_locale, third, "Lead", std::nullopt, o.Success(), o.Error()); })));
    EXPECT_TRUE(
        ok(Run([&](Outcome& o) { m_api.Teams_Create(second, third, "", 5, "", o.Success(), o.Error()); })));
    std::optional<std::vector<Team>> secondFound;
    EXPECT_TRUE(ok(Run([&](Outcome& o) { m_api.Teams_Search(second, o.Result(secondFound), o.Error()); })));
    ASSERT_TRUE(secondFound && secondFound->size() == 1u);
    // This team gave a minimum level of 5, which must come back unchanged and not as the default
    // of 1.
    EXPECT_EQ(secondFound->front().MinimumLevel, 5);
    EXPECT_TRUE(ok(Run([&](Outcome& o)
                       { m_api.Teams_Action(TeamAction::Leave, other, team.ID, o.Success(), o.Error()); })));

    std::optional<Level> level;
    // An ASSERT, because the game result below dereferences the level.
    ASSERT_TRUE(ok(Run([&](Outcome& o) { m_api.GetLevel(Params(1), true, o.Result(level), o.Error()); })));
    SW::Models::Game::GameResult result{
        Params(1), *level, {}, SW::Models::Game::GameplayStopReason::LevelSuccess, {}, {}};
    EXPECT_TRUE(
        ok(Run([&](Outcome& o) { m_api.Analytics_TrackEvent_EndLevel(result, o.Success(), o.Error()); })));
    EXPECT_TRUE(ok(Run([&](Outcome& o)
                       { m_api.Analytics_TrackFeedback_Level(level->ID, true, o.Success(), o.Error()); })));
    // Each Run above waited for its answer, so nothing may be left in the queue.
    EXPECT_EQ(m_api.PendingRequests(), 0u);
}

// Covers the path on which Player itself creates its remote record through the installed call,
// with no callback for the test to wait on.
TEST_F(APITest, PlayerCreatesItsRecordThroughTheInstalledBackend)
{
    API::InstallPlayerBackend();
    Player::SetUsername("Installed", false);
    Player::CreateRemoteUserIfNeeded();
    // The installed backend works through the shared API instance and not through m_api, so that
    // one is pumped. The stored "created" flag takes the place of an Outcome as the sign that the
    // answer came.
    ASSERT_TRUE(
        TumbleTest::PumpUntil([] { API::Instance().Pump(); },
                              [] { return Keel::Storage::PrefStorage::GetBool(Player::PF_USER_CREATED); }));
    std::optional<PlayerResponse> record;
    // Read back through the fixture's own API, which shows that the record reached the server and
    // not just the local preferences.
    auto o = Run([&](Outcome& o) { m_api.Players_Get(Player::GetUserID(), o.Result(record), o.Error()); });
    ASSERT_TRUE(o.Succeeded) << o.Code << " " << o.Message;
    EXPECT_EQ(record->name, "Installed");
    // The call is held statically, so without this it would still be installed for the tests that
    // run afterwards.
    Player::SetRemoteUserCall(nullptr);
}

// Builds two teams with leaders of their own, puts the player into the first and transfers it,
// then checks both teams, so that a copy or a plain removal would not pass.
TEST_F(APITest, TransferMovesAPlayerBetweenTeams)
{
    const std::string me = Player::GetUserID();
    auto o1 =
        Run([&](Outcome& o)
            { m_api.Players_CreateOrUpdate(m_locale, me, "Mover", std::nullopt, o.Success(), o.Error()); });
    ASSERT_TRUE(o1.Succeeded);
    std::vector<std::string> ids;
    // After the loop ids[0] is the "From" team and ids[1] the "To" team.
    for (const std::string suffix : {"From", "To"})
    {
        const std::string name = suffix + " " + me.substr(0, 8);
        // A separate leader for each team leaves the player an ordinary member, free to be moved.
        const std::string leader = suffix + "-" + me;
        // The leader's record has to exist before the team that names it.
        ASSERT_TRUE(Run(
                        [&](Outcome& o) {
                            m_api.Players_CreateOrUpdate(m_locale, leader, suffix, std::nullopt, o.Success(),
                                                         o.Error());
                        })
                        .Succeeded);
        ASSERT_TRUE(Run([&](Outcome& o)
                        { m_api.Teams_Create(name, leader, "", std::nullopt, "", o.Success(), o.Error()); })
                        .Succeeded);
        std::optional<std::vector<Team>> found;
        Run([&](Outcome& o) { m_api.Teams_Search(name, o.Result(found), o.Error()); });
        ASSERT_TRUE(found && found->size() == 1u);
        ids.push_back(found->front().ID);
    }
    // The player must belong to the first team, or the transfer would have nothing to move.
    ASSERT_TRUE(
        Run([&](Outcome& o) { m_api.Teams_Action(TeamAction::Join, me, ids[0], o.Success(), o.Error()); })
            .Succeeded);
    auto moved = Run([&](Outcome& o) { m_api.Teams_Transfer(me, ids[0], ids[1], o.Success(), o.Error()); });
    EXPECT_TRUE(moved.Succeeded) << moved.Code << " " << moved.Message;
    std::optional<Team> target;
    Run([&](Outcome& o) { m_api.Teams_Get(ids[1], o.Result(target), o.Error()); });
    ASSERT_TRUE(target);
    EXPECT_TRUE(std::any_of(target->Players.begin(), target->Players.end(),
                            [&](const auto& p) { return p.UserID == me; }));
    std::optional<Team> source;
    Run([&](Outcome& o) { m_api.Teams_Get(ids[0], o.Result(source), o.Error()); });
    ASSERT_TRUE(source);
    // Absence from the old team completes the move; presence in the new one alone would also fit a
    // second membership.
    EXPECT_TRUE(std::none_of(source->Players.begin(), source->Players.end(),
                             [&](const auto& p) { return p.UserID == me; }));
}

TEST_F(APITest, TheServersRefusalsArriveAsErrors)
{
    // 400: a team without a name; the body of the refusal is not read.
    auto blank =
        Run([&](Outcome& o) { m_api.Teams_Create("", "x", "", std::nullopt, "", o.Success(), o.Error()); });
    EXPECT_EQ(blank.Code, 400);
    // The message names the status, here "400", and that is all this test relies on.
    EXPECT_NE(blank.Message.find("400"), std::string::npos) << blank.Message;

    // 401: a wrong token, and no token at all (a GET then sends no Authorization header).
    for (const std::vector<std::string>& pieces :
         {std::vector<std::string>{"wrong"}, std::vector<std::string>{}})
    {
        // Starts from the working settings and changes only the token, so the token alone explains
        // the refusal.
        auto settings = TumbleTest::BackendServers::HttpSettings();
        settings.ApiTokenPieces = pieces;
        Engine::ScopedSettings scoped(settings);
        std::optional<Level> level;
        // Fallback is allowed here, yet a refusal is still reported as 401 and not replaced by a
        // local level.
        auto get = Run([&](Outcome& o) { m_api.GetLevel(Params(1), true, o.Result(level), o.Error()); });
        EXPECT_EQ(get.Code, 401);
        EXPECT_NE(get.Message.find("401"), std::string::npos) << get.Message;
        auto post = Run([&](Outcome& o)
                        { m_api.Analytics_TrackFeedback_Level("l1", false, o.Success(), o.Error()); });
        EXPECT_EQ(post.Code, 401);
    }
}

// A request that gets no HTTP answer at all reports code 0, which no HTTP status uses; the message
// tells the causes apart.
TEST_F(APITest, UnreachableAndSilentServersGiveCodeZero)
{
    TumbleTest::SilentServer silent;
    struct Case
    {
        std::string Name;
        std::string Url;
        // When empty, the client's own default timeout applies.
        std::optional<double> Timeout;
        std::string MessageContains;
    };
    // "onnect" leaves out the first letter so that both "Connection" and "connect" match. The
    // empty address is the offline case.
    const std::vector<Case> cases = {
        {"closed port", "http://127.0.0.1:" + std::to_string(TumbleTest::ClosedPort()), std::nullopt,
         "onnect"},
        {"never answers", "http://127.0.0.1:" + std::to_string(silent.Port()), 0.3, "timed out"},
        {"offline", "", std::nullopt, std::string(API::CT_OFFLINE)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto settings = TumbleTest::BackendServers::HttpSettings();
        settings.ApiUrl = c.Url;
        settings.HttpTimeoutSeconds = c.Timeout;
        Engine::ScopedSettings scoped(settings);
        const auto start = std::chrono::steady_clock::now();
        std::optional<Level> level;
        auto o = Run([&](Outcome& o) { m_api.GetLevel(Params(1), true, o.Result(level), o.Error()); });
        EXPECT_FALSE(o.Succeeded);
        EXPECT_EQ(o.Code, 0);
        EXPECT_NE(o.Message.find(c.MessageContains), std::string::npos) << o.Message;
        // Run would wait up to 10 seconds, so this tighter bound is what shows that the silent
        // server was given up after its 0.3 second timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The same settings are tried with a POST, since GET and POST should fail alike.
        auto post = Run([&](Outcome& o) { m_api.PostScore(m_locale, "u", 1, 1, o.Success(), o.Error()); });
        EXPECT_EQ(post.Code, 0);
    }
}

// A callback must not run inside the call that registers it, even when the answer is known at
// once; callers can finish their own setup first.
TEST_F(APITest, OfflineAnswersArriveOnTheNextPumpNotDuringTheCall)
{
    // Default settings replace the fixture's, which makes the API offline.
    Engine::ScopedSettings offline{Engine::Settings()};
    Outcome o;
    std::optional<Level> level;
    m_api.GetLevel(Params(1), true, o.Result(level), o.Error());
    EXPECT_FALSE(o.Done);
    // The offline answer waits in the queue like a real request until the next Pump delivers it.
    EXPECT_EQ(m_api.PendingRequests(), 1u);
    // A single Pump is enough, with no server or waiting involved.
    m_api.Pump();
    EXPECT_TRUE(o.Done);
    EXPECT_EQ(o.Code, 0);
}

// Asks the same HTTPS server twice, with and without the CA file in the settings, so that the file
// is what decides between a level and a failure.
TEST_F(APITest, HttpsWithThePrivateCaSetting)
{
    Engine::ScopedSettings tls(TumbleTest::BackendServers::HttpsSettings());
    std::optional<Level> level;
    auto o = Run([&](Outcome& o) { m_api.GetLevel(Params(2), false, o.Result(level), o.Error()); });
    EXPECT_TRUE(o.Succeeded) << o.Code << " " << o.Message;

    auto untrusted = TumbleTest::BackendServers::HttpsSettings();
    // Without the CA file the server's certificate cannot be verified. The connection fails before
    // any HTTP status exists, hence code 0 below.
    untrusted.CaFile.clear();
    Engine::ScopedSettings scoped(untrusted);
    auto refused = Run([&](Outcome& o) { m_api.GetLevel(Params(2), false, o.Result(level), o.Error()); });
    EXPECT_EQ(refused.Code, 0);
    EXPECT_FALSE(refused.Message.empty());
}

// A score carries a checksum, so without a key the body cannot be built. The failure still arrives
// through the callback during a pump and not as an exception from the call.
TEST_F(APITest, ChecksumWithoutAKeyFailsBeforeSending)
{
    auto settings = TumbleTest::BackendServers::HttpSettings();
    settings.ChecksumKeyPieces.clear();
    Engine::ScopedSettings scoped(settings);
    Outcome o;
    m_api.PostScore(m_locale, "u", 10, 1, o.Success(), o.Error());
    ASSERT_TRUE(Wait(o));
    // This 500 is made by the client itself; no server was asked.
    EXPECT_EQ(o.Code, 500);
    // No URI for a failure before sending: the separator line follows at once.
    EXPECT_EQ(o.Message.rfind("Exception: \n--\n", 0), 0u) << o.Message;
    EXPECT_NE(o.Message.find("Invalid key."), std::string::npos);
}

TEST_F(APITest, ABodyThatCannotBeSerializedIsNotSent)
{
    Outcome o;
    // The byte 0xFF never occurs in valid UTF-8, so the name cannot be written as JSON.
    m_api.Players_CreateOrUpdate(m_locale, "u", std::string("bad \xff name"), std::nullopt, o.Success(),
                                 o.Error());
    ASSERT_TRUE(Wait(o));
    EXPECT_EQ(o.Code, 500);
    // Searching backwards from position 0 can only match at the very start, so this checks what
    // the message begins with.
    EXPECT_EQ(o.Message.rfind("Exception: \n--\n", 0), 0u) << o.Message;
}

// The layout is the URI, a separator, the exception's text, another separator and an empty trace.
// Without a URI its place stays empty but the rest keeps its shape.
TEST(APIErrorMessageTest, HasTheUriTheMessageAndAnEmptyTrace)
{
    EXPECT_EQ(API::GetErrorMessage(std::string("http://h/v0/x"), std::runtime_error("boom")),
              "Exception: http://h/v0/x\n--\nboom\n--\n");
    EXPECT_EQ(API::GetErrorMessage(std::nullopt, std::runtime_error("boom")), "Exception: \n--\nboom\n--\n");
}

TEST(APIEscapeTest, PercentEncodesEverythingButUnreservedCharacters)
{
    // A blank becomes %20 and not "+", and "&" becomes %26, so the text stays one query value.
    EXPECT_EQ(API::EscapeDataString("Rock & Roll"), "Rock%20%26%20Roll");
    EXPECT_EQ(API::EscapeDataString("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(API::EscapeDataString("x/y?z=1#"), "x%2Fy%3Fz%3D1%23");
    // Escaping works on UTF-8 bytes: the two bytes of "é" give %C3%A9. A literal "+" or "%" is
    // escaped too, so that decoding returns the same text.
    EXPECT_EQ(API::EscapeDataString("caf\xc3\xa9+%"), "caf%C3%A9%2B%25");
    // Scheme, host, port and query are dropped, so a searched name does not end up in the log.
    EXPECT_EQ(API::PathForLog("https://h:1/v0/teams/search?name=secret"), "/v0/teams/search");
}

// Sends a score with a token the server refuses, so the lines logged for the request and for its
// failure are both searched for the token and the checksum key.
TEST_F(APITest, LogLinesNameThePathButNoSecret)
{
    Engine::Log::Capture capture;
    // Lowered to Debug so that the detailed lines are captured as well; the level is global and is
    // set to Info again after the call.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Debug);
    auto settings = TumbleTest::BackendServers::HttpSettings();
    settings.ApiTokenPieces = {"wrong-token-value"};
    Engine::ScopedSettings scoped(settings);
    Run([&](Outcome& o) { m_api.PostScore(m_locale, "u", 10, 1, o.Success(), o.Error()); });
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
    // Shows that something was logged at all; with no entries the loop below would pass without
    // checking anything.
    EXPECT_TRUE(capture.Contains("[API] POST /v0/scores"));
    for (const auto& e : capture.Entries())
    {
        EXPECT_EQ(e.Message.find("wrong-token-value"), std::string::npos) << e.Message;
        EXPECT_EQ(e.Message.find(TumbleTest::CT_CHECKSUM_KEY), std::string::npos) << e.Message;
    }
}

// A local server that answers with canned bodies and records what it was sent: for the exact bytes
// on the wire and for answers the real backend never gives.
class CannedServer
{
public:
    CannedServer()
    {
        m_server.set_tcp_nodelay(true);
        // Each connection is closed after one request, so no idle connection is kept between
        // operations.
        m_server.set_keep_alive_max_count(1);
        auto handler = [this](const httplib::Request& req, httplib::Response& res)
        {
            // The handler runs on the server's threads while the test sets answers and reads
            // requests, so the shared members are touched under the lock.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(req);
            res.status = m_status;
            res.set_content(m_body, "application/json");
        };
        // The pattern matches any path, so the canned answer does not depend on what is asked.
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        // The port is bound before the thread starts, so it is already known when the thread
        // begins to listen.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the server really runs; otherwise a very short test could call stop before
        // listening had begun.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CannedServer()
    {
        // Stopping makes the listening call return; joining first would wait forever.
        m_server.stop();
        m_thread.join();
    }
    // The answer stays in force for all later requests until it is replaced.
    void Answer(int status, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    // Returns a copy made under the lock. At least one request must have arrived, as back() on an
    // empty vector is undefined, so tests call this after Run.
    httplib::Request Last()
    {
        std::lock_guard lock(m_mutex);
        return m_requests.back();
    }
    // The default token comes in five pieces, one of them empty, which joined in order give
    // "abcdef".
    Engine::Settings Settings(std::vector<std::string> token = {"ab", "cd", "", "e", "f"}) const
    {
        Engine::Settings s;
        // The address ends in a slash, while the tests expect paths beginning "/v0", so the client
        // must not double it.
        s.ApiUrl = "http://127.0.0.1:" + std::to_string(m_port) + "/";
        s.ApiTokenPieces = std::move(token);
        s.ChecksumKeyPieces = {TumbleTest::CT_CHECKSUM_KEY};
        return s;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    // Guards the recorded requests and the status and body of the answer.
    std::mutex m_mutex;
    std::vector<httplib::Request> m_requests;
    int m_status = 200;
    std::string m_body = "{}";
};

class APIWireTest : public APITest
{
protected:
    // Skips the base fixture's step, since these tests talk only to the canned server.
    void SetUp() override {}
    CannedServer m_canned;
};

TEST_F(APIWireTest, HeadersFollowTheTokenRules)
{
    struct Case
    {
        std::vector<std::string> Token;
        bool Post;
        // Empty means that the header must be absent, not that it is blank.
        std::optional<std::string> Authorization;
    };
    const std::vector<Case> cases = {
        {{"ab", "cd", "", "e", "f"}, false, "Bearer abcdef"},
        {{"ab", "cd", "", "e", "f"}, true, "Bearer abcdef"},
        {{}, false, std::nullopt},
        // The POST still says "Bearer " with nothing after the blank (the server sees it trimmed).
        {{}, true, "Bearer"},
    };
    for (const auto& c : cases)
    {
        Engine::ScopedSettings scoped(m_canned.Settings(c.Token));
        if (c.Post)
            Run([&](Outcome& o) { m_api.Lifes_Request("u", "t", o.Success(), o.Error()); });
        else
            Run(
                [&](Outcome& o)
                {
                    // Only the request is of interest, so the callback ignores the team. It still
                    // has to set Done, or Run would wait for its full time.
                    m_api.Teams_Get(
                        "t", [&](const Team&) { o.Done = true; }, o.Error());
                });
        const auto req = m_canned.Last();
        EXPECT_EQ(req.get_header_value("Content-Type"), "application/json");
        if (c.Authorization)
        {
            // get_header_value gives an empty text for an absent header too, so presence is
            // checked separately.
            ASSERT_TRUE(req.has_header("Authorization"));
            EXPECT_EQ(req.get_header_value("Authorization"), *c.Authorization);
        }
        else
        {
            EXPECT_FALSE(req.has_header("Authorization"));
        }
    }
}

TEST_F(APIWireTest, PathsAndQueriesAreEncoded)
{
    Engine::ScopedSettings scoped(m_canned.Settings());
    // This body also answers the calls further down. Whether they can read it does not matter
    // there: success and error both set Done, and only the requests are checked.
    m_canned.Answer(200, R"({"count":0,"rows":[]})");
    Run(
        [&](Outcome& o)
        {
            m_api.Teams_Search(
                "Rock & Roll=1", [&](const std::vector<Team>&) { o.Done = true; }, o.Error());
        });
    auto req = m_canned.Last();
    EXPECT_EQ(req.path, "/v0/teams/search");
    // Exactly one parameter shows that neither "&" nor "=" inside the name split the query.
    EXPECT_EQ(req.params.size(), 1u);
    EXPECT_EQ(req.get_param_value("name"), "Rock & Roll=1");

    Run(
        [&](Outcome& o)
        {
            m_api.Players_Get(
                "a/b c", [&](const PlayerResponse&) { o.Done = true; }, o.Error());
        });
    // The target is the raw request line, so it shows the escapes themselves. An unescaped slash
    // would have turned the ID into two path segments.
    EXPECT_EQ(m_canned.Last().target, "/v0/players/a%2Fb%20c");

    Run(
        [&](Outcome& o)
        {
            m_api.GetLeaderboard(
                Locale("pt", "BR"), LeaderboardType::Local_Monthly,
                [&](const Leaderboard&) { o.Done = true; }, o.Error());
        });
    // The country of the locale is used and not its language: "pt", "BR" asks for BR. The player's
    // ID is taken from Player.
    EXPECT_EQ(m_canned.Last().target, "/v0/scores/BR/monthly/player/" + Player::GetUserID());
    Run(
        [&](Outcome& o)
        {
            m_api.GetLevel(
                Params(12), false, [&](const Level&) { o.Done = true; }, o.Error());
        });
    EXPECT_EQ(m_canned.Last().target, "/v0/levels/rank/12?version=" + Player::GetContentVersion());
}

// Compares whole bodies as text, which fixes the order of the members as well as their values;
// values that were not given go out as empty texts instead of being left out.
TEST_F(APIWireTest, BodiesAreWrittenFieldByFieldInOrder)
{
    Engine::ScopedSettings scoped(m_canned.Settings());
    // The checksum depends on the time, so a fixed clock makes it repeatable.
    Engine::ScopedClock clock(1700000000.0);

    Run([&](Outcome& o)
        { m_api.Players_CreateOrUpdate(m_locale, "u1", "Zoé", std::nullopt, o.Success(), o.Error()); });
    EXPECT_EQ(
        m_canned.Last().body,
        R"({"userId":"u1","lang":"fr","country":"FR","name":"Zoé","idfa":"","idfv":"","gaid":"","registrationToken":""})");

    Run([&](Outcome& o) { m_api.PostScore(m_locale, "u1", 99, 4, o.Success(), o.Error()); });
    // The checksum is the time in whole seconds, as text, encrypted with the key. ECB uses no
    // initialization vector, so the test can compute the same result on its own.
    const std::string checksum = SW::Tools::Toolkit::Encrypt(
        "1700000000", TumbleTest::CT_CHECKSUM_KEY, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7);
    EXPECT_EQ(m_canned.Last().body,
              R"({"userId":"u1","country":"FR","score":99,"level":4,"checksum":")" + checksum + "\"}");

    Run([&](Outcome& o) { m_api.Teams_Create("T", "u1", "", std::nullopt, "", o.Success(), o.Error()); });
    // The minimum level of 1 is already in the body, so the default is filled in by the client and
    // not by the server.
    EXPECT_EQ(m_canned.Last().body,
              R"({"name":"T","leaderId":"u1","description":"","minimumLevel":1,"avatar":""})");

    Run([&](Outcome& o) { m_api.Teams_Transfer("u1", "a", "b", o.Success(), o.Error()); });
    EXPECT_EQ(m_canned.Last().body, R"({"userId":"u1","oldTeamId":"a","newTeamId":"b"})");
    EXPECT_EQ(m_canned.Last().path, "/v0/teams/transfer");

    Run([&](Outcome& o) { m_api.Lifes_Send("s", "r", "t", o.Success(), o.Error()); });
    EXPECT_EQ(m_canned.Last().body, R"({"senderId":"s","recipientId":"r","teamId":"t"})");

    // The action goes into the path, "/v0/teams/leave", and the body names only the player and the
    // team.
    Run([&](Outcome& o) { m_api.Teams_Action(TeamAction::Leave, "u1", "t", o.Success(), o.Error()); });
    EXPECT_EQ(m_canned.Last().path, "/v0/teams/leave");
    EXPECT_EQ(m_canned.Last().body, R"({"userId":"u1","teamId":"t"})");

    Run([&](Outcome& o) { m_api.Analytics_TrackFeedback_Level("lvl-9", false, o.Success(), o.Error()); });
    EXPECT_EQ(m_canned.Last().body,
              R"({"levelId":"lvl-9","userId":")" + Player::GetUserID() + R"(","rating":false})");

    // A fallback level needs no server, and it lets the report be checked for a level without a
    // server ID.
    std::optional<Level> fallback;
    ASSERT_TRUE(Level::TryCreateFallback(
        GameParams(Gameplay::Main, Locale("de", "AT"), 8, true, std::nullopt), fallback));
    SW::Models::Game::GameResult result{
        GameParams(Gameplay::Main, Locale("de", "AT"), 8, true,
                   std::vector<SW::Models::Game::Booster>{SW::Models::Game::Booster::B}),
        *fallback,
        {},
        SW::Models::Game::GameplayStopReason::LevelFailure_Timeup,
        {},
        {}};
    result.Outcome.Stars = 12;
    result.History.PlayTime = 75;
    result.History.MaxReachedComboFactor = 3;
    Run([&](Outcome& o) { m_api.Analytics_TrackEvent_EndLevel(result, o.Success(), o.Error()); });
    // An ordered JSON type keeps the members as they were sent; a sorting one would hide a wrong
    // order.
    Engine::OrderedJson sent = Engine::OrderedJson::parse(m_canned.Last().body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"levelId", "rank", "time", "seed", "tuples", "specialItems",
                                              "fallback", "userId", "country", "version", "megaslot",
                                              "status", "points", "maxCombo", "playTime", "boosters",
                                              "jokers", "powerballs", "catchups"}));
    // The fallback level has no ID of its own to report and is sent as "unknown".
    EXPECT_EQ(sent["levelId"], "unknown");
    EXPECT_EQ(sent["rank"], 8);
    EXPECT_EQ(sent["fallback"], true);
    EXPECT_EQ(sent["country"], "AT");
    // The stop reason given above, a failure by time-up, goes out as the number 2.
    EXPECT_EQ(sent["status"], 2);
    // The 12 stars set in the outcome are sent under the name "points".
    EXPECT_EQ(sent["points"], 12);
    EXPECT_EQ(sent["boosters"], Engine::OrderedJson::array({1}));
    EXPECT_EQ(sent["tuples"].size(), fallback->Params.Tuples.size());
    // Nothing happened during the level: three empty arrays, not absent members.
    EXPECT_EQ(sent["jokers"], Engine::OrderedJson::array());
    EXPECT_EQ(sent["powerballs"], Engine::OrderedJson::array());
    EXPECT_EQ(sent["catchups"], Engine::OrderedJson::array());
}

// The client is strict about JSON syntax and member types but lenient about which members are
// there, so a server may add or drop fields without breaking it.
TEST_F(APIWireTest, BadAnswersAreErrorsAndExtraOrMissingMembersAreNot)
{
    Engine::ScopedSettings scoped(m_canned.Settings());
    struct Case
    {
        std::string Name;
        std::string Body;
        bool Succeeded;
    };
    // 99999999999 is beyond the 2147483647 of a 32-bit integer and must be refused, not cut down
    // to fit. A null counts as an absent member.
    const std::vector<Case> players = {
        {"truncated", R"({"id":"p1","userId":"u)", false},
        {"not json", "<html>oops</html>", false},
        {"empty", "", false},
        {"array", "[]", false},
        {"wrong type", R"({"score":"many"})", false},
        {"too big", R"({"score":99999999999})", false},
        {"unknown members", R"({"userId":"u","shoeSize":44,"nested":{"a":[1]}})", true},
        {"missing members", R"({})", true},
        {"null members", R"({"name":null,"score":null})", true},
    };
    for (const auto& c : players)
    {
        SCOPED_TRACE(c.Name);
        m_canned.Answer(200, c.Body);
        std::optional<PlayerResponse> player;
        auto o = Run([&](Outcome& o) { m_api.Players_Get("u", o.Result(player), o.Error()); });
        EXPECT_EQ(o.Succeeded, c.Succeeded) << o.Message;
        if (!c.Succeeded)
        {
            // The server answered 200; the 500 is the client's code for an answer it cannot read.
            EXPECT_EQ(o.Code, 500);
            // The request was sent, so unlike a failure before sending, the message names the URI.
            EXPECT_EQ(o.Message.rfind("Exception: http://127.0.0.1:", 0), 0u) << o.Message;
            EXPECT_NE(o.Message.find("/v0/players/u\n--\n"), std::string::npos) << o.Message;
        }
        else
        {
            // None of the readable cases gives a score or a name, so both keep their defaults.
            EXPECT_EQ(player->score, 0);
            EXPECT_EQ(player->name, "");
        }
    }

    m_canned.Answer(200, R"({"count":1,"rows":[{"id":"t","players":null,"extra":true}]})");
    std::optional<std::vector<Team>> teams;
    auto o = Run([&](Outcome& o) { m_api.Teams_List(3, o.Result(teams), o.Error()); });
    ASSERT_TRUE(o.Succeeded) << o.Message;
    ASSERT_EQ(teams->size(), 1u);
    // Null players and absent life requests both end up as empty lists.
    EXPECT_TRUE(teams->front().Players.empty());
    EXPECT_TRUE(teams->front().LifeRequests.empty());

    m_canned.Answer(200,
                    R"({"leaderboard":[{"userId":"a","rank":1,"score":5}],"teamRank":{"rank":3,"score":9}})");
    std::optional<Leaderboard> board;
    o = Run([&](Outcome& o)
            { m_api.GetLeaderboard(m_locale, LeaderboardType::World_Monthly, o.Result(board), o.Error()); });
    ASSERT_TRUE(o.Succeeded) << o.Message;
    // The answer says nothing about the player, which must stay distinguishable from a rank or
    // score of 0.
    EXPECT_FALSE(board->PlayerRank);
    EXPECT_FALSE(board->PlayerScore);
    // The rank is taken from inside the "teamRank" object.
    EXPECT_EQ(board->TeamRank, 3);
    ASSERT_EQ(board->Rows.size(), 1u);
    EXPECT_EQ(board->Rows[0].Score, 5);

    // One wrong type deep inside a row, a number as a player's ID, is enough to refuse the whole
    // list.
    m_canned.Answer(200, R"({"rows":[{"players":[{"userId":5}]}]})");
    o = Run([&](Outcome& o) { m_api.Teams_List(3, o.Result(teams), o.Error()); });
    EXPECT_EQ(o.Code, 500);
}

TEST_F(APIWireTest, LevelAnswersThatAreNotLevels)
{
    Engine::ScopedSettings scoped(m_canned.Settings());
    struct Case
    {
        std::string Name;
        std::string Body;
        bool UseFallback;
        std::int64_t Code; // 0: a level
        bool Fallback;
    };
    // Fallback helps only when the JSON could be read but holds no usable level. A truncated body
    // stays an error even with fallback allowed.
    const std::vector<Case> cases = {
        {"truncated", R"({"id":"l7","rank":7,"config":{"type":1,)", true, 500, false},
        {"no config, fallback", R"({"id":"l7","rank":7})", true, 0, true},
        {"no config", R"({"id":"l7","rank":7})", false, 500, false},
        {"unknown members",
         R"({"id":"l7","rank":7,"mood":"happy","config":{"type":1,"difficulty":0,"count":4,"classes":[3,7,51],"x":1}})",
         false, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        m_canned.Answer(200, c.Body);
        std::optional<Level> level;
        auto o =
            Run([&](Outcome& o) { m_api.GetLevel(Params(7), c.UseFallback, o.Result(level), o.Error()); });
        if (c.Code == 0)
        {
            ASSERT_TRUE(o.Succeeded) << o.Message;
            EXPECT_EQ(level->IsFallback, c.Fallback);
            // A fallback level has to carry the requested rank, so 7 holds for both kinds of
            // level.
            EXPECT_EQ(level->Rank, 7);
        }
        else
        {
            EXPECT_EQ(o.Code, c.Code);
            // Here the JSON was readable, so the fixed message arrives as it is, without the URI
            // and separators of the other error.
            if (c.Name == "no config")
                EXPECT_EQ(o.Message, API::CT_INVALID_LEVEL_DATA);
            else
                EXPECT_EQ(o.Message.rfind("Exception: http://", 0), 0u) << o.Message;
        }
    }
}

} // namespace

namespace
{
// `depth` arrays nested inside each other.
std::string Arrays(std::size_t depth)
{
    // Arrays(3) gives "[[[]]]"; a depth of 0 gives an empty text.
    return std::string(depth, '[') + std::string(depth, ']');
}
} // namespace

TEST_F(APIWireTest, DeeplyNestedAnswersAreRefusedAsMalformed)
{
    Engine::ScopedSettings scoped(m_canned.Settings());
    Engine::Log::Capture quiet;
    // Each operation with a result, and an answer it would read apart from one member it ignores.
    struct Operation
    {
        std::string Name;
        std::string Answer; // "{}" stands for where the ignored member goes
        // Starts the operation with callbacks that only mark success, since the results differ in
        // type and are not looked at.
        std::function<void(API&, Outcome&)> Start;
    };
    const std::vector<Operation> operations = {
        {"level", R"({"id":"l7","rank":7,"x":{}})",
         [](API& api, Outcome& o)
         {
             api.GetLevel(
                 Params(7), true, [&o](const Level&) { o.Done = o.Succeeded = true; }, o.Error());
         }},
        {"player", R"({"userId":"u","x":{}})",
         [](API& api, Outcome& o)
         {
             api.Players_Get(
                 "u", [&o](const PlayerResponse&) { o.Done = o.Succeeded = true; }, o.Error());
         }},
        {"leaderboard", R"({"leaderboard":[],"x":{}})",
         [](API& api, Outcome& o)
         {
             api.GetLeaderboard(
                 Locale("fr", "FR"), LeaderboardType::World_Monthly,
                 [&o](const Leaderboard&) { o.Done = o.Succeeded = true; }, o.Error());
         }},
        {"team", R"({"id":"t","x":{}})",
         [](API& api, Outcome& o)
         {
             api.Teams_Get(
                 "t", [&o](const Team&) { o.Done = o.Succeeded = true; }, o.Error());
         }},
        {"team list", R"({"count":1,"rows":[{"id":"t","x":{}}]})",
         [](API& api, Outcome& o)
         {
             api.Teams_List(
                 1, [&o](const std::vector<Team>&) { o.Done = o.Succeeded = true; }, o.Error());
         }},
    };
    for (const auto& op : operations)
    {
        // How deep the answer nests around the ignored member.
        const std::size_t around = op.Name == "team list" ? 3 : 1;
        struct Depth
        {
            std::size_t Total;
            bool Read;
        };
        // 64 levels are the deepest answer still read and 65 the first refused. The 100000 checks
        // that extreme nesting ends in an ordinary error instead of exhausting the stack.
        for (const Depth depth : {Depth{64, true}, Depth{65, false}, Depth{100000, false}})
        {
            SCOPED_TRACE(op.Name + " nested " + std::to_string(depth.Total));
            std::string body = op.Answer;
            // The total includes the levels around the ignored member. For the team list these are
            // the object, its rows and the row, so 61 arrays make 64; for the others it takes 63.
            body.replace(body.find("{}"), 2, Arrays(depth.Total - around));
            m_canned.Answer(200, body);
            auto o = Run([&](Outcome& o) { op.Start(m_api, o); });
            EXPECT_EQ(o.Succeeded, depth.Read) << o.Message;
            if (!depth.Read)
            {
                EXPECT_EQ(o.Code, 500);
                EXPECT_EQ(o.Message.rfind("Exception: http://127.0.0.1:", 0), 0u) << o.Message;
                EXPECT_NE(o.Message.find("nested deeper than 64 levels"), std::string::npos) << o.Message;
            }
        }
    }
}

// Tries the limit at the exact size of the answer and one byte below it, which shows that an
// answer as large as the limit is still accepted.
TEST_F(APIWireTest, AnswersLargerThanTheSettingAreErrors)
{
    const std::string answer = R"({"userId":"u","name":")" + std::string(100, 'n') + R"("})";
    struct Case
    {
        std::optional<std::size_t> Limit;
        bool Read;
    };
    for (const auto& c :
         std::vector<Case>{{std::nullopt, true}, {answer.size(), true}, {answer.size() - 1, false}})
    {
        SCOPED_TRACE(c.Limit ? std::to_string(*c.Limit) : "default");
        Engine::Settings settings = m_canned.Settings();
        // With no value the client's default limit applies, and this short answer is well within
        // it.
        settings.HttpMaxAnswerBytes = c.Limit;
        Engine::ScopedSettings scoped(settings);
        m_canned.Answer(200, answer);
        std::optional<PlayerResponse> player;
        auto o = Run([&](Outcome& o) { m_api.Players_Get("u", o.Result(player), o.Error()); });
        EXPECT_EQ(o.Succeeded, c.Read) << o.Message;
        if (c.Read)
        {
            EXPECT_EQ(player->name, std::string(100, 'n'));
        }
        else
        {
            // The code is the status the server sent and not the 500 used for unreadable answers;
            // the message carries no URI either.
            EXPECT_EQ(o.Code, 200);
            // Only the case with a limit one byte too small gets here, so the limit is set and can
            // be dereferenced.
            EXPECT_EQ(o.Message, "The answer is larger than " + std::to_string(*c.Limit) + " bytes.");
        }
    }
}
