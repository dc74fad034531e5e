#pragma once

#include "Analytics/AnalyticsConsent.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace SW::Appendix
{

// Installs, sessions and won levels for the attribution service, which here is the game's own
// backend: each event goes at once, alone, to POST /v0/analytics/events under the engine id
// "attribution" and its own name, with the app token (the "attribution_app_token" setting) and, for
// a won level, the event token ("attribution_level_complete_token"). Static; main thread only.
//
//   AttributionManager::Startup(locale.CountryCode(), Player::GetUserID());   // start-up, after consent
//   AttributionManager::TrackEvent_Level_Complete("Main", "12", "1");
//
// Nothing is sent without an app token or a backend, while the app is in the background (it waits), or while
// the analytics consent is Disagree (measurement off: what waits is dropped). A session starts at start-up
// and again after half an hour in the background.
class AttributionManager
{
public:
    static constexpr std::string_view CT_ENGINE_ID = "attribution";
    static constexpr std::string_view CT_SESSION_EVENT = "attribution_session";
    static constexpr std::string_view CT_LEVEL_COMPLETE_EVENT = "attribution_level_complete";
    static constexpr std::string_view CT_PUSH_TOKEN_EVENT = "attribution_push_token";
    static constexpr std::string_view CT_ENVIRONMENT = "production";
    static constexpr std::chrono::seconds CT_SESSION_INTERVAL{30 * 60};

    static void Startup(const std::string& _countryCode, const std::string& _userID);
    // Disagree: measurement off, partner sharing off; Agree: both on; Unknown: as they were.
    static void RefreshPrivacy();
    // The platform's tracking prompt: none on this platform, so the callback runs at once.
    static void RequestTrackingAuthorization(const std::function<void()>& _completeCallback);
    static void SetupUninstallTracking(const std::string& _deviceToken);
    static void TrackEvent_Level_Complete(const std::string& _gameplay, const std::string& _level,
                                          const std::string& _version);

    // The app's background state (the service's own lifecycle hooks).
    static void OnApplicationPause(bool _paused);
    // Once per frame: sends what waits.
    static void Pump();
    static std::size_t PendingSends();

    // Where RefreshPrivacy reads the analytics consent; by default the stored privacy answer.
    static void SetConsentSource(std::function<Keel::Analytics::Consent()> _source);

    static bool IsStarted();
    static bool IsMeasurementEnabled();
    static bool IsPartnerSharingEnabled();
    static std::size_t WaitingEvents();
    // Not started, nothing waiting (tests).
    static void Reset();
};

} // namespace SW::Appendix
