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
#include "Appendix/Player.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CrashHandler.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Notifications.hpp"
#include "Features/Localization/LocaleManager.hpp"

namespace SW::Controllers::Views
{
using Keel::Analytics::Analytics;
using Keel::Analytics::Consent;

namespace
{
constexpr std::string_view CT_TAG = "[QT4]";
constexpr std::string_view CT_ANALYTICS_FOLDER = "analytics";
} // namespace

ShellTelemetry::ShellTelemetry(Engine::App& app)
{
    const auto data = Engine::DataFolder::Get();
    m_crashFolder = data / Engine::Platform::CrashReportFolder::CT_FOLDER;
    std::string error;
    if (!Engine::Platform::CrashHandler::TryInstall(m_crashFolder, error))
        Engine::Log::Warning(CT_TAG, "crash reports are off: " + error);
    Engine::CrashContext::KeepLogLines(true);

    // The player record carries the push token to the backend.
    Appendix::API::InstallPlayerBackend();
    Appendix::AppToolkit::TrackAppLaunch();
    Appendix::RemoteConfig::SetDefaultsRemoteConfig(Appendix::RemoteConfig::DefaultsRemoteConfig());
    Appendix::RemoteConfig::SetService(std::make_shared<Appendix::BackendRemoteConfigService>());
    Appendix::AttributionManager::Startup(
        Norva::Features::Localization::LocaleManager::GameLocale()->CountryCode(),
        Appendix::Player::GetUserID());
    InitializeAnalyticsAndRemoteConfig();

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

void ShellTelemetry::InitializeAnalyticsAndRemoteConfig()
{
    const std::string userID = Appendix::Player::GetUserID();
    Keel::Analytics::GameAnalyticsEngine::SetCustomUserId(userID);
    Keel::Analytics::FirebaseAnalyticsEngine::SetUserId(userID);
    const Consent consent = Appendix::AppLifecycle::GetRawAnalyticsConsent();
    // A player who refused analytics has nothing sent, crash reports neither.
    if (consent == Consent::Disagree)
        Appendix::CrashReports::DiscardPending(m_crashFolder);
    Analytics::Setup(consent,
                     {std::make_shared<Keel::Analytics::GameAnalyticsEngine>(Engine::DataFolder::Get() /
                                                                             CT_ANALYTICS_FOLDER),
                      std::make_shared<Keel::Analytics::FirebaseAnalyticsEngine>(
                          std::make_shared<Appendix::BackendAnalyticsUplink>())},
                     [this, userID](const std::string& engineID)
                     {
                         if (engineID != Keel::Analytics::FirebaseAnalyticsEngine::CT_ENGINE_ID)
                             return;
                         Engine::CrashContext::SetUserId(userID);
                         Appendix::RemoteConfig::Initialize(true);
                         Appendix::AppToolkit::RefreshUserProperties();
                         if (Analytics::CurrentConsent() != Consent::Disagree)
                             Appendix::CrashReports::SendPending(m_crashFolder);
                     });
}

ShellTelemetry::~ShellTelemetry()
{
    m_tokens.clear();
    m_lifecycle.OnApplicationQuit();
    m_notifications.OnDisable();
    Engine::Platform::Notifications::Stop();
    m_lifecycle.OnDisable();
    Analytics::Reset();
    Appendix::RemoteConfig::SetService(nullptr);
    Engine::CrashContext::KeepLogLines(false);
    Engine::Platform::CrashHandler::Uninstall();
}

} // namespace SW::Controllers::Views
