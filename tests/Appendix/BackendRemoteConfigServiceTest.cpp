/*
 * Checks how BackendRemoteConfigService fetches, caches and converts the values that the game
 * reads through RemoteConfig. A test installs a service, initializes RemoteConfig and pumps API
 * until no request is pending; after that the getters answer from the served values or fall back
 * to the defaults. TelemetryServer serves well-formed configurations, and ConfigAnswerServer sends
 * whatever text it is given. The clock is fixed, so the age of the cache changes only when a test
 * moves the time, and the preference store carries the values over a simulated restart.
 */
#include "Appendix/BackendRemoteConfigService.hpp"

#include "Appendix/API.hpp"
#include "Appendix/TelemetryTestServer.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Models/Game/Level.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <limits>
#include <thread>

namespace
{
using SW::Appendix::API;
using SW::Appendix::BackendRemoteConfigService;
using SW::Appendix::RemoteConfig;
using TumbleTest::TelemetryServer;

// A backend whose configuration answer is whatever the test says (the real server refuses to serve a
// broken one).
class ConfigAnswerServer
{
public:
    // Url can be used as soon as the constructor returns, because the port is bound here and only
    // the accepting of connections is left to the thread.
    explicit ConfigAnswerServer(std::string body) : m_body(std::move(body))
    {
        // The handler runs on the server's side while the test goes on. It can read m_body without
        // a lock because the text does not change after construction.
        m_server.Get("/v0/config", [this](const httplib::Request&, httplib::Response& response)
                     { response.set_content(m_body, "application/json"); });
        // One request per connection, so stopping does not wait for the client's idle connection.
        m_server.set_keep_alive_max_count(1);
        // The system picks a free port, so tests running side by side do not collide.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~ConfigAnswerServer()
    {
        // Stopping makes listen_after_bind return, which lets the join below finish. The join is
        // required, since destroying a std::thread that is still joinable ends the process.
        m_server.stop();
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    std::string m_body;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

class BackendRemoteConfigServiceTest : public ::testing::Test
{
protected:
    // m_token has already subscribed when this body runs, so the counts in the tests rely on Reset
    // leaving subscribers of the fetched event in place.
    BackendRemoteConfigServiceTest() { RemoteConfig::Reset(); }
    ~BackendRemoteConfigServiceTest() override { RemoteConfig::Reset(); }

    // Initialize, or a refresh, and the pumps until its fetch is answered.
    void Start(const std::shared_ptr<BackendRemoteConfigService>& service)
    {
        // The service goes in before Initialize, so that the first fetch is made by this service.
        RemoteConfig::SetService(service);
        RemoteConfig::Initialize(true);
        Settle();
    }
    void Settle()
    {
        // Answers are handled inside Pump, on the test's own thread, so the values and m_fetched
        // are up to date once this returns. A fetch met from the cache leaves no request to wait
        // for.
        ASSERT_TRUE(TumbleTest::PumpUntil([] { API::Instance().Pump(); },
                                          [] { return API::Instance().PendingRequests() == 0; }));
    }
    int Fetched() const { return m_fetched; }

    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{1700000000};
    int m_fetched = 0;
    // Declared after m_fetched, which the callback increments, so the counter is initialized
    // before an event could reach it.
    Engine::EventToken m_token = RemoteConfig::OnRemoteConfigFetched().Subscribe([this] { ++m_fetched; });
};

TEST_F(BackendRemoteConfigServiceTest, AValueServedByTheBackendChangesAThresholdTheGameReads)
{
    TelemetryServer server(R"({"game_tutorial_level_threshold": 3, "x_only_served": "here"})");
    Engine::ScopedSettings settings(server.Settings());
    auto service = std::make_shared<BackendRemoteConfigService>();
    RemoteConfig::SetService(service);
    // Not usable yet: the built-in table.
    EXPECT_FALSE(SW::Models::Game::Level::IsTutorialMode(2));
    Start(service);
    EXPECT_EQ(Fetched(), 1);
    // The threshold is inclusive: with 3 served, level 3 is still a tutorial level and level 4 is
    // not. Level 2 was refused before the fetch, so the built-in threshold lies below 2 and the
    // change must come from the backend.
    EXPECT_TRUE(SW::Models::Game::Level::IsTutorialMode(3));
    EXPECT_FALSE(SW::Models::Game::Level::IsTutorialMode(4));
    // Keys the backend does not serve read the defaults; keys nobody knows read empty.
    EXPECT_EQ(RemoteConfig::GetString("content_version_id"), "1");
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 15);
    EXPECT_EQ(RemoteConfig::GetString("x_only_served"), "here");
    EXPECT_EQ(RemoteConfig::GetString("x_nobody"), "");
    EXPECT_EQ(RemoteConfig::GetInt("x_nobody"), 0);
}

TEST_F(BackendRemoteConfigServiceTest, FetchesWithinTheCacheTimeStayOffTheNetwork)
{
    TelemetryServer server(R"({"misc_apprating_level_threshold": 4})");
    Engine::ScopedSettings settings(server.Settings());
    auto service = std::make_shared<BackendRemoteConfigService>();
    Start(service);
    // Two resumes within the hour.
    for (int minutes : {10, 50})
    {
        // Both times count from the first fetch and not from each other: 600 s and then 3000 s,
        // each under the hour.
        Engine::Clock::SetNow(1700000000.0 + minutes * 60);
        RemoteConfig::RefreshRemoteConfig(RemoteConfig::FetchCacheExpiration);
        Settle();
    }
    // Three fetched events but one request: a fetch answered from the cache still raises the
    // event, so listeners cannot take it as a sign of network traffic.
    EXPECT_EQ(service->NetworkFetches(), 1u);
    EXPECT_EQ(server.LogLines("GET /v0/config 200"), 1);
    EXPECT_EQ(Fetched(), 3);
    // 61 minutes are 3660 s after the first fetch, so the cached values are too old and a second
    // request goes out.
    Engine::Clock::SetNow(1700000000.0 + 61 * 60);
    RemoteConfig::RefreshRemoteConfig(RemoteConfig::FetchCacheExpiration);
    Settle();
    EXPECT_EQ(server.LogLines("GET /v0/config 200"), 2);

    // A restart within the hour reads the values it had at once and does not fetch.
    m_store.Reopen();
    // Dropping the service and making a new one leaves the preference store as the only place the
    // values can come from. The clock has not moved since the second fetch, so they still count as
    // fresh.
    RemoteConfig::Reset();
    auto restarted = std::make_shared<BackendRemoteConfigService>();
    Start(restarted);
    EXPECT_EQ(restarted->NetworkFetches(), 0u);
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 4);
}

TEST_F(BackendRemoteConfigServiceTest, AnAnswerItCannotReadKeepsTheLastGoodValues)
{
    TelemetryServer server(R"({"game_tutorial_level_threshold": 5})");
    // Created outside the block so that the same service, with its good values, lives on through
    // the broken answers below.
    auto service = std::make_shared<BackendRemoteConfigService>();
    {
        Engine::ScopedSettings settings(server.Settings());
        Start(service);
    }
    ASSERT_EQ(RemoteConfig::GetInt("game_tutorial_level_threshold"), 5);
    // The bodies are cut-off JSON, an array at the top, an array for the values, an object as a
    // single value, and no values at all. One unusable value is enough to refuse the whole answer.
    for (const char* broken :
         {"{\"values\": ", R"([1, 2])", R"({"values": [1]})",
          R"({"values": {"game_tutorial_level_threshold": {"nested": 1}}})", R"({"other": {}})"})
    {
        SCOPED_TRACE(broken);
        ConfigAnswerServer bad(broken);
        auto settings = server.Settings();
        // Only the address changes; the remaining settings are those of the good server.
        settings.ApiUrl = bad.Url();
        Engine::ScopedSettings scoped(settings);
        // A new capture for each body, so the count of one warning holds for that body alone.
        Engine::Log::Capture log;
        const int before = Fetched();
        // A cache time of 0 makes the stored values too old at once, so the request really reaches
        // the server with the broken body.
        RemoteConfig::RefreshRemoteConfig(0);
        Settle();
        EXPECT_EQ(Fetched(), before) << "a failed fetch raised the fetched event";
        EXPECT_EQ(
            log.Count(Engine::LogLevel::Warning, "[RC] the backend's remote configuration cannot be read"),
            1u);
        EXPECT_EQ(RemoteConfig::GetInt("game_tutorial_level_threshold"), 5);
    }
    // The kept values survive a restart too.
    m_store.Reopen();
    // This object is neither installed nor asked to fetch, so the 5 can only come from what was
    // stored.
    EXPECT_EQ(BackendRemoteConfigService().GetLong("game_tutorial_level_threshold"), 5);
}

TEST_F(BackendRemoteConfigServiceTest, ServedValuesOfTheWrongKindReadTheDefault)
{
    TelemetryServer server(R"({"misc_apprating_level_threshold": "many", "debug_debugger_enable": "yes",
                               "game_tutorial_level_threshold": 2.0, "x_big": 5000000000, "x_flag": "true",
                               "x_ratio": "0.75"})");
    Engine::ScopedSettings settings(server.Settings());
    Start(std::make_shared<BackendRemoteConfigService>());
    // Starts after the fetch, so it counts just the warnings that the reads below give.
    Engine::Log::Capture log;
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 15);
    // The second read repeats the first on purpose: the default comes back again, but the warning
    // is logged once for the key and not for each read.
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 15);
    EXPECT_EQ(RemoteConfig::GetString("misc_apprating_level_threshold"), "many");
    EXPECT_FALSE(RemoteConfig::GetBoolean("debug_debugger_enable"));
    // Served as 2.0, which has no fractional part and therefore passes as a whole number.
    EXPECT_EQ(RemoteConfig::GetInt("game_tutorial_level_threshold"), 2);
    // 5000000000 does not fit in 32 bits and is held at 2147483647; plain truncation would give
    // 705032704. GetLong below returns it unchanged.
    EXPECT_EQ(RemoteConfig::GetInt("x_big"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RemoteConfig::GetLong("x_big"), 5000000000);
    // Text is accepted where it spells a value of the wanted kind: "true" here and "0.75" for the
    // float, in contrast to "yes" and "many" above.
    EXPECT_TRUE(RemoteConfig::GetBoolean("x_flag"));
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("x_ratio"), 0.75f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        "[RC] misc_apprating_level_threshold as served is not a whole number"),
              1u);
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Warning, "[RC] debug_debugger_enable as served is not true or false"),
        1u);
}

} // namespace
