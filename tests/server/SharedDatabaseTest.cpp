/*
 * Sends the same or competing requests to several server processes at once and checks that their
 * combined outcome is what one server would give: one winner per contest, refusals for the rest,
 * totals that add up. The set-up fills a table of ports, and the tests pick a process by index
 * through PostTo, which worker threads call concurrently. Each thread records a status or bumps an
 * atomic counter, and the main thread reads the results only after joining. One test also kills
 * and restarts a process under load, so the port table may change while requests are running.
 */
#include "ServerFixture.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Three server processes on one PostgreSQL database, as behind a load balancer: every rule must
// hold however the requests are spread over them.
class SharedDatabaseTest : public ServerFixture
{
protected:
    // The load test kills index 2 and the replay test expects exactly two refusals, so changing
    // this number means changing those too.
    static constexpr int CT_PROCESSES = 3;

    // Process 0 is the fixture's own m_server; the loop adds processes 1 and 2. The base SetUp
    // must run first because it provides the server whose port is read next.
    void SetUp() override
    {
        if (PostgresAdminUrl().empty())
        {
            // The macro returns from SetUp, so without a cluster no server is started here and
            // GoogleTest does not run the test body.
            GTEST_SKIP() << "runs on the PostgreSQL test cluster";
        }
        ServerFixture::SetUp();
        m_ports[0] = m_server->Port();
        for (int i = 1; i < CT_PROCESSES; ++i)
        {
            StartOther(i);
        }
    }

    // Also used to bring a killed process back. The new process may listen on another port, so the
    // port entry is refreshed last, once the process object exists.
    void StartOther(int index)
    {
        auto options = DefaultOptions();
        options.LogFile = (m_dir / ("server-" + std::to_string(index) + ".log")).string();
        m_others[index] = std::make_unique<Backend::ServerProcess>(options);
        m_ports[index] = m_others[index]->Port();
    }

    // A fresh client per call, so that threads share nothing.
    httplib::Result PostTo(int index, const std::string& path, const Engine::OrderedJson& body)
    {
        // The port is looked up on each call, which lets running threads find a restarted process.
        // A failed connection or timeout gives an empty result that callers must test before
        // reading the status.
        httplib::Client client("127.0.0.1", m_ports[index].load());
        client.set_connection_timeout(5);
        client.set_read_timeout(15);
        return client.Post(path.c_str(), {{"Authorization", std::string("Bearer ") + CT_TOKEN}}, body.dump(),
                           "application/json");
    }

    // The checksum depends only on the timestamp here, so two bodies with the same timestamp carry
    // the same checksum and count as a replay, while a new timestamp makes a new score.
    Engine::OrderedJson ScoreBody(const std::string& userId, std::int64_t score, std::int64_t timestamp)
    {
        return {{"userId", userId},
                {"country", "FR"},
                {"score", score},
                {"level", 2},
                {"checksum", Checksum(timestamp)}};
    }

    // Slot 0 stays null because m_server plays that part; the indexes match those of m_ports.
    std::unique_ptr<Backend::ServerProcess> m_others[CT_PROCESSES];
    // Atomic because the load test restarts a process while client threads are reading these
    // ports.
    std::atomic<int> m_ports[CT_PROCESSES] = {};
};

TEST_F(SharedDatabaseTest, AReplayIsRefusedByEveryProcess)
{
    CreatePlayer("replayer");
    // Rounds use base to base + 7, so each has a checksum of its own and all of them still lie in
    // the past.
    const std::int64_t base = Now() - 100;
    long accepted = 0;
    for (int round = 0; round < 8; ++round)
    {
        // The same checksum posted to all three processes at once: one of them takes it.
        std::vector<int> statuses(CT_PROCESSES);
        std::vector<std::thread> threads;
        for (int i = 0; i < CT_PROCESSES; ++i)
        {
            threads.emplace_back(
                [&, i]
                {
                    // Each thread writes only its own element, so no lock is needed. A missing
                    // answer becomes 0, which matches neither expected status and fails the round.
                    auto result = PostTo(i, "/v0/scores", ScoreBody("replayer", 3, base + round));
                    statuses[i] = result ? result->status : 0;
                });
        }
        for (auto& thread : threads)
            thread.join();
        std::multiset<int> seen(statuses.begin(), statuses.end());
        EXPECT_EQ(seen.count(201), 1u) << "round " << round;
        EXPECT_EQ(seen.count(409), 2u) << "round " << round;
        // The 3 is the score posted, not the number of processes: eight rounds with one acceptance
        // each give 24.
        accepted += static_cast<long>(seen.count(201)) * 3;
    }
    EXPECT_EQ(Body(Get("/v0/players/replayer"))["score"], accepted);
}

TEST_F(SharedDatabaseTest, TeamSizeAndOneTeamAtATimeHoldAcrossProcesses)
{
    CreatePlayer("leader");
    auto team = Body(Post("/v0/teams", Engine::OrderedJson{{"name", "Crowd"}, {"leaderId", "leader"}}));
    const std::string teamId = team["id"];
    constexpr int CT_CANDIDATES = 60;
    for (int i = 0; i < CT_CANDIDATES; ++i)
        CreatePlayer("c" + std::to_string(i));
    std::atomic<int> joined{0};
    std::atomic<int> full{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < CT_CANDIDATES; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                auto result = PostTo(i % CT_PROCESSES, "/v0/teams/join",
                                     {{"userId", "c" + std::to_string(i)}, {"teamId", teamId}});
                // Anything but a successful join lands in the second counter, even a lost answer;
                // the check below then fails unless the status was 409.
                const int status = result ? result->status : 0;
                (status == 200 || status == 201 ? joined : full) += 1;
                EXPECT_TRUE(status == 200 || status == 201 || status == 409) << status;
            });
    }
    for (auto& thread : threads)
        thread.join();
    // The leader already holds one of the 50 places, so 49 of the 60 candidates get in and 11 are
    // refused.
    EXPECT_EQ(joined.load(), 49);
    EXPECT_EQ(full.load(), CT_CANDIDATES - 49);
    EXPECT_EQ(Body(Get("/v0/teams/" + teamId))["players"].size(), 50u);

    // One player asks five teams at once, through different processes: one join wins.
    std::vector<std::string> teams;
    for (int i = 0; i < 5; ++i)
    {
        CreatePlayer("owner" + std::to_string(i));
        teams.push_back(
            Body(Post("/v0/teams", Engine::OrderedJson{{"name", "Small " + std::to_string(i)},
                                                       {"leaderId", "owner" + std::to_string(i)}}))["id"]);
    }
    CreatePlayer("hopper");
    std::atomic<int> wins{0};
    // Joined threads must be dropped before the vector is reused, since joining them a second time
    // would throw.
    threads.clear();
    for (int i = 0; i < 5; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                auto result =
                    PostTo(i % CT_PROCESSES, "/v0/teams/join", {{"userId", "hopper"}, {"teamId", teams[i]}});
                if (result && (result->status == 200 || result->status == 201))
                    ++wins;
            });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wins.load(), 1);
    // The membership is read from both sides, the player's own record and the member lists of all
    // five teams, so a join left behind in a second team shows up.
    const std::string chosen = Body(Get("/v0/players/hopper"))["teamId"];
    int holding = 0;
    for (const auto& id : teams)
    {
        const auto team = Body(Get("/v0/teams/" + id));
        for (const auto& member : team["players"])
            holding += member["userId"] == "hopper" ? 1 : 0;
    }
    EXPECT_EQ(holding, 1);
    EXPECT_NE(std::find(teams.begin(), teams.end(), chosen), teams.end());
}

TEST_F(SharedDatabaseTest, TheLifeExchangeRulesHoldAcrossProcesses)
{
    CreatePlayer("lead");
    CreatePlayer("asker");
    const std::string teamId =
        Body(Post("/v0/teams", Engine::OrderedJson{{"name", "Givers"}, {"leaderId", "lead"}}))["id"];
    ASSERT_EQ(Post("/v0/teams/join", Engine::OrderedJson{{"userId", "asker"}, {"teamId", teamId}})->status,
              200);
    // The same asks and gifts sent to all three processes at once, several rounds: one request is
    // opened and one gift of a member kept per round, whichever process takes them.
    for (int round = 0; round < 5; ++round)
    {
        std::vector<int> asked(CT_PROCESSES * 2);
        std::vector<int> sent(CT_PROCESSES * 2);
        std::vector<std::thread> threads;
        for (int i = 0; i < CT_PROCESSES * 2; ++i)
        {
            threads.emplace_back(
                [&, i]
                {
                    auto result = PostTo(i % CT_PROCESSES, "/v0/teams/lifes/request",
                                         {{"userId", "asker"}, {"teamId", teamId}});
                    asked[i] = result ? result->status : 0;
                });
        }
        // All asks finish before the first gift is sent, so the gifts compete over a request that
        // is already open.
        for (auto& thread : threads)
            thread.join();
        threads.clear();
        for (int i = 0; i < CT_PROCESSES * 2; ++i)
        {
            threads.emplace_back(
                [&, i]
                {
                    auto result =
                        PostTo(i % CT_PROCESSES, "/v0/teams/lifes/send",
                               {{"senderId", "lead"}, {"recipientId", "asker"}, {"teamId", teamId}});
                    sent[i] = result ? result->status : 0;
                });
        }
        for (auto& thread : threads)
            thread.join();
        const std::multiset<int> askedSeen(asked.begin(), asked.end());
        const std::multiset<int> sentSeen(sent.begin(), sent.end());
        // With six calls, one opens the request with 201 and five get 200; of the six gifts, one
        // gets 201 and five get 409.
        EXPECT_EQ(askedSeen.count(201), 1u) << "round " << round;
        EXPECT_EQ(askedSeen.count(200), asked.size() - 1) << "round " << round;
        EXPECT_EQ(sentSeen.count(201), 1u) << "round " << round;
        EXPECT_EQ(sentSeen.count(409), sent.size() - 1) << "round " << round;
        // The retrieving process changes with the round, so it need not be the one that took the
        // gift. The next round again expects a fresh request and a single gift.
        auto retrieved = PostTo(round % CT_PROCESSES, "/v0/teams/lifes/retrieve",
                                {{"userId", "asker"}, {"teamId", teamId}});
        ASSERT_TRUE(retrieved);
        ASSERT_EQ(retrieved->status, 200);
        EXPECT_EQ(Body(retrieved)["lifeDonations"].size(), 1u) << "round " << round;
    }
}

TEST_F(SharedDatabaseTest, LoadSurvivesAKilledProcessWithoutLosingAnAcknowledgedScore)
{
    constexpr int CT_CLIENTS = 12;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(5);
    std::map<std::string, long> acknowledged;
    std::map<std::string, long> unanswered;
    std::mutex mutex;
    std::atomic<long> replaysAccepted{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < CT_CLIENTS; ++c)
    {
        clients.emplace_back(
            [&, c]
            {
                const std::string userId = "load-" + std::to_string(c);
                // Each score needs its own checksum moment within the server's five minutes of skew.
                std::int64_t timestamp = Now() - 290;
                long acked = 0;
                long unknown = 0;
                // The cap keeps the timestamps inside the allowed skew: starting 290 seconds back,
                // 550 steps end about 260 seconds ahead of the start.
                for (int n = 0; Clock::now() < end && n < 550; ++n)
                {
                    const int target = (c + n) % CT_PROCESSES;
                    const std::int64_t score = 1 + (n % 3);
                    // The timestamp advances even after a lost answer, so a checksum that may have
                    // been stored is not used for the next score.
                    auto body = ScoreBody(userId, score, ++timestamp);
                    auto result = PostTo(target, "/v0/scores", body);
                    if (result && result->status == 201)
                    {
                        acked += score;
                        // The same score again, through the next process: a replay everywhere.
                        auto again = PostTo((target + 1) % CT_PROCESSES, "/v0/scores", body);
                        // Only a second 201 counts against the server; other outcomes are ignored,
                        // as the next process may be the one that is down.
                        if (again && again->status == 201)
                            ++replaysAccepted;
                    }
                    else if (!result || result->status >= 500)
                    {
                        unknown += score; // the answer was lost: it may or may not have been kept
                    }
                    else
                    {
                        ADD_FAILURE() << "status " << result->status << ": " << result->body;
                    }
                }
                // Taken once per client, after its loop, because inserting into the shared maps
                // from several threads needs a lock. The main thread reads them after joining.
                std::lock_guard lock(mutex);
                acknowledged[userId] = acked;
                unanswered[userId] = unknown;
            });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // SIGKILL leaves the process no chance to finish or clean up. For the next second, requests to
    // index 2 go unanswered and are added to the unknown total.
    kill(m_others[2]->Pid(), SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The old process object is released before its replacement starts; assigning directly would
    // construct the new one first.
    m_others[2].reset();
    StartOther(2);
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(replaysAccepted.load(), 0);
    for (const auto& [userId, acked] : acknowledged)
    {
        EXPECT_GT(acked, 0) << userId;
        // The stored total must lie between what was confirmed and that plus what went unanswered:
        // with 100 confirmed and one lost score of 3, anything from 100 to 103 passes.
        const long kept = Body(Get("/v0/players/" + userId))["score"];
        EXPECT_GE(kept, acked) << userId;
        EXPECT_LE(kept, acked + unanswered[userId]) << userId;
    }
    // Ranks are unique and follow the scores, whichever process answers.
    for (int i = 0; i < CT_PROCESSES; ++i)
    {
        httplib::Client client("127.0.0.1", m_ports[i].load());
        auto result = client.Get("/v0/scores/World/monthly/player/load-0",
                                 {{"Authorization", std::string("Bearer ") + CT_TOKEN}});
        auto board = Body(result);
        // Fatal on a mismatch, so the loop below runs only on a full board with one entry per
        // client.
        ASSERT_EQ(board["leaderboard"].size(), static_cast<std::size_t>(CT_CLIENTS));
        for (std::size_t r = 0; r < board["leaderboard"].size(); ++r)
        {
            // Rank is position plus one even for equal scores: two tied players in the first
            // places must show 1 and 2.
            EXPECT_EQ(board["leaderboard"][r]["rank"], static_cast<int>(r + 1));
            if (r > 0)
            {
                EXPECT_LE(board["leaderboard"][r]["score"], board["leaderboard"][r - 1]["score"]);
            }
            if (board["leaderboard"][r]["userId"] == "load-0")
            {
                EXPECT_EQ(board["playerRank"]["rank"], static_cast<int>(r + 1));
            }
        }
    }
}

} // namespace
