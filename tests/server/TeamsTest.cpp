/*
 * Drives the team endpoints over HTTP: creating, joining, leaving, transferring, listing,
 * searching and exchanging lives. The fixture class adds helpers that send one request and reduce
 * the answer to a status, an id or a list of member ids. Tests usually follow an action by reading
 * the team or the player back, so that a refused request is also shown to have changed nothing.
 * Players must be created before they can lead or join, and what one call does stays on the server
 * for the next, so the order of calls within a test matters.
 */
#include "ServerFixture.hpp"

class TeamsTest : public ServerFixture
{
protected:
    // Returns the new team's id. A failed creation is recorded without ending the test, and the id
    // is then empty. The leader must exist and be in no team yet.
    std::string CreateTeam(const std::string& name, const std::string& leader, std::int64_t minimumLevel = 1)
    {
        auto result = Post("/v0/teams", Engine::OrderedJson{{"name", name},
                                                            {"leaderId", leader},
                                                            {"description", "about " + name},
                                                            {"minimumLevel", minimumLevel},
                                                            {"avatar", "badge-3"}});
        EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
        return result ? Body(result).value("id", "") : "";
    }
    // Appends the action to the path, so "join" posts to /v0/teams/join. It fits actions whose
    // body is one user and one team; a transfer names two teams and builds its own body.
    int Action(const std::string& action, const std::string& userId, const std::string& teamId)
    {
        return Post("/v0/teams/" + action, Engine::OrderedJson{{"userId", userId}, {"teamId", teamId}})
            ->status;
    }
    Engine::OrderedJson Team(const std::string& id) { return Body(Get("/v0/teams/" + id)); }
    // Gives the ids in the order the server lists them. Tests compare the whole vector, so that
    // order is checked along with the membership.
    std::vector<std::string> Members(const std::string& id)
    {
        std::vector<std::string> out;
        // The answer needs a name of its own: looping directly over Team(id)["players"] would
        // leave the loop with a reference into a temporary that is already destroyed.
        const auto team = Team(id);
        for (const auto& player : team["players"])
        {
            out.push_back(player["userId"]);
        }
        return out;
    }
};

TEST_F(TeamsTest, CreatesATeamLedByItsCreator)
{
    CreatePlayer("lead", "Lea");
    const std::string id = CreateTeam("Night Owls", "lead", 12);
    auto team = Team(id);
    // The comparison is between vectors, so a member that is added, dropped or moved fails here.
    // Clients see this exact shape.
    EXPECT_EQ(Keys(team), (std::vector<std::string>{"id", "name", "description", "leaderId", "minimumLevel",
                                                    "avatar", "lifeRequests", "players"}));
    EXPECT_EQ(team["name"], "Night Owls");
    EXPECT_EQ(team["description"], "about Night Owls");
    EXPECT_EQ(team["leaderId"], "lead");
    EXPECT_EQ(team["minimumLevel"], 12);
    EXPECT_EQ(team["avatar"], "badge-3");
    EXPECT_TRUE(team["lifeRequests"].is_array() && team["lifeRequests"].empty());
    ASSERT_EQ(team["players"].size(), 1u);
    EXPECT_EQ(Keys(team["players"][0]), (std::vector<std::string>{"userId", "name"}));
    EXPECT_EQ(team["players"][0]["name"], "Lea");
    // Membership is visible from both sides: the team lists the player, and the player carries the
    // team's id.
    EXPECT_EQ(Body(Get("/v0/players/lead"))["teamId"], id);
}

TEST_F(TeamsTest, MinimumLevelDefaultsToOneAndNamesAreTrimmed)
{
    CreatePlayer("lead");
    // Written as raw text because CreateTeam sends a description and a minimum level with its
    // request, which would hide the server's own defaults.
    auto result = Post("/v0/teams", R"({"name": "  Spaced  ", "leaderId": "lead"})");
    ASSERT_EQ(result->status, 201) << result->body;
    EXPECT_EQ(Body(result)["minimumLevel"], 1);
    EXPECT_EQ(Body(result)["name"], "Spaced");
    EXPECT_EQ(Body(result)["description"], "");
}

TEST_F(TeamsTest, RefusesBadCreations)
{
    CreatePlayer("lead");
    CreatePlayer("other");
    // This one team sets up two of the refusals below: its name is taken, and "lead" is already in
    // a team.
    CreateTeam("Taken", "lead");
    // Status and Reason are compared exactly, so rewording an error fails the test. The first case
    // writes "taken" against the stored "Taken", which shows that names clash regardless of case.
    // The two minimumLevel cases separate a value out of range (0) from one of the wrong type
    // ("3"). The last body lacks its closing brace.
    struct Case
    {
        std::string Body;
        int Status;
        std::string Reason;
    } cases[] = {
        {R"({"name": "taken", "leaderId": "other"})", 409, "team name already taken"},
        {R"({"name": "Second", "leaderId": "lead"})", 409, "player is already in a team"},
        {R"({"name": "Ghosts", "leaderId": "ghost"})", 404, "unknown player"},
        {R"({"name": "   ", "leaderId": "other"})", 400, "member 'name' must not be blank"},
        {R"({"leaderId": "other"})", 400, "missing member 'name'"},
        {R"({"name": "X", "leaderId": "other", "minimumLevel": 0})", 400,
         "member 'minimumLevel' is out of range"},
        {R"({"name": "X", "leaderId": "other", "minimumLevel": "3"})", 400,
         "member 'minimumLevel' must be an integer"},
        {R"({"name": ")" + std::string(65, 'n') + R"(", "leaderId": "other"})", 400,
         "member 'name' is too long"},
        {R"({"name": "X", "leaderId": "other")", 400, "malformed JSON"},
    };
    for (const auto& c : cases)
    {
        auto result = Post("/v0/teams", c.Body);
        EXPECT_EQ(result->status, c.Status) << c.Body;
        EXPECT_EQ(Body(result)["error"], c.Reason) << c.Body;
    }
    // "other" was named as leader in most of the refused bodies; an empty teamId shows that none
    // of them left it in a team.
    EXPECT_EQ(Body(Get("/v0/players/other"))["teamId"], "");
    EXPECT_EQ(Get("/v0/teams/unknown-id")->status, 404);
}

TEST_F(TeamsTest, JoinChecksLevelRoomAndOneTeamAtATime)
{
    CreatePlayer("lead-a");
    CreatePlayer("lead-b");
    CreatePlayer("rookie");
    CreatePlayer("veteran");
    // The 60 posted here lifts "veteran" over the minimum of 50 that Elite asks for. "rookie" has
    // posted nothing and is turned away with 403.
    ASSERT_EQ(PostScore("veteran", 1, 60), 201);
    const std::string elite = CreateTeam("Elite", "lead-a", 50);
    const std::string open = CreateTeam("Open", "lead-b");

    EXPECT_EQ(Action("join", "rookie", elite), 403);
    EXPECT_EQ(Action("join", "veteran", elite), 200);
    // Joining again after a lost answer is not an error.
    EXPECT_EQ(Action("join", "veteran", elite), 200);
    // Open would take this player by level; the conflict comes from still being in Elite.
    EXPECT_EQ(Action("join", "veteran", open), 409);
    EXPECT_EQ(Action("join", "ghost", open), 404);
    EXPECT_EQ(Action("join", "rookie", "no-such-team"), 404);
    // "veteran" appears once although the join was sent twice, and "rookie" does not appear at
    // all.
    EXPECT_EQ(Members(elite), (std::vector<std::string>{"lead-a", "veteran"}));
    EXPECT_EQ(Members(open), (std::vector<std::string>{"lead-b"}));
}

TEST_F(TeamsTest, ATeamHoldsAtMostFiftyPlayers)
{
    CreatePlayer("lead");
    const std::string id = CreateTeam("Crowd", "lead");
    // The leader is the first member, so i runs from 1 to 49 and fills the team to 1 + 49 = 50.
    // "late" would be the 51st.
    for (int i = 1; i < 50; ++i)
    {
        CreatePlayer("m-" + std::to_string(i));
        ASSERT_EQ(Action("join", "m-" + std::to_string(i), id), 200) << i;
    }
    CreatePlayer("late");
    auto result = Post("/v0/teams/join", Engine::OrderedJson{{"userId", "late"}, {"teamId", id}});
    EXPECT_EQ(result->status, 409);
    EXPECT_EQ(Body(result)["error"], "team is full");
    // Still 50, so the refused join was not counted in.
    EXPECT_EQ(Team(id)["players"].size(), 50u);
    // A full team is not offered for joining but can still be found by name.
    EXPECT_EQ(Body(Get("/v0/teams/list/10"))["count"], 0);
    EXPECT_EQ(Body(Get("/v0/teams/search?name=crowd"))["count"], 1);
}

TEST_F(TeamsTest, LeavingPassesTheLeadAndTheLastOneOutDissolvesTheTeam)
{
    CreatePlayer("first");
    CreatePlayer("second");
    CreatePlayer("third");
    const std::string id = CreateTeam("Relay", "first");
    ASSERT_EQ(Action("join", "second", id), 200);
    ASSERT_EQ(Action("join", "third", id), 200);
    EXPECT_EQ(Action("leave", "first", id), 200);
    // The lead goes to "second", who joined before "third".
    EXPECT_EQ(Team(id)["leaderId"], "second");
    EXPECT_EQ(Body(Get("/v0/players/first"))["teamId"], "");
    // Leaving a team one is not in changes nothing and is not an error.
    EXPECT_EQ(Action("leave", "first", id), 200);
    // An unknown player is an error, unlike a known player who is merely not in the team.
    EXPECT_EQ(Action("leave", "ghost", id), 404);
    // "third" goes before "second", so the last one out is the leader and there is nobody left to
    // take over.
    EXPECT_EQ(Action("leave", "third", id), 200);
    EXPECT_EQ(Action("leave", "second", id), 200);
    EXPECT_EQ(Get("/v0/teams/" + id)->status, 404);
    // The name is free again.
    CreateTeam("Relay", "first");
}

TEST_F(TeamsTest, TransferMovesAPlayerOnlyWhenTheNewTeamAccepts)
{
    CreatePlayer("a");
    CreatePlayer("b");
    CreatePlayer("mover");
    const std::string from = CreateTeam("From", "a");
    const std::string to = CreateTeam("To", "b");
    // The lambda is called on the spot, so that creating the leader and the team yields one const
    // id.
    const std::string high = [&]
    {
        CreatePlayer("c");
        return CreateTeam("High", "c", 99);
    }();
    ASSERT_EQ(Action("join", "mover", from), 200);
    auto transfer = [&](const std::string& oldId, const std::string& newId)
    {
        return Post("/v0/teams/transfer",
                    Engine::OrderedJson{{"userId", "mover"}, {"oldTeamId", oldId}, {"newTeamId", newId}})
            ->status;
    };
    // "mover" has no score to meet a minimum of 99. The next line shows it still in the old team,
    // so a refused transfer must not take the player out first.
    EXPECT_EQ(transfer(from, high), 403);
    EXPECT_EQ(Body(Get("/v0/players/mover"))["teamId"], from);
    // oldTeamId has to be the team the player is in now. "mover" is in From, so naming To as the
    // old team is a conflict.
    EXPECT_EQ(transfer(to, from), 409);
    // Moving to the same team is a bad request, not a silent success as joining again is.
    EXPECT_EQ(transfer(from, from), 400);
    EXPECT_EQ(transfer(from, "nowhere"), 404);
    EXPECT_EQ(transfer(from, to), 200);
    EXPECT_EQ(Body(Get("/v0/players/mover"))["teamId"], to);
    EXPECT_EQ(Members(from), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Members(to), (std::vector<std::string>{"b", "mover"}));
    // The body has no newTeamId, so it is refused for its form before the made-up team "x"
    // matters.
    EXPECT_EQ(Post("/v0/teams/transfer", R"({"userId": "mover", "oldTeamId": "x"})")->status, 400);
}

TEST_F(TeamsTest, ListOffersTeamsWithRoomFullestFirstUpToTheCount)
{
    for (int i = 0; i < 4; ++i)
    {
        CreatePlayer("lead-" + std::to_string(i));
        CreateTeam("Team " + std::to_string(i), "lead-" + std::to_string(i));
    }
    CreatePlayer("extra");
    // "%20" is an encoded blank, so the term is "team 2". Of the names "Team 0" to "Team 3" it
    // fits one, which makes rows[0] certain.
    const std::string busiest = Body(Get("/v0/teams/search?name=team%202"))["rows"][0]["id"];
    // With two players against one in each other team, this team has to come first in the list.
    ASSERT_EQ(Action("join", "extra", busiest), 200);

    auto list = Body(Get("/v0/teams/list/3"));
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"count", "rows"}));
    // count covers all four teams that have room, while the 3 in the path limits only the rows.
    EXPECT_EQ(list["count"], 4);
    ASSERT_EQ(list["rows"].size(), 3u);
    EXPECT_EQ(list["rows"][0]["id"], busiest);
    EXPECT_EQ(list["rows"][0]["players"].size(), 2u);
    // Eight is the number of members in a single team's answer, so a listed team is as complete as
    // one fetched by id.
    EXPECT_EQ(Keys(list["rows"][1]).size(), 8u);
    // Zero, a negative number, a word and a missing count are refused rather than replaced by a
    // default.
    for (const char* bad :
         {"/v0/teams/list/0", "/v0/teams/list/-1", "/v0/teams/list/many", "/v0/teams/list/"})
    {
        EXPECT_EQ(Get(bad)->status, 400) << bad;
    }
}

TEST_F(TeamsTest, SearchMatchesPartOfTheNameWhateverTheCaseAndTakesTheTermLiterally)
{
    // The names are picked so that a loose match would show: "100% Fun" and "100 Fun" differ only
    // by the percent sign, and no name holds an underscore.
    const char* names[] = {"Rock & Roll", "rock solid", "Paper", "100% Fun", "100 Fun"};
    int i = 0;
    for (const char* name : names)
    {
        CreatePlayer("lead-" + std::to_string(i));
        // A player can be in one team at a time, so each name gets a leader of its own; i moves on
        // after the id is built.
        CreateTeam(name, "lead-" + std::to_string(i++));
    }
    auto names_of = [&](const std::string& query)
    {
        std::vector<std::string> out;
        const auto found = Body(Get("/v0/teams/search?name=" + query));
        for (const auto& row : found["rows"])
        {
            out.push_back(row["name"]);
        }
        return out;
    };
    EXPECT_EQ(names_of("ROCK"), (std::vector<std::string>{"Rock & Roll", "rock solid"}));
    // The encoded term is one value: "&" and blanks do not split it.
    EXPECT_EQ(names_of("rock%20%26%20roll"), (std::vector<std::string>{"Rock & Roll"}));
    // "%25" decodes to a percent sign. If SQL's LIKE took it as a wildcard, "100 Fun" would match
    // as well.
    EXPECT_EQ(names_of("100%25"), (std::vector<std::string>{"100% Fun"}));
    // In LIKE an underscore stands for any one character and would match all five names; taken
    // literally it matches none.
    EXPECT_EQ(names_of("_"), (std::vector<std::string>{}));
    EXPECT_EQ(Body(Get("/v0/teams/search?name=zzz"))["count"], 0);
    // A missing, empty or blank term is a bad request, whereas a proper term without a match gives
    // a count of 0.
    for (const char* bad : {"/v0/teams/search", "/v0/teams/search?name=", "/v0/teams/search?name=%20%20"})
    {
        EXPECT_EQ(Get(bad)->status, 400) << bad;
    }
}

TEST_F(TeamsTest, MembersExchangeLivesThroughRequests)
{
    for (const char* id : {"asker", "giver-1", "giver-2", "outsider"})
    {
        CreatePlayer(id);
    }
    const std::string id = CreateTeam("Helpers", "asker");
    ASSERT_EQ(Action("join", "giver-1", id), 200);
    ASSERT_EQ(Action("join", "giver-2", id), 200);
    auto post = [&](const std::string& path, const Engine::OrderedJson& body)
    { return Post(path, body)->status; };
    // The same body serves to ask, to ask again and later to collect.
    const Engine::OrderedJson ask = {{"userId", "asker"}, {"teamId", id}};

    // Both players are in the team, so the 404 means that "asker" has no open request yet.
    EXPECT_EQ(
        post("/v0/teams/lifes/send", {{"senderId", "giver-1"}, {"recipientId", "asker"}, {"teamId", id}}),
        404);
    EXPECT_EQ(post("/v0/teams/lifes/request", ask), 201);
    // The repeat answers 200 instead of 201: the open request is kept and no second one is made,
    // as the size of 1 further down confirms.
    EXPECT_EQ(post("/v0/teams/lifes/request", ask), 200);
    EXPECT_EQ(post("/v0/teams/lifes/request", {{"userId", "outsider"}, {"teamId", id}}), 403);
    EXPECT_EQ(
        post("/v0/teams/lifes/send", {{"senderId", "giver-1"}, {"recipientId", "asker"}, {"teamId", id}}),
        201);
    // A giver can give once to a request, so the second gift from "giver-1" is a conflict, while
    // "giver-2" is still welcome.
    EXPECT_EQ(
        post("/v0/teams/lifes/send", {{"senderId", "giver-1"}, {"recipientId", "asker"}, {"teamId", id}}),
        409);
    EXPECT_EQ(
        post("/v0/teams/lifes/send", {{"senderId", "giver-2"}, {"recipientId", "asker"}, {"teamId", id}}),
        201);
    EXPECT_EQ(
        post("/v0/teams/lifes/send", {{"senderId", "outsider"}, {"recipientId", "asker"}, {"teamId", id}}),
        403);
    EXPECT_EQ(post("/v0/teams/lifes/send", {{"senderId", "asker"}, {"recipientId", "asker"}, {"teamId", id}}),
              400);

    auto team = Team(id);
    ASSERT_EQ(team["lifeRequests"].size(), 1u);
    EXPECT_EQ(Keys(team["lifeRequests"][0]), (std::vector<std::string>{"userId", "lifeDonations"}));
    EXPECT_EQ(team["lifeRequests"][0]["userId"], "asker");
    // Two gifts from two givers; the repeated, foreign and self-addressed ones have left nothing
    // behind.
    EXPECT_EQ(team["lifeRequests"][0]["lifeDonations"].size(), 2u);

    // "giver-1" has given but has not asked, so there is nothing of its own to collect.
    EXPECT_EQ(post("/v0/teams/lifes/retrieve", {{"userId", "giver-1"}, {"teamId", id}}), 404);
    // Collecting returns the gifts and closes the request in one step. The second try below finds
    // nothing, so the same lives cannot be collected twice.
    auto retrieved = Post("/v0/teams/lifes/retrieve", ask);
    ASSERT_EQ(retrieved->status, 200);
    EXPECT_EQ(Body(retrieved)["lifeDonations"].size(), 2u);
    EXPECT_EQ(Body(retrieved)["lifeDonations"][0]["senderId"], "giver-1");
    EXPECT_TRUE(Team(id)["lifeRequests"].empty());
    EXPECT_EQ(post("/v0/teams/lifes/retrieve", ask), 404);
}

TEST_F(TeamsTest, LeavingDropsThePlayersOpenLifeRequest)
{
    CreatePlayer("lead");
    CreatePlayer("asker");
    const std::string id = CreateTeam("Brief", "lead");
    ASSERT_EQ(Action("join", "asker", id), 200);
    ASSERT_EQ(
        Post("/v0/teams/lifes/request", Engine::OrderedJson{{"userId", "asker"}, {"teamId", id}})->status,
        201);
    // The leader stays behind on purpose: if the last member left, the team would dissolve and
    // could not be read back.
    ASSERT_EQ(Action("leave", "asker", id), 200);
    EXPECT_TRUE(Team(id)["lifeRequests"].empty());
}

TEST_F(TeamsTest, ActionBodiesNeedBothIds)
{
    // No player or team is created here. A well-formed body with unknown ids would give 404, so
    // 400 shows that the body itself was refused. The cases are a missing id, an empty one, one of
    // the wrong type and JSON that is cut short.
    for (const char* path :
         {"/v0/teams/join", "/v0/teams/leave", "/v0/teams/lifes/request", "/v0/teams/lifes/retrieve"})
    {
        EXPECT_EQ(Post(path, R"({"userId": "u"})")->status, 400) << path;
        EXPECT_EQ(Post(path, R"({"teamId": "t"})")->status, 400) << path;
        EXPECT_EQ(Post(path, R"({"userId": "u", "teamId": ""})")->status, 400) << path;
        EXPECT_EQ(Post(path, R"({"userId": "u", "teamId": 3})")->status, 400) << path;
        EXPECT_EQ(Post(path, R"({"userId": "u", "team)")->status, 400) << path;
    }
    // Sending a life takes three ids, and recipientId is the one left out.
    EXPECT_EQ(Post("/v0/teams/lifes/send", R"({"senderId": "u", "teamId": "t"})")->status, 400);
}

TEST_F(TeamsTest, AMemberHasOneOpenLifeRequestAndNeverGivesToThemselves)
{
    for (const char* id : {"lead-a", "lead-b", "asker", "friend"})
    {
        CreatePlayer(id);
    }
    const std::string a = CreateTeam("Alpha", "lead-a");
    const std::string b = CreateTeam("Beta", "lead-b");
    ASSERT_EQ(Action("join", "asker", a), 200);
    ASSERT_EQ(Action("join", "friend", a), 200);
    auto status = [&](const std::string& path, const Engine::OrderedJson& body)
    { return Post(path, body)->status; };
    // The sender comes first and the recipient second; swapping them changes which rule a call
    // tests.
    auto send = [&](const std::string& sender, const std::string& recipient, const std::string& team)
    {
        return status("/v0/teams/lifes/send",
                      {{"senderId", sender}, {"recipientId", recipient}, {"teamId", team}});
    };
    EXPECT_EQ(status("/v0/teams/lifes/request", {{"userId", "asker"}, {"teamId", a}}), 201);
    // Asking for another team is refused: the member belongs to one.
    EXPECT_EQ(status("/v0/teams/lifes/request", {{"userId", "asker"}, {"teamId", b}}), 403);
    EXPECT_EQ(send("friend", "asker", a), 201);
    // Giving to oneself is refused whether or not one has asked, and changes nothing.
    EXPECT_EQ(status("/v0/teams/lifes/request", {{"userId", "friend"}, {"teamId", a}}), 201);
    EXPECT_EQ(send("friend", "friend", a), 400);
    EXPECT_EQ(send("asker", "asker", a), 400);
    auto requests = Team(a)["lifeRequests"];
    ASSERT_EQ(requests.size(), 2u);
    // Requests stand in the order they were made: "asker" first with the one gift, "friend" second
    // with none.
    EXPECT_EQ(requests[0]["lifeDonations"].size(), 1u);
    EXPECT_TRUE(requests[1]["lifeDonations"].empty());

    // Moving to another team closes the open request (its lives were not collected) and the
    // member may ask there, once.
    ASSERT_EQ(Post("/v0/teams/transfer",
                   Engine::OrderedJson{{"userId", "asker"}, {"oldTeamId", a}, {"newTeamId", b}})
                  ->status,
              200);
    requests = Team(a)["lifeRequests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["userId"], "friend");
    // "asker" is no longer in Alpha, and that is answered with 403, not with the 404 of a missing
    // request.
    EXPECT_EQ(send("friend", "asker", a), 403);
    EXPECT_EQ(status("/v0/teams/lifes/request", {{"userId", "asker"}, {"teamId", b}}), 201);
    EXPECT_EQ(status("/v0/teams/lifes/request", {{"userId", "asker"}, {"teamId", b}}), 200);
    EXPECT_EQ(Team(b)["lifeRequests"].size(), 1u);
    // Team shows the requests of one team only, so the table is counted across both. One row means
    // the request in Alpha was really removed by the move and the repeated one in Beta was not
    // stored twice.
    EXPECT_EQ(QueryColumn("SELECT COUNT(*) FROM life_requests WHERE user_id = 'asker'"),
              (std::vector<std::string>{"1"}));
}
