/*
 * Runs the engine that sends analytics to the backend against a test server and checks what
 * arrives in its event table. A typical test sets the facade up, pumps until the engine's start-up
 * check is done, logs some events, flushes, waits and reads the rows back with SQL. Waiting means
 * pumping both the API and the facade, so the tests wait through Pump instead of sleeping. The
 * user id and the facade are static state, which the fixture sets up and clears around each test.
 */
#include "Analytics/FirebaseAnalyticsEngine.hpp"

#include "Analytics/Analytics.hpp"
#include "Analytics/GameAnalyticsEngine.hpp"
#include "Appendix/API.hpp"
#include "Appendix/BackendAnalyticsUplink.hpp"
#include "Appendix/TelemetryTestServer.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
using Keel::Analytics::Analytics;
using Keel::Analytics::AnalyticsParameters;
using Keel::Analytics::Consent;
using Keel::Analytics::FirebaseAnalyticsEngine;
using Keel::Analytics::GameAnalyticsEngine;
using SW::Appendix::API;
using SW::Appendix::BackendAnalyticsUplink;
using TumbleTest::TelemetryServer;

class FirebaseAnalyticsEngineTest : public ::testing::Test
{
protected:
    FirebaseAnalyticsEngineTest() { FirebaseAnalyticsEngine::SetUserId("fb-user"); }
    ~FirebaseAnalyticsEngineTest() override
    {
        // Runs before the members are destroyed, so the facade lets go of its engines while the
        // server and the settings still exist.
        Analytics::Reset();
        FirebaseAnalyticsEngine::SetUserId("");
    }

    // Each call makes a separate engine with its own uplink; it takes part only once it is passed
    // to Analytics::Setup.
    std::shared_ptr<FirebaseAnalyticsEngine> Engine(FirebaseAnalyticsEngine::Limits limits = {})
    {
        return std::make_shared<FirebaseAnalyticsEngine>(std::make_shared<BackendAnalyticsUplink>(), limits);
    }
    // Sets the engines up and waits for the backend's engine to be ready.
    void SetUpReady(Consent consent, std::vector<std::shared_ptr<Keel::Analytics::IAnalyticsEngine>> engines)
    {
        bool ready = false;
        // Other engines report through the same callback. The "or" keeps the flag set once the
        // backend's engine has been seen, whatever id comes after it.
        Analytics::Setup(consent, engines,
                         [&](const std::string& id)
                         { ready = ready || id == FirebaseAnalyticsEngine::CT_ENGINE_ID; });
        ASSERT_TRUE(Pump([&] { return ready; })) << "the backend's engine did not get ready";
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10.0)
    {
        return TumbleTest::PumpUntil(
            []
            {
                API::Instance().Pump();
                Analytics::Pump();
            },
            done, seconds);
    }
    // Both conditions are needed: after a failed send nothing is pending any more, but the events
    // are still waiting to go again.
    bool FlushAndWait(const FirebaseAnalyticsEngine& engine)
    {
        Analytics::Flush();
        return Pump([&] { return engine.WaitingEvents() == 0 && Analytics::PendingSends() == 0; });
    }
    // Ordered by row id, so the list shows the order in which the server stored the events.
    std::vector<std::string> Names() const
    {
        return m_server.Column(
            "SELECT name FROM analytics_events WHERE engine = 'firebase_analytics' ORDER BY id");
    }

    // Must stay the first member: the settings below are made from it, and being destroyed last it
    // outlives them.
    TelemetryServer m_server;
    Engine::ScopedSettings m_settings{m_server.Settings()};
    Engine::ScopedPreferenceStore m_store;
    TumbleTest::TempDir m_dir;
};

// The same calls go to an engine that writes a local file and to the backend's engine, so the
// difference between the two shows what was lost before readiness.
TEST_F(FirebaseAnalyticsEngineTest, EventsBeforeTheStartUpCheckReachOnlyTheJournal)
{
    auto journal = std::make_shared<GameAnalyticsEngine>(m_dir.Path());
    auto backend = Engine();
    bool ready = false;
    Analytics::Setup(Consent::Unknown, {journal, backend},
                     [&](const std::string& id) { ready = ready || id == "firebase_analytics"; });
    // Nothing has been pumped since the set-up, so the start-up check cannot have finished yet.
    EXPECT_FALSE(backend->IsReadyToUse());
    // This event and the locale come too early for the backend. Neither is sent later: the row
    // read below has no locale among its user properties.
    Analytics::LogLevelStart("1", "3", "");
    Analytics::SetUserProperty("locale", "de-DE");
    ASSERT_TRUE(Pump([&] { return ready; }));
    EXPECT_TRUE(backend->IsReadyToUse());
    Analytics::SetUserProperty("progress_level", "3");
    Analytics::LogLevelEnd(true, "1", "3", "", 42);
    ASSERT_TRUE(FlushAndWait(*backend));

    EXPECT_EQ(Names(), (std::vector<std::string>{"level_end"}));
    // User properties travel with each event. The empty third name of the level leaves no
    // parameter, and the success flag arrives as the text "True".
    EXPECT_EQ(
        m_server.Column("SELECT user_id || ' ' || app_version || ' ' || parameters || ' ' || user_properties "
                        "FROM analytics_events"),
        (std::vector<std::string>{
            R"(fb-user 0.1 {"level_name":"3","score":42,"success":"True","world":"1"} {"progress_level":"3"})"}));
    std::ifstream in(m_dir / "game_analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    // One line each for the level's start and end; setting a user property adds none.
    EXPECT_EQ(lines, 2);
}

// Compares names and parameters as raw JSON text, so the types count too: 5000000000 must arrive
// as a number and not as a string, and the keys in alphabetical order.
TEST_F(FirebaseAnalyticsEngineTest, EachCallBecomesItsServicesEventWithTypedParameters)
{
    auto backend = Engine();
    SetUpReady(Consent::Agree, {backend});
    // Three of these change on the way: the bool becomes the text "True", the text of 150
    // characters is cut to 100, and "bad-name" is left out of the event.
    Analytics::LogEvent("use_booster_a", AnalyticsParameters{{"rank", 12},
                                                             {"big", std::int64_t{5000000000}},
                                                             {"ratio", 0.5f},
                                                             {"infinite", true},
                                                             {"levelId", std::string(150, 'x')},
                                                             {"bad-name", 1}});
    Analytics::LogEvent("combo", "factor", 3.25);
    Analytics::LogLevelStart(4);
    // A level that was not won is sent without a success parameter, rather than with "False".
    Analytics::LogLevelEnd(4, false);
    // The empty first name is left out, while the third one arrives as "sublevel".
    Analytics::LogLevelStart("", "5", "b");
    Analytics::LogLevelUp(6);
    // Of the two last texts none is sent for earned currency; for spent currency only the item's
    // name, "A", is.
    Analytics::LogEarnVirtualCurrency("coins", 50, "reward", "levelchest");
    Analytics::LogSpendVirtualCurrency("coins", 900, "catchup", "A");
    Analytics::LogTutorialBegin();
    Analytics::LogTutorialComplete();
    ASSERT_TRUE(FlushAndWait(*backend));
    EXPECT_EQ(m_server.Column("SELECT name || ' ' || parameters FROM analytics_events ORDER BY id"),
              (std::vector<std::string>{
                  R"(use_booster_a {"big":5000000000,"infinite":"True","levelId":")" + std::string(100, 'x') +
                      R"(","rank":12,"ratio":0.5})",
                  R"(combo {"factor":3.25})",
                  R"(level_start {"level_name":"4"})",
                  R"(level_end {"level_name":"4"})",
                  R"(level_start {"level_name":"5","sublevel":"b"})",
                  R"(level_up {"level":6})",
                  R"(earn_virtual_currency {"value":50,"virtual_currency_name":"coins"})",
                  R"(spend_virtual_currency {"item_name":"A","value":900,"virtual_currency_name":"coins"})",
                  "tutorial_begin {}",
                  "tutorial_complete {}",
              }));
}

// Seven events with at most three to a batch go as 3 + 3 + 1, hence the three posts in the
// server's log.
TEST_F(FirebaseAnalyticsEngineTest, BatchesHoldNoMoreThanTheLimitsInTheOrderLogged)
{
    FirebaseAnalyticsEngine::Limits limits;
    limits.MaxBatchEvents = 3;
    auto backend = Engine(limits);
    SetUpReady(Consent::Agree, {backend});
    for (int i = 0; i < 7; ++i)
        Analytics::LogEvent("e" + std::to_string(i));
    ASSERT_TRUE(FlushAndWait(*backend));
    EXPECT_EQ(Names(), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4", "e5", "e6"}));
    EXPECT_EQ(m_server.LogLines("POST /v0/analytics/events 201"), 3);

    // Bytes bound a batch too; the backend's own limits win over larger ones of ours.
    limits.MaxBatchEvents = 1000;
    limits.MaxBatchBytes = 1200;
    // A second set-up on the same server: its rows and log lines add to those of the first half,
    // so the checks below filter by name or count on top of the first three posts.
    auto bytes = Engine(limits);
    SetUpReady(Consent::Agree, {bytes});
    // The 1000 asked for is cut to the backend's 100, while 1200 bytes is the smaller limit and
    // stays.
    EXPECT_EQ(bytes->CurrentLimits().MaxBatchEvents, 100u);
    EXPECT_EQ(bytes->CurrentLimits().MaxBatchBytes, 1200u);
    // The texts alone make 8 * 90 = 720 bytes, and the names and JSON around them take the total
    // past 1200, while eight events are far from the limit of 100. So only the byte limit can
    // split them.
    for (int i = 0; i < 8; ++i)
        bytes->LogEvent("sized", AnalyticsParameters{{"text", std::string(90, 'a' + i)}});
    ASSERT_TRUE(FlushAndWait(*bytes));
    EXPECT_EQ(m_server.Column("SELECT COUNT(*) FROM analytics_events WHERE name = 'sized'"),
              (std::vector<std::string>{"8"}));
    // A lower bound, because the exact split depends on how many bytes each event takes once
    // written out.
    EXPECT_GE(m_server.LogLines("POST /v0/analytics/events 201"), 3 + 2);
}

TEST_F(FirebaseAnalyticsEngineTest, ARefusedConsentKeepsAndSendsNothing)
{
    auto backend = Engine();
    SetUpReady(Consent::Agree, {backend});
    Analytics::LogEvent("before_refusal");
    // The event only waits here, as nothing has been flushed; that gives the refusal something to
    // discard.
    EXPECT_EQ(backend->WaitingEvents(), 1u);
    Analytics::SetAnalyticsConsent(Consent::Disagree);
    EXPECT_FALSE(backend->IsCollectionEnabled());
    // The refusal empties the queue at once, so events logged under an earlier consent are not
    // sent either.
    EXPECT_EQ(backend->WaitingEvents(), 0u);
    Analytics::LogEvent("while_refused");
    ASSERT_TRUE(FlushAndWait(*backend));
    EXPECT_TRUE(Names().empty());

    // For this engine an unknown consent allows collecting, so only Disagree stops it. The event
    // logged during the refusal is gone for good and does not turn up now.
    Analytics::SetAnalyticsConsent(Consent::Unknown);
    Analytics::LogEvent("after_unknown");
    ASSERT_TRUE(FlushAndWait(*backend));
    EXPECT_EQ(Names(), (std::vector<std::string>{"after_unknown"}));
}

// Both cases end without readiness but differ in how loudly they say so: an error when a backend
// is set but does not answer, plain information when none is set.
TEST_F(FirebaseAnalyticsEngineTest, WithoutAnAnsweringBackendTheEngineNeverGetsReady)
{
    struct Case
    {
        const char* What;
        std::string Url;
        Engine::LogLevel Level;
        const char* Line;
    } cases[] = {
        {"nothing listens", "http://127.0.0.1:" + std::to_string(TumbleTest::ClosedPort()),
         Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: 0 "},
        // Playing offline is the build's choice, not a failure.
        {"offline", "", Engine::LogLevel::Info,
         "Could not resolve all Firebase dependencies: no backend is set"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        // Only the address differs from the working settings, so nothing else can explain the
        // failure.
        auto settings = m_server.Settings();
        settings.ApiUrl = c.Url;
        Engine::ScopedSettings scoped(settings);
        // Has to exist before the set-up, so that the line is caught whenever it is written.
        Engine::Log::Capture log;
        auto backend = Engine();
        bool ready = false;
        Analytics::Setup(Consent::Agree, {backend}, [&](const std::string&) { ready = true; });
        // Readiness never comes, so the log line is the sign that the check has ended.
        EXPECT_TRUE(Pump([&] { return log.Contains("Could not resolve"); }));
        EXPECT_EQ(log.Count(c.Level, c.Line), 1u);
        // An engine that is not ready drops events instead of queueing them, so the number waiting
        // stays 0.
        Analytics::LogEvent("dropped");
        EXPECT_FALSE(ready);
        EXPECT_FALSE(backend->IsReadyToUse());
        EXPECT_EQ(backend->WaitingEvents(), 0u);
        // Ends the run inside the loop, while the flag that the callback refers to and this case's
        // settings still exist.
        Analytics::Reset();
    }
}

TEST_F(FirebaseAnalyticsEngineTest, BatchesTheBackendDidNotAnswerGoAgainLater)
{
    FirebaseAnalyticsEngine::Limits limits;
    // A short first delay, so that the retry comes well within the ten seconds Pump waits by
    // default.
    limits.FirstRetryAfter = std::chrono::milliseconds(50);
    auto backend = Engine(limits);
    SetUpReady(Consent::Agree, {backend});
    {
        // The backend goes away for a while.
        auto away = m_server.Settings();
        away.ApiUrl = "http://127.0.0.1:" + std::to_string(TumbleTest::ClosedPort());
        // Holds only for this block. At its end the server's real address is back, and the next
        // attempt can succeed.
        Engine::ScopedSettings scoped(away);
        Engine::Log::Capture log;
        Analytics::LogEvent("kept_1");
        Analytics::LogEvent("kept_2");
        Analytics::Flush();
        // Waits for the failure to be logged as well as for the send to end, so the checks below
        // look at the state after the failed attempt.
        ASSERT_TRUE(
            Pump([&] { return Analytics::PendingSends() == 0 && log.Contains("sending 2 events failed"); }));
        // Both events are back in the queue: a batch without an answer is kept, not dropped.
        EXPECT_EQ(backend->WaitingEvents(), 2u);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Keel.Analytics]"), 0u) << "nothing was refused";
    }
    // No flush here: pumping alone must bring the engine to send again once its delay has passed.
    ASSERT_TRUE(Pump([&] { return backend->WaitingEvents() == 0; }));
    // Each event is stored once and in the order logged, so the failed attempt neither doubled nor
    // shuffled them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept_1", "kept_2"}));
}

} // namespace
