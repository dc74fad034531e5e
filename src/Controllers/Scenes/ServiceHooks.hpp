#pragma once

// The calls start-up and the main scene make into the hosted services (attribution, analytics, crash
// reports, push notifications, install tracking). Each hook starts as a stand-in that only says at
// debug level what it skips; the program sets a hook once its service exists:
//
//   ServiceHooks hooks;
//   hooks.TrackAppLaunch = [] { AppToolkit::TrackAppLaunch(); };
//   StartupScene::Register(&resources, hooks);

#include "Engine/Core/Event.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SW::Controllers::Scenes
{

struct ServiceHooks
{
    using EngineReady = std::function<void(const std::string& engineID)>;

    // Install and launch-day tracking (AppToolkit.TrackAppLaunch).
    std::function<void()> TrackAppLaunch;
    // The platform's tracking-authorization prompt; calls `_onComplete` once answered, whatever the
    // answer (AttributionManager.RequestTrackingAuthorization). Only asked on iOS.
    std::function<void(std::function<void()> _onComplete)> RequestTrackingAuthorization;
    // The attribution service (AttributionManager.Startup(country code, user id)).
    std::function<void(const std::string& countryCode, const std::string& userID)> StartAttribution;
    // The engine's online services layer, with its environment name and external user id; may throw.
    std::function<void(const std::string& environment, const std::string& userID)> InitializeOnlineServices;
    // The GameAnalytics service's custom user id.
    std::function<void(const std::string& userID)> SetGameAnalyticsUserID;
    // The Firebase Analytics service's user id.
    std::function<void(const std::string& userID)> SetFirebaseAnalyticsUserID;
    // Analytics.Setup(consent, [GameAnalyticsEngine, FirebaseAnalyticsEngine], onEngineReady): each
    // engine calls `onEngineReady` with its id once it is ready, possibly frames later.
    std::function<void(std::int32_t consent, EngineReady onEngineReady)> SetupAnalytics;
    // Firebase Crashlytics: the user id, and uncaught exceptions reported as fatal.
    std::function<void(const std::string& userID)> SetCrashReporterUserID;
    // AppToolkit.RefreshUserProperties.
    std::function<void()> RefreshUserProperties;
    // Push notifications (Notifications.Initialize), when the player's setting is on.
    std::function<void()> InitializeNotifications;
    // The push token and message handlers (Notifications.OnTokenReceived / OnMessageReceived),
    // subscribed while the main scene's controller is enabled.
    std::function<std::vector<Engine::EventToken>()> SubscribeNotificationHandlers;
    // AppToolkit.TrackHighestReachedLevel, on every new level reached.
    std::function<void(std::int32_t level)> TrackHighestReachedLevel;

    // Every hook a stand-in.
    ServiceHooks();
};

} // namespace SW::Controllers::Scenes
