/*
 * Routes app-level moments and events to the analytics, attribution, remote configuration and play
 * statistics. OnEnable fills m_tokens with subscriptions whose handlers pass on consent answers,
 * wallet movements, locale changes and new levels, and OnDisable ends them by clearing the tokens.
 * The frame loop drives the rest: Update pumps, OnApplicationPause handles both directions, and
 * OnApplicationQuit does a last flush with a bounded wait.
 */
#include "Appendix/AppLifecycle.hpp"

#include "Analytics/Analytics.hpp"
#include "Appendix/API.hpp"
#include "Appendix/AppStats.hpp"
#include "Appendix/AppToolkit.hpp"
#include "Appendix/AttributionManager.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Privacy.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Features/Economy/CurrencyExtensions.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Localization/LocaleManager.hpp"

#include <thread>

namespace SW::Appendix
{
using Keel::Analytics::Analytics;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::CurrencyExtensions;
using Norva::Features::Economy::Wallet;

namespace
{
AppLifecycle* g_instance = nullptr;
}

AppLifecycle::AppLifecycle()
{
    g_instance = this;
}

AppLifecycle::~AppLifecycle()
{
    // The subscriptions go first because several of their lambdas hold this; an event raised later
    // would otherwise call into a destroyed object.
    OnDisable();
    // If another object was constructed since, the pointer is already that one's and must be left
    // alone.
    if (g_instance == this)
        g_instance = nullptr;
}

AppLifecycle* AppLifecycle::Instance()
{
    return g_instance;
}

void AppLifecycle::OnEnable()
{
    // A second call would subscribe every handler again, and one debit would then be logged twice.
    if (IsEnabled())
        return;
    m_tokens.push_back(Privacy::OnConsentUpdated.Subscribe(
        [this](Privacy::ConsentType type, Privacy::Consent consent)
        {
            if (type == Privacy::ConsentType::Analytics)
                OnAnalyticsConsentUpdated(consent);
        }));
    m_tokens.push_back(Wallet::OnAnalyticsCurrencyDebited.Subscribe(
        [this](const std::string& id, std::int32_t amount, const std::string& type, const std::string& item)
        { HandleCurrencyDebited(id, amount, type, item); }));
    m_tokens.push_back(Wallet::OnAnalyticsCurrencyCredited.Subscribe(
        [this](const std::string& id, std::int32_t amount, const std::string& type, const std::string& item)
        { HandleCurrencyCredited(id, amount, type, item); }));
    m_tokens.push_back(Norva::Features::Localization::LocaleManager::OnSelectedLocaleChanged.Subscribe(
        [](const auto&) { AppToolkit::RefreshUserProperties(); }));
    m_tokens.push_back(
        Player::OnNewLevelReached.Subscribe([](auto, std::int32_t) { AppToolkit::RefreshUserProperties(); }));
}

void AppLifecycle::OnDisable()
{
    m_tokens.clear();
}

void AppLifecycle::OnApplicationPause(bool _paused)
{
    if (_paused)
    {
        AppToolkit::TrackAppPause();
        AppStats::RefreshTotalPlayTime(true);
        // The app may never come back: what waits goes now.
        Analytics::Flush();
        AttributionManager::OnApplicationPause(true);
        return;
    }
    // A resume counts as a launch: an app paused at 23:50 and resumed at 00:10 adds a launch day
    // without having been restarted.
    AppToolkit::TrackAppLaunch();
    Analytics::OnResume();
    RemoteConfig::RefreshRemoteConfig(RemoteConfig::FetchCacheExpiration);
    AppStats::RefreshTotalPlayTime(false);
    AttributionManager::OnApplicationPause(false);
}

void AppLifecycle::OnApplicationQuit()
{
    // The flag is never reset, so a repeated quit returns at once instead of flushing and waiting
    // again.
    if (m_quit)
        return;
    m_quit = true;
    AppStats::RefreshTotalPlayTime(true);
    Analytics::Flush();
    AttributionManager::Pump();
    // The deadline is fixed once, on the steady clock, so neither new requests nor a change of the
    // system time can extend it. The loop ends early when all three pending counts are zero;
    // otherwise it polls about every 5 ms for up to 3000 ms.
    const auto until = std::chrono::steady_clock::now() + CT_QUIT_SEND_WAIT;
    // Every request on its way, and what its answer starts (a crash report after the engines' start-up
    // check in a short run), gets the same few seconds.
    while ((Analytics::PendingSends() > 0 || AttributionManager::PendingSends() > 0 ||
            API::Instance().PendingRequests() > 0) &&
           std::chrono::steady_clock::now() < until)
    {
        API::Instance().Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void AppLifecycle::Update()
{
    Analytics::Pump();
    AttributionManager::Pump();
}

void AppLifecycle::OnAnalyticsConsentUpdated(Keel::Storage::Consent _consent)
{
    // The analytics layer gets the new answer before the attribution is told to refresh its own
    // privacy state.
    Analytics::SetAnalyticsConsent(ConvertToAnalyticsConsent(_consent));
    AttributionManager::RefreshPrivacy();
}

Keel::Analytics::Consent AppLifecycle::ConvertToAnalyticsConsent(Keel::Storage::Consent _consent)
{
    // The cast carries only the number across, so the values Privacy returns must stay numerically
    // equal to those of Keel::Analytics::Consent. Reordering one side would still compile and
    // silently change the meaning.
    return static_cast<Keel::Analytics::Consent>(Privacy::ConvertToAnalyticsConsent(_consent));
}

Keel::Analytics::Consent AppLifecycle::GetRawAnalyticsConsent()
{
    return static_cast<Keel::Analytics::Consent>(Privacy::GetRawAnalyticsConsent());
}

void AppLifecycle::HandleCurrencyDebited(const std::string& _currencyID, std::int32_t _amount,
                                         const std::string& _itemType, const std::string& _itemID)
{
    // Logged before the ID is parsed, so a debit in an unknown currency still reaches the
    // analytics and only misses the play statistics. A debit of 50 Coins, for example, is logged
    // as spent and then passed to TrackCoinsUsage as 50.
    Analytics::LogSpendVirtualCurrency(_currencyID, _amount, _itemType, _itemID);
    std::optional<Currency> currency;
    if (!CurrencyExtensions::TryParse(_currencyID, currency) || !currency)
        return;
    switch (*currency)
    {
    case Currency::Coins:
        AppStats::TrackCoinsUsage(_amount);
        break;
    case Currency::Lives:
        AppStats::TrackLivesUsage(_amount);
        break;
    case Currency::FreeLives:
        AppStats::TrackFreeLivesUsage(_amount);
        break;
    default:
        break;
    }
}

void AppLifecycle::HandleCurrencyCredited(const std::string& _currencyID, std::int32_t _amount,
                                          const std::string& _itemType, const std::string& _itemID)
{
    // Credits go to the analytics only; the usage statistics count what is spent.
    Analytics::LogEarnVirtualCurrency(_currencyID, _amount, _itemType, _itemID);
}

} // namespace SW::Appendix
