/*
 * Runs the start-up of the app as two coroutines side by side: one initializes settings, player
 * data and services in a fixed order, the other loads the main scene but holds back its
 * activation. The initialization crosses the privacy question through callbacks, so its second
 * half starts only after consent has been dealt with. Each sequence sets its own flag and then
 * calls LoadingCompleted, which activates the main scene once both flags are set, whichever comes
 * last.
 */
#include "Controllers/Scenes/StartupSceneController.hpp"

#include "Appendix/API.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Privacy.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Appendix/Settings.hpp"
#include "Controllers/Views/PrivacyPopup.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Save/SaveManager.hpp"
#include "Framework/Shared/Spinner.hpp"

#include <exception>

namespace SW::Controllers::Scenes
{
using Appendix::Privacy;
using Engine::Log;
using Engine::LogTag::QT4;
using Norva::Features::Localization::LocaleManager;

void StartupSceneController::Start()
{
    // The game locale is settled before anything shows text.
    LocaleManager::Warmup();
    Engine::App::SetTargetFrameRate(CT_TARGET_FRAME_RATE);
    // A missing loader is logged but not fatal: both sequences below run without it.
    if (m_loader != nullptr)
        m_loader->Toggle(true);
    else
        Log::Error(QT4, "the start-up scene has no loader");
    StartRoutine(StackInitializationAsync([this] { LoadingCompleted(); }));
    StartRoutine(SceneLoadingAsync([this] { LoadingCompleted(); }));
}

Engine::Routine StartupSceneController::SceneLoadingAsync(std::function<void()> _onComplete)
{
    // Lets the current frame finish before the load begins.
    co_await Engine::EndOfFrame();
    m_sceneLoadOP = Engine::SceneManager::LoadSceneAsync(CT_MAIN_SCENE);
    // Leaving here skips the callback, so the ready flag stays false and the app remains on the
    // start-up scene.
    if (m_sceneLoadOP == nullptr)
    {
        Log::Error(
            QT4, Engine::Format("the scene \"{0}\" cannot be loaded: the game cannot start", CT_MAIN_SCENE));
        co_return;
    }
    // Loaded, it waits until both sequences are done.
    m_sceneLoadOP->AllowSceneActivation = false;
    // The wait runs from the start of the load, not from its end.
    co_await Engine::RealtimeSeconds(m_minWaitingTime);
    // Says that the minimum wait is over, not that the load has finished. The flag is set before
    // the callback because LoadingCompleted reads it.
    m_sceneLoadReady = true;
    _onComplete();
}

Engine::Routine StartupSceneController::StackInitializationAsync(std::function<void()> _onComplete)
{
    co_await Engine::EndOfFrame();
    // Both exist from now on, for every scene after this one.
    if (Norva::Core::SaveManager::Instance() == nullptr)
        Log::Error(QT4, "no SaveManager at start-up: the legacy save is not checked");
    if (Norva::FX::HapticManager::Instance() == nullptr)
        Log::Error(QT4, "no HapticManager in the start-up scene: haptics stay off");
    // The yields between the steps spread the work over several frames, so the loader can keep
    // turning.
    co_await Engine::NextFrame();

    m_hooks.TrackAppLaunch();
    co_await Engine::EndOfFrame();

    Appendix::Settings::Initialize();
    Appendix::RemoteConfig::SetDefaultsRemoteConfig(Appendix::RemoteConfig::DefaultsRemoteConfig());
    co_await Engine::EndOfFrame();

    // The player's backend record (teams, rankings) goes through the backend client, when there is one.
    if (!Appendix::API::IsOffline())
        Appendix::API::InstallPlayerBackend();
    // Comes after the backend install, so that when online the backend is already in place.
    Appendix::Player::Warmup();
    Norva::Features::Economy::Wallet::CreditCurrencyInitialBalancesEventually();
    // The lives service came up before the first balances: a fresh save is full, not regenerating.
    Norva::Features::Lives::LivesManager::UpdateRegeneration();
    co_await Engine::EndOfFrame();

    // This coroutine does not wait for the answer and may end long before it, hence the lambda's
    // own copy of the callback. With consent already given, the continuation starts right away.
    HandlePrivacyFlow([this, _onComplete] { StartRoutine(PostInitializationStack(_onComplete)); });
    co_await Engine::NextFrame();
}

void StartupSceneController::HandlePrivacyFlow(std::function<void()> _onComplete)
{
    // Both consents must be Agree to skip the question; agreeing to ads but not to analytics still
    // opens the popup.
    if (Privacy::GetConsent(Privacy::ConsentType::Ads) == Privacy::Consent::Agree &&
        Privacy::GetConsent(Privacy::ConsentType::Analytics) == Privacy::Consent::Agree)
    {
        AfterConsent(_onComplete);
        return;
    }
    if (m_privacyPopup == nullptr)
    {
        // Without the question there is no answer to wait for: start-up must not hang.
        Log::Error(QT4, "the start-up scene has no privacy popup: consent is not asked");
        AfterConsent(_onComplete);
        return;
    }
    m_privacyPopup->OpenFromStartup([this, _onComplete] { AfterConsent(_onComplete); });
}

void StartupSceneController::AfterConsent(const std::function<void()>& _onComplete)
{
    // On iOS the continuation is handed to the hook, so whatever is installed there must call it,
    // even after a refusal, or start-up never completes.
    if (Privacy::GetUserType() == Privacy::UserType::iOS)
        m_hooks.RequestTrackingAuthorization(_onComplete);
    else
        _onComplete();
}

Engine::Routine StartupSceneController::PostInitializationStack(std::function<void()> _onComplete)
{
    // Relies on earlier steps: the locale was settled in Start and the player was warmed up before
    // the privacy flow.
    m_hooks.StartAttribution(LocaleManager::GameLocale()->CountryCode(), Appendix::Player::GetUserID());
    co_await Engine::EndOfFrame();
    co_await InitializeAnalyticsAndRemoteConfig();
    co_await Engine::EndOfFrame();
    // Set before the callback, which would otherwise find the initialization unfinished and leave
    // the main scene waiting.
    m_initStackReady = true;
    _onComplete();
}

Engine::Routine StartupSceneController::InitializeAnalyticsAndRemoteConfig()
{
    // Read once and kept across the yields, so every service below receives the same id.
    const std::string userID = Appendix::Player::GetUserID();
    try
    {
        // A standard exception from this layer is logged and start-up goes on to analytics, so the
        // game can start without online services.
        m_hooks.InitializeOnlineServices(CT_ENVIRONMENT, userID);
    }
    catch (const std::exception& e)
    {
        Log::Error(QT4, Engine::Format("the online services layer failed to start: {0}", e.what()));
    }
    co_await Engine::EndOfFrame();

    // The ids are handed over before the engines are set up.
    m_hooks.SetGameAnalyticsUserID(userID);
    m_hooks.SetFirebaseAnalyticsUserID(userID);
    co_await Engine::EndOfFrame();

    const std::int32_t consent = Privacy::GetRawAnalyticsConsent();
    // An engine may report after the main scene has replaced this controller. The callback
    // therefore owns copies of the hooks and the id and does not capture this.
    m_hooks.SetupAnalytics(consent, [hooks = m_hooks, userID](const std::string& engineID)
                           { OnEngineInitializationComplete(hooks, userID, engineID); });
    co_await Engine::EndOfFrame();
}

void StartupSceneController::OnEngineInitializationComplete(const ServiceHooks& hooks,
                                                            const std::string& userID,
                                                            const std::string& engineID)
{
    // Remote configuration waits for the Firebase engine; the other engines start nothing.
    if (engineID != CT_FIREBASE_ENGINE_ID)
        return;
    hooks.SetCrashReporterUserID(userID);
    Appendix::RemoteConfig::Initialize(true);
    hooks.RefreshUserProperties();
}

void StartupSceneController::LoadingCompleted()
{
    // Called once by each sequence that completes. If initialization ends after 1 second and the
    // wait after 2, the first call does nothing and the second releases the scene.
    if (m_initStackReady && m_sceneLoadReady && m_sceneLoadOP != nullptr)
        m_sceneLoadOP->AllowSceneActivation = true;
}

} // namespace SW::Controllers::Scenes
