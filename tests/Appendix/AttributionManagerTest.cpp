/*
 * Runs AttributionManager against a local telemetry backend and reads the stored rows back to see
 * what really arrived. Startup queues a session event, TrackEvent_Level_Complete queues a level
 * event, and both leave the process only while API and AttributionManager are pumped, so the tests
 * call Settle before they look at the database. The manager keeps its state in statics, which the
 * fixture clears around each test. The cases cover the exact payloads, missing tokens or address,
 * consent, and the pause that splits sessions.
 */
#include "Appendix/AttributionManager.hpp"

#include "Appendix/API.hpp"
#include "Appendix/TelemetryTestServer.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

#include <gtest/gtest.h>

namespace
{
using Keel::Analytics::Consent;
using SW::Appendix::API;
using SW::Appendix::AttributionManager;
using TumbleTest::TelemetryServer;

class AttributionManagerTest : public ::testing::Test
{
protected:
    // The members below are already built when this body runs, so Reset meets this test's settings
    // and preference store and not those of the test before.
    AttributionManagerTest() { AttributionManager::Reset(); }
    ~AttributionManagerTest() override { AttributionManager::Reset(); }

    // Pumps until nothing waits or is on its way.
    bool Settle()
    {
        // Both counts have to be zero: an event leaves the waiting queue when its request is made,
        // yet it is in the database only once that request has been answered. API is pumped as
        // well because the requests travel through it.
        return TumbleTest::PumpUntil(
            []
            {
                API::Instance().Pump();
                AttributionManager::Pump();
            },
            []
            { return AttributionManager::WaitingEvents() == 0 && AttributionManager::PendingSends() == 0; });
    }
    std::vector<std::string> Events() const
    {
        // Ordering by id gives the order of arrival, which the tests compare as an exact list.
        return m_server.Column("SELECT name FROM analytics_events WHERE engine = 'attribution' ORDER BY id");
    }

    // Declared first because m_settings takes its values from the running server. Destruction goes
    // the other way round, so the settings go before the server they point to.
    TelemetryServer m_server;
    Engine::ScopedSettings m_settings{m_server.Settings()};
    Engine::ScopedPreferenceStore m_store;
};

TEST_F(AttributionManagerTest, SessionsAndWonLevelsReachTheBackendUnderTheirOwnNames)
{
    AttributionManager::Startup("FR", "attr-user");
    EXPECT_TRUE(AttributionManager::IsStarted());
    AttributionManager::TrackEvent_Level_Complete("Main", "12", "1");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Events(), (std::vector<std::string>{"attribution_session", "attribution_level_complete"}));
    // The parameters are compared as stored text, so the alphabetical order of the keys matters as
    // much as the values. The query has no engine filter, so a stray event of another engine would
    // fail here too.
    EXPECT_EQ(m_server.Column("SELECT user_id || ' ' || parameters FROM analytics_events ORDER BY id"),
              (std::vector<std::string>{
                  R"(attr-user {"app_token":"app-token-3","country":"FR","environment":"production",)"
                  R"("partner_sharing":true,"user_id":"attr-user"})",
                  R"(attr-user {"app_token":"app-token-3","country":"FR","environment":"production",)"
                  R"("event_token":"level-token-5","gameplay":"Main","level":"12","partner_sharing":true,)"
                  R"("user_id":"attr-user","version":"1"})"}));
    // No event buffering: one request each.
    EXPECT_EQ(m_server.LogLines("POST /v0/analytics/events 201"), 2);
}

TEST_F(AttributionManagerTest, TokensAreSettingsAndWithoutThemNothingIsSent)
{
    auto settings = m_server.Settings();
    // Only the level event loses its token. The app token stays, so the session event is still
    // expected.
    settings.AttributionLevelCompleteToken.clear();
    {
        Engine::ScopedSettings noEventToken(settings);
        AttributionManager::Startup("FR", "attr-user");
        AttributionManager::TrackEvent_Level_Complete("Main", "3", "1");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Events(), (std::vector<std::string>{"attribution_session"}));
    }
    // The first part left the manager started. Without this reset, IsStarted would still be true
    // in the offline case below.
    AttributionManager::Reset();
    {
        // Offline: nothing to send to.
        auto offline = m_server.Settings();
        offline.ApiUrl.clear();
        Engine::ScopedSettings scoped(offline);
        AttributionManager::Startup("FR", "attr-user");
        EXPECT_FALSE(AttributionManager::IsStarted());
    }
    // The address in this copy is still the server's, so it is the empty app token alone that
    // keeps the manager from starting here.
    settings.AttributionAppToken.clear();
    Engine::ScopedSettings noAppToken(settings);
    AttributionManager::Startup("FR", "attr-user");
    EXPECT_FALSE(AttributionManager::IsStarted());
    AttributionManager::TrackEvent_Level_Complete("Main", "4", "1");
    ASSERT_TRUE(Settle());
    // The one event is the session of the first part; the offline start, the start without an app
    // token and level 4 added nothing.
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(AttributionManagerTest, ARefusedConsentTurnsMeasurementAndPartnerSharingOff)
{
    // The refusal is stored before Startup, so it already holds when the first session would be
    // queued.
    Keel::Storage::PrefStorage::SetObject(Keel::Storage::PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT,
                                          Keel::Storage::Consent::Disagree);
    AttributionManager::Startup("FR", "attr-user");
    EXPECT_FALSE(AttributionManager::IsMeasurementEnabled());
    EXPECT_FALSE(AttributionManager::IsPartnerSharingEnabled());
    AttributionManager::TrackEvent_Level_Complete("Main", "5", "1");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Events().empty()) << "not even the first session";

    // Unknown leaves the service as it was; Agree turns both on.
    Consent consent = Consent::Unknown;
    // The source reads the local variable by reference, so the test changes the answer by
    // assigning to it and then calling RefreshPrivacy.
    AttributionManager::SetConsentSource([&] { return consent; });
    AttributionManager::RefreshPrivacy();
    EXPECT_FALSE(AttributionManager::IsMeasurementEnabled());
    consent = Consent::Agree;
    AttributionManager::RefreshPrivacy();
    EXPECT_TRUE(AttributionManager::IsMeasurementEnabled());
    EXPECT_TRUE(AttributionManager::IsPartnerSharingEnabled());
    AttributionManager::TrackEvent_Level_Complete("Main", "6", "1");
    ASSERT_TRUE(Settle());
    // Level 5 was tracked while measurement was off and is dropped, not kept for later. Turning
    // measurement on does not make up for the session that was skipped at Startup either.
    EXPECT_EQ(Events(), (std::vector<std::string>{"attribution_level_complete"}));
    // The source refers to a local of this test, so it is taken out before that local goes out of
    // scope.
    AttributionManager::SetConsentSource(nullptr);
}

TEST_F(AttributionManagerTest, NothingGoesInTheBackgroundAndALongAbsenceStartsASession)
{
    Engine::ScopedClock clock(1700000000);
    AttributionManager::Startup("FR", "attr-user");
    ASSERT_TRUE(Settle());
    AttributionManager::OnApplicationPause(true);
    AttributionManager::TrackEvent_Level_Complete("Main", "7", "1");
    // Settle would wait for an empty queue, which must not happen while paused. A fixed number of
    // rounds gives the event ample chance to leave, and it has to be waiting still.
    for (int i = 0; i < 50; ++i)
    {
        API::Instance().Pump();
        AttributionManager::Pump();
    }
    EXPECT_EQ(AttributionManager::WaitingEvents(), 1u);
    // Back within half an hour: the same session.
    Engine::Clock::Advance(20 * 60);
    AttributionManager::OnApplicationPause(false);
    ASSERT_TRUE(Settle());
    AttributionManager::OnApplicationPause(true);
    // 31 minutes are 1860 s, just over the 1800 s of half an hour, while the earlier absence of
    // 1200 s stayed under it.
    Engine::Clock::Advance(31 * 60);
    AttributionManager::OnApplicationPause(false);
    ASSERT_TRUE(Settle());
    // The first return only released the held level event; the second one added the second
    // session.
    EXPECT_EQ(Events(), (std::vector<std::string>{"attribution_session", "attribution_level_complete",
                                                  "attribution_session"}));
}

} // namespace
