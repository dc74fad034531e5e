#pragma once

// The game's telemetry for the shell, until the start-up scene brings it up itself: the crash handler,
// then, in the start-up scene's order, the launch days, the remote configuration's defaults and
// service, attribution and the analytics engines (the remote configuration, the user properties and
// the waiting crash reports follow once the backend's engine is ready); the app's lifecycle and the
// local notifications for the rest of the run. Everything it calls is what the start-up scene calls.
//
//   ShellTelemetry telemetry(app);   // after the session is attached; lives until the loop ends

#include "Appendix/AppLifecycle.hpp"
#include "Appendix/NotificationScheduler.hpp"
#include "Engine/Core/Event.hpp"

#include <filesystem>
#include <vector>

namespace Engine
{
class App;
}

namespace SW::Controllers::Views
{

class ShellTelemetry
{
public:
    explicit ShellTelemetry(Engine::App& app);
    // The quit: play time, the last events sent, the crash handler given back.
    ~ShellTelemetry();
    ShellTelemetry(const ShellTelemetry&) = delete;
    ShellTelemetry& operator=(const ShellTelemetry&) = delete;

private:
    void InitializeAnalyticsAndRemoteConfig();

    std::filesystem::path m_crashFolder;
    Appendix::AppLifecycle m_lifecycle;
    Appendix::NotificationScheduler m_notifications;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
