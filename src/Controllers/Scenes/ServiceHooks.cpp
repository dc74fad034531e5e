/*
 * Gives every hook a callable default, so start-up can invoke each one without testing for an
 * empty std::function, whose call would throw. Most defaults ignore their arguments and just log;
 * the two that owe their caller something also honour that, one by running a callback and one by
 * returning a list.
 */
#include "Controllers/Scenes/ServiceHooks.hpp"

#include "Engine/Core/Log.hpp"

namespace SW::Controllers::Scenes
{

namespace
{
void Skip(std::string_view what)
{
    Engine::Log::Debug(Engine::LogTag::QT4, Engine::Format("no {0} in this build: skipped", what));
}
} // namespace

ServiceHooks::ServiceHooks()
    : TrackAppLaunch([] { Skip("launch tracking (AppToolkit.TrackAppLaunch)"); }),
      RequestTrackingAuthorization(
          [](std::function<void()> _onComplete)
          {
              Skip("tracking authorization (AttributionManager.RequestTrackingAuthorization)");
              // Start-up passes the rest of its initialization as this callback. Without the call
              // that sequence would stop here and the main scene would not be activated.
              if (_onComplete)
                  _onComplete();
          }),
      StartAttribution([](const std::string&, const std::string&)
                       { Skip("attribution service (AttributionManager.Startup)"); }),
      InitializeOnlineServices([](const std::string&, const std::string&) { Skip("online services layer"); }),
      SetGameAnalyticsUserID([](const std::string&) { Skip("GameAnalytics user id"); }),
      SetFirebaseAnalyticsUserID([](const std::string&) { Skip("Firebase Analytics user id"); }),
      SetupAnalytics([](std::int32_t, EngineReady) { Skip("analytics engines (Analytics.Setup)"); }),
      SetCrashReporterUserID([](const std::string&) { Skip("crash reporter user id"); }),
      RefreshUserProperties([] { Skip("user properties (AppToolkit.RefreshUserProperties)"); }),
      InitializeNotifications([] { Skip("push notifications (Notifications.Initialize)"); }),
      SubscribeNotificationHandlers(
          []
          {
              Skip("push token and message handlers");
              // An empty list is a valid result: the caller gets no subscriptions to hold or
              // release.
              return std::vector<Engine::EventToken>();
          }),
      TrackHighestReachedLevel([](std::int32_t)
                               { Skip("highest level tracking (AppToolkit.TrackHighestReachedLevel)"); })
{
}

} // namespace SW::Controllers::Scenes
