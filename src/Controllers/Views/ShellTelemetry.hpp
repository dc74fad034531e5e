#pragma once

// The game's telemetry for the shell. Built before the loop: the crash handler, the player record's
// backend, the remote configuration's service, the app's lifecycle and the local notifications, for
// the whole run. What start-up and the main scene bring up in their own order (the launch days,
// attribution, the analytics engines, the crash reporter's user id, the user properties, push
// messaging and its handlers, the highest level) are the hooks it hands to the start-up scene; the
// waiting crash reports follow once the backend's engine is ready.
//
//   ShellTelemetry telemetry(app);   // after the session is attached; lives until the loop ends
//   StartupScene::Register(&resources, telemetry.Hooks(), ...);

#include "Appendix/AppLifecycle.hpp"
#include "Appendix/NotificationScheduler.hpp"
#include "Controllers/Scenes/ServiceHooks.hpp"
#include "Engine/Core/Event.hpp"

#include <cstdint>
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

    // The real services behind start-up's and the main scene's calls; valid while this lives.
    Scenes::ServiceHooks Hooks();

private:
    void SetupAnalytics(std::int32_t consent, const Scenes::ServiceHooks::EngineReady& onEngineReady);

    std::filesystem::path m_crashFolder;
    Appendix::AppLifecycle m_lifecycle;
    Appendix::NotificationScheduler m_notifications;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
