#include "Appendix/AppLifecycle.hpp"

#include "Analytics/Analytics.hpp"
#include "Analytics/FirebaseAnalyticsEngine.hpp"
#include "Analytics/GameAnalyticsEngine.hpp"
#include "Appendix/API.hpp"
#include "Appendix/AppStats.hpp"
#include "Appendix/AppToolkit.hpp"
#include "Appendix/AttributionManager.hpp"
#include "Appendix/BackendAnalyticsUplink.hpp"
#include "Appendix/BackendRemoteConfigService.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Privacy.hpp"
#include "Appendix/TelemetryTestServer.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
using Keel::Analytics::Analytics;
using Keel::Analytics::Consent;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using SW::Appendix::API;
using SW::Appendix::AppLifecycle;
using SW::Appendix::AppStats;
using SW::Appendix::AppToolkit;
using SW::Appendix::AttributionManager;
using SW::Appendix::RemoteConfig;
using TumbleTest::TelemetryServer;

class AppLifecycleTest : public ::testing::Test
{
protected:
    AppLifecycleTest()
    {
        Engine::Clock::SetUtcOffset(0);
        AttributionManager::Reset();
        RemoteConfig::Reset();
        m_journal = std::make_shared<Keel::Analytics::GameAnalyticsEngine>(m_dir.Path());
        m_backend = std::make_shared<Keel::Analytics::FirebaseAnalyticsEngine>(
            std::make_shared<SW::Appendix::BackendAnalyticsUplink>());
        bool ready = false;
        Analytics::Setup(Consent::Unknown, {m_journal, m_backend},
                         [&](const std::string& id) { ready = ready || id == "firebase_analytics"; });
        EXPECT_TRUE(Pump([&] { return ready; }));
        m_lifecycle.OnEnable();
    }
    ~AppLifecycleTest() override
    {
        m_lifecycle.OnDisable();
        Analytics::Reset();
        AttributionManager::Reset();
        RemoteConfig::Reset();
        Engine::CrashContext::Reset();
        Engine::Clock::UseSystemTimeZone();
    }

    bool Pump(const std::function<bool()>& done)
    {
        return TumbleTest::PumpUntil(
            [this]
            {
                API::Instance().Pump();
                m_lifecycle.Update();
            },
            done);
    }
    std::vector<Engine::Json> JournalLines() const
    {
        std::vector<Engine::Json> lines;
        std::ifstream in(m_dir / "game_analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(Engine::Json::parse(line));
        return lines;
    }

    TelemetryServer m_server;
    Engine::ScopedSettings m_settings{m_server.Settings()};
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{1700000000};
    TumbleTest::TempDir m_dir;
    std::shared_ptr<Keel::Analytics::GameAnalyticsEngine> m_journal;
    std::shared_ptr<Keel::Analytics::FirebaseAnalyticsEngine> m_backend;
    AppLifecycle m_lifecycle;
};

TEST_F(AppLifecycleTest, WalletFlowsBecomeCurrencyEventsAndUsageCounts)
{
    Wallet::Credit(500, Currency::Coins, false, "reward", "levelchest");
    ASSERT_TRUE(Wallet::Debit(120, Currency::Coins, false, "catchup", "A"));
    Wallet::Credit(2, Currency::FreeLives, false, "team", "gift");
    ASSERT_TRUE(Wallet::Debit(1, Currency::FreeLives, false, "freelive", "conversion"));
    // Without analytics: neither an event nor a count.
    ASSERT_TRUE(Wallet::Debit(10, Currency::Coins, false, "editor", "editor", false));

    EXPECT_EQ(AppStats::GetCoinsUsage(), 120);
    EXPECT_EQ(AppStats::GetFreeLivesUsage(), 1);
    std::vector<std::string> flows;
    for (const auto& line : JournalLines())
        flows.push_back(line["flow"].get<std::string>() + " " + line["currency"].get<std::string>() + " " +
                        std::to_string(line["amount"].get<int>()) + " " + line["itemId"].get<std::string>());
    EXPECT_EQ(flows, (std::vector<std::string>{"source coins 500 levelchest", "sink coins 120 A",
                                               "source freelives 2 gift", "sink freelives 1 conversion"}));
    Analytics::Flush();
    ASSERT_TRUE(Pump([&] { return m_backend->WaitingEvents() == 0 && Analytics::PendingSends() == 0; }));
    EXPECT_EQ(m_server.Column("SELECT name FROM analytics_events ORDER BY id"),
              (std::vector<std::string>{"earn_virtual_currency", "spend_virtual_currency",
                                        "earn_virtual_currency", "spend_virtual_currency"}));
}

TEST_F(AppLifecycleTest, AConsentUpdateReachesEveryEngineAndTheAttribution)
{
    AttributionManager::Startup("FR", "life-user");
    // The privacy popup's answer: stored and announced by the privacy store, which the lifecycle hears.
    auto answer = [](Keel::Storage::Consent consent)
    { SW::Appendix::Privacy::SetConsent(SW::Appendix::Privacy::ConsentType::Analytics, consent, true); };
    // An answer of the other kind is not the analytics one.
    SW::Appendix::Privacy::SetConsent(SW::Appendix::Privacy::ConsentType::Ads,
                                      Keel::Storage::Consent::Disagree, true);
    EXPECT_TRUE(m_journal->IsSubmissionEnabled());
    answer(Keel::Storage::Consent::Disagree);
    EXPECT_FALSE(m_journal->IsSubmissionEnabled());
    EXPECT_FALSE(m_backend->IsCollectionEnabled());
    EXPECT_FALSE(AttributionManager::IsMeasurementEnabled());
    answer(Keel::Storage::Consent::Agree);
    EXPECT_TRUE(m_journal->IsSubmissionEnabled());
    EXPECT_TRUE(AttributionManager::IsPartnerSharingEnabled());

    EXPECT_EQ(AppLifecycle::ConvertToAnalyticsConsent(static_cast<Keel::Storage::Consent>(7)),
              Consent::Unknown);
}

TEST_F(AppLifecycleTest, PauseAndResumeTrackTheLaunchAndRefreshTheRemoteConfiguration)
{
    auto service = std::make_shared<SW::Appendix::BackendRemoteConfigService>();
    RemoteConfig::SetService(service);
    RemoteConfig::Initialize(false);
    AppToolkit::TrackAppLaunch();
    m_lifecycle.OnApplicationPause(true);
    EXPECT_EQ(AppToolkit::GetLastAppPause(), 1700000000);
    Engine::Clock::Advance(86400);
    m_lifecycle.OnApplicationPause(false);
    EXPECT_EQ(AppToolkit::GetLaunchDays(), 2);
    ASSERT_TRUE(Pump([] { return API::Instance().PendingRequests() == 0; }));
    EXPECT_EQ(service->NetworkFetches(), 1u);
}

TEST_F(AppLifecycleTest, ANewLevelRefreshesTheUserPropertiesAndTheQuitSendsWhatWaits)
{
    SW::Appendix::Player::ReachNextLevel();
    SW::Appendix::Player::ReachNextLevel();
    std::string level;
    for (const auto& [name, value] : Engine::CrashContext::CustomKeys())
        level = name == "progress_level" ? value : level;
    EXPECT_EQ(level, "3");
    Analytics::LogEvent("last_before_quit");
    m_lifecycle.OnApplicationQuit();
    EXPECT_EQ(m_server.Column("SELECT name || ' ' || json_extract(user_properties, '$.progress_level') FROM "
                              "analytics_events"),
              (std::vector<std::string>{"last_before_quit 3"}));
}

} // namespace
