#pragma once

#include <string>

namespace Engine::Platform
{

// Notifications of the desktop's notification service (libnotify over D-Bus; a phone port puts its
// system's local notifications behind the same calls). Talking to the service blocks, so every call
// is done in order on a worker thread and returns at once. Where no service runs (no session bus, no
// notification daemon: a CI machine) the availability says so and every call is a no-op; nothing
// fails.
//
//   Notifications::Start("Tumble");
//   ... once GetAvailability() == Availability::Available:
//   Notifications::Show("lives.full", title, body);   // a second Show with the id replaces it
//   Notifications::Close("lives.full");
class Notifications
{
public:
    enum class Availability
    {
        // Not started, or the service has not answered yet.
        Unknown,
        Available,
        Unavailable,
    };

    // Connects as `appName` in the background; a second Start does nothing.
    static void Start(const std::string& appName);
    // Closes what it showed and ends the worker.
    static void Stop();
    static Availability GetAvailability();
    // Why the service cannot be used ("no notification service: ..."), once known.
    static std::string UnavailableReason();
    // The service's name and vendor, once available ("Notification Daemon / GNOME").
    static std::string ServerName();

    static void Show(const std::string& id, const std::string& title, const std::string& body);
    static void Close(const std::string& id);
    // Notifications shown and not closed since the start.
    static std::size_t ShownCount();

    // Waits until the worker did everything asked so far, at most `seconds` (tests).
    static bool WaitIdle(double seconds);
};

} // namespace Engine::Platform
