/*
 * Keeps six clients posting scores while the database is taken down and brought up again, then
 * compares each player's stored total with what the server had confirmed. The fixture starts a
 * private cluster through a script and points the server at it; the test drives the outage and
 * tells the clients about it through atomic flags. The clients hand their sums over under a mutex
 * when they stop, and the checks on those sums run after the threads are joined.
 */
#include "ServerFixture.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The database goes away under load and comes back: requests meanwhile fail with 503 and the
// server stays up; afterwards they succeed again and nothing acknowledged is lost. The cluster is
// the test's own, so that its restart disturbs no other test.
class DatabaseRestartTest : public ServerFixture
{
protected:
    // The skip comes before the base set-up, leaving m_cluster empty, which tells TearDown that
    // there is no cluster to stop. The path is set before the start command, so a cluster that
    // failed halfway is still stopped.
    void SetUp() override
    {
        if (PostgresAdminUrl().empty())
        {
            GTEST_SKIP() << "runs on a PostgreSQL test cluster";
        }
        ServerFixture::SetUp();
        m_cluster = (m_dir / "cluster").string();
        ASSERT_EQ(Cluster("start"), 0) << m_clusterErrors;
        std::ifstream in(m_cluster + "/url");
        std::getline(in, m_clusterUrl);
        ASSERT_FALSE(m_clusterUrl.empty());
        // The base fixture already runs a server on its usual database; this one takes its place
        // on the private cluster.
        auto options = DefaultOptions();
        options.Database = m_clusterUrl;
        StartServer(options);
    }
    // Client and server go before the cluster they depend on. A failed stop is an EXPECT, so the
    // base clean-up still runs.
    void TearDown() override
    {
        m_client.reset();
        m_server.reset();
        if (!m_cluster.empty())
        {
            EXPECT_EQ(Cluster("stop"), 0) << m_clusterErrors;
        }
        ServerFixture::TearDown();
    }
    // Runs the cluster script with a command and the cluster's folder and returns its exit status,
    // 0 for success. Its error output lands in m_clusterErrors for the assertion message.
    int Cluster(const char* command)
    {
        return Backend::ServerProcess::RunToExit(TUMBLE_PG_CLUSTER_SCRIPT, {command, m_cluster},
                                                 m_clusterErrors);
    }

    std::string m_cluster;
    std::string m_clusterUrl;
    std::string m_clusterErrors;
};

TEST_F(DatabaseRestartTest, RequestsGet503WhileTheDatabaseIsDownAndNothingAcknowledgedIsLost)
{
    constexpr int CT_CLIENTS = 6;
    const int port = m_server->Port();
    std::atomic<bool> stop{false};
    std::atomic<bool> down{false};
    std::atomic<bool> upAgain{false};
    std::mutex mutex;
    std::map<std::string, long> acknowledged;
    std::map<std::string, long> unanswered;
    std::map<int, long> statusesWhileDown;
    std::vector<long> okAfterRestart(CT_CLIENTS, 0);
    std::vector<std::thread> clients;
    for (int c = 0; c < CT_CLIENTS; ++c)
    {
        // c is captured by value because the loop goes on changing it; the rest is shared by
        // reference and must outlive the threads.
        clients.emplace_back(
            [&, c]
            {
                httplib::Client client("127.0.0.1", port);
                client.set_connection_timeout(5);
                client.set_read_timeout(15);
                const httplib::Headers headers = {{"Authorization", std::string("Bearer ") + CT_TOKEN}};
                const std::string userId = "steady-" + std::to_string(c);
                // A player may not use a checksum twice, so the timestamp moves on by one per
                // request. Starting near the old edge of the five-minute window leaves about 590
                // steps before the future edge.
                std::int64_t timestamp = Now() - 290;
                long acked = 0;
                long unknown = 0;
                while (!stop)
                {
                    // The points vary from 1 to 3 and are taken before the timestamp is raised in
                    // the body below.
                    const std::int64_t score = 1 + (timestamp % 3);
                    const Engine::OrderedJson body = {{"userId", userId},
                                                      {"country", "FR"},
                                                      {"score", score},
                                                      {"level", 2},
                                                      {"checksum", Checksum(++timestamp)}};
                    // The flags are read before sending, so a success counts as recovery only if
                    // its request began after the restart.
                    const bool wasDown = down;
                    const bool wasUp = upAgain;
                    auto result = client.Post("/v0/scores", headers, body.dump(), "application/json");
                    const int status = result ? result->status : 0;
                    if (status == 201)
                    {
                        acked += score;
                        if (wasUp)
                            ++okAfterRestart[c];
                    }
                    else if (status == 503 || status == 0)
                    {
                        unknown += score; // it may or may not have been committed
                    }
                    else
                    {
                        ADD_FAILURE() << "status " << status << ": " << (result ? result->body : "");
                    }
                    // Counts a request that began after the database went down and was answered
                    // before the test announced its return.
                    if (wasDown && !upAgain)
                    {
                        std::lock_guard lock(mutex);
                        ++statusesWhileDown[status];
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                // The maps are shared between the clients, so each adds its sums under the lock,
                // once, at the end.
                std::lock_guard lock(mutex);
                acknowledged[userId] = acked;
                unanswered[userId] = unknown;
            });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(Cluster("down"), 0) << m_clusterErrors;
    down = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(Cluster("up"), 0) << m_clusterErrors;
    upAgain = true;
    // Give every client time to get through its pooled connections that died with the database.
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard lock(mutex);
        bool all = true;
        for (long ok : okAfterRestart)
            all = all && ok >= 20;
        if (all)
            break;
    }
    // The clients loop until this flag is set; joining them first would wait forever.
    stop = true;
    for (auto& client : clients)
        client.join();

    EXPECT_GT(statusesWhileDown[503], 0) << "no request met the database away";
    for (const auto& [status, count] : statusesWhileDown)
    {
        // A 201 is allowed because the database can accept work shortly before upAgain is set.
        // Status 0 is not: the server itself has to keep answering.
        EXPECT_TRUE(status == 503 || status == 201) << "status " << status << " x" << count;
    }
    for (int c = 0; c < CT_CLIENTS; ++c)
    {
        EXPECT_GE(okAfterRestart[c], 20) << "client " << c << " did not recover";
    }
    EXPECT_NE(LogText().find("storage unavailable on /v0/scores"), std::string::npos);
    for (const auto& [userId, acked] : acknowledged)
    {
        // With 100 points confirmed and 6 unknown, the total must lie between 100 and 106. Less
        // means a confirmed score was lost, more means one was counted twice.
        const long kept = Body(Get("/v0/players/" + userId))["score"];
        EXPECT_GE(kept, acked) << userId;
        EXPECT_LE(kept, acked + unanswered[userId]) << userId;
    }
}

} // namespace
