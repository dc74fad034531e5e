/*
 * Holds the telemetry together for one run: the constructor brings the base services up, the
 * destructor takes them down again in a set order. In between, the start-up scene drives the rest
 * through the callbacks from Hooks(), most of which only forward to static services.
 * SetupAnalytics is the one that needs this object, because it works on m_crashFolder: it drops
 * waiting crash reports when the player refused, or sends them once the Firebase engine is ready.
 * The crash handler is installed on that same folder, so the path has to be set before anything
 * else here.
 */
#include "Controllers/Views/ShellTelemetry.hpp"

#include "Analytics/Analytics.hpp"
#include "Analytics/FirebaseAnalyticsEngine.hpp"
#include "Analytics/GameAnalyticsEngine.hpp"
#include "Appendix/API.hpp"
#include "Appendix/AppToolkit.hpp"
#include "Appendix/AttributionManager.hpp"
#include "Appendix/BackendAnalyticsUplink.hpp"
#include "Appendix/BackendRemoteConfigService.hpp"
#include "Appendix/CrashReports.hpp"
#include "Appendix/Notifications.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CrashHandler.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Notifications.hpp"

namespace SW::Controllers::Views
{
using Keel::Analytics::Analytics;
using Keel::Analytics::Consent;

namespace
{
constexpr std::string_view CT_TAG = "[QT4]";
// Subfolder of the data folder that the GameAnalytics engine is given.
constexpr std::string_view CT_ANALYTICS_FOLDER = "analytics";
} // namespace

// The crash handler goes in first, so that a crash in one of the later steps is already covered.
ShellTelemetry::ShellTelemetry(Engine::App& app)
{
    const auto data = Engine::DataFolder::Get();
    m_crashFolder = data / Engine::Platform::CrashReportFolder::CT_FOLDER;
    std::string error;
    // A failed install costs only the crash reports: the reason is logged and the constructor goes
    // on, so the game still starts.
    if (!Engine::Platform::CrashHandler::TryInstall(m_crashFolder, error))
        Engine::Log::Warning(CT_TAG, "crash reports are off: " + error);
    Engine::CrashContext::KeepLogLines(true);

    // Start-up's Player.Warmup creates the backend record, which also carries the push token; an
    // offline game has no record to make and keeps it for a run with a backend.
    if (!Appendix::API::IsOffline())
        Appendix::API::InstallPlayerBackend();
    // Start-up installs the defaults; the values come from our backend once its engine is ready.
    Appendix::RemoteConfig::SetService(std::make_shared<Appendix::BackendRemoteConfigService>());

    // Both are enabled before the pump and the pause subscription exist, so neither gets an Update
    // or a pause call ahead of its OnEnable.
    m_lifecycle.OnEnable();
    m_notifications.OnEnable();
    m_tokens.push_back(app.AddPump(
        [this]
        {
            m_lifecycle.Update();
            m_notifications.Update();
        }));
    m_tokens.push_back(app.SubscribeApplicationPause(
        [this](bool paused)
        {
            m_lifecycle.OnApplicationPause(paused);
            m_notifications.OnApplicationPause(paused);
        }));
}

Scenes::ServiceHooks ShellTelemetry::Hooks()
{
    Scenes::ServiceHooks hooks;
    hooks.TrackAppLaunch = [] { Appendix::AppToolkit::TrackAppLaunch(); };
    hooks.RequestTrackingAuthorization = [](std::function<void()> _onComplete)
    { Appendix::AttributionManager::RequestTrackingAuthorization(_onComplete); };
    hooks.StartAttribution = [](const std::string& countryCode, const std::string& userID)
    { Appendix::AttributionManager::Startup(countryCode, userID); };
    hooks.SetGameAnalyticsUserID = [](const std::string& userID)
    { Keel::Analytics::GameAnalyticsEngine::SetCustomUserId(userID); };
    hooks.SetFirebaseAnalyticsUserID = [](const std::string& userID)
    { Keel::Analytics::FirebaseAnalyticsEngine::SetUserId(userID); };
    // This hook alone captures this, so it is the reason the hooks must not outlive the object.
    hooks.SetupAnalytics = [this](std::int32_t consent, Scenes::ServiceHooks::EngineReady onEngineReady)
    { SetupAnalytics(consent, onEngineReady); };
    hooks.SetCrashReporterUserID = [](const std::string& userID) { Engine::CrashContext::SetUserId(userID); };
    hooks.RefreshUserProperties = [] { Appendix::AppToolkit::RefreshUserProperties(); };
    hooks.InitializeNotifications = [] { Appendix::Notifications::Initialize(); };
    hooks.SubscribeNotificationHandlers = []
    { return Appendix::NotificationScheduler::SubscribePushHandlers(); };
    hooks.TrackHighestReachedLevel = [](std::int32_t level)
    { Appendix::AppToolkit::TrackHighestReachedLevel(level); };
    return hooks;
}

void ShellTelemetry::SetupAnalytics(std::int32_t consentValue,
                                    const Scenes::ServiceHooks::EngineReady& onEngineReady)
{
    // Privacy's raw analytics answer uses the analytics layer's values.
    const auto consent = static_cast<Consent>(consentValue);
    // A player who refused analytics has nothing sent, crash reports neither.
    if (consent == Consent::Disagree)
        Appendix::CrashReports::DiscardPending(m_crashFolder);
    // Setup runs for a refusal too; the consent value goes along with the engines. The ready
    // callback is captured by copy, as an engine may report after this method has returned and the
    // caller's reference is gone.
    Analytics::Setup(consent,
                     {std::make_shared<Keel::Analytics::GameAnalyticsEngine>(Engine::DataFolder::Get() /
                                                                             CT_ANALYTICS_FOLDER),
                      std::make_shared<Keel::Analytics::FirebaseAnalyticsEngine>(
                          std::make_shared<Appendix::BackendAnalyticsUplink>())},
                     [this, onEngineReady](const std::string& engineID)
                     {
                         // The caller may pass an empty function. It runs before the reports go
                         // out, so what start-up sets on ready is in place by then. The
                         // GameAnalytics id ends here; the Firebase id goes on to the reports,
                         // with the consent read afresh instead of taken from the call.
                         if (onEngineReady)
                             onEngineReady(engineID);
                         // The crash reporter has its user id now; the reports left by an earlier
                         // run go to our backend, as its engine passed its start-up check.
                         if (engineID == Keel::Analytics::FirebaseAnalyticsEngine::CT_ENGINE_ID &&
                             Analytics::CurrentConsent() != Consent::Disagree)
                             Appendix::CrashReports::SendPending(m_crashFolder);
                     });
}

// The tokens go first, so no frame or pause callback reaches the two helpers while they shut down.
// The quit call comes before Analytics::Reset, while the engines can still take its events, and
// the crash handler goes last to cover the steps before it.
ShellTelemetry::~ShellTelemetry()
{
    m_tokens.clear();
    m_lifecycle.OnApplicationQuit();
    m_notifications.OnDisable();
    Engine::Platform::Notifications::Stop();
    m_lifecycle.OnDisable();
    Analytics::Reset();
    // RemoteConfig is reached through static calls and would otherwise keep the service after this
    // object is gone.
    Appendix::RemoteConfig::SetService(nullptr);
    Engine::CrashContext::KeepLogLines(false);
    Engine::Platform::CrashHandler::Uninstall();
}

} // namespace SW::Controllers::Views
