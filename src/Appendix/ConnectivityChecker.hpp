#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Platform/Reachability.hpp"

namespace SW::Appendix
{

// Tells whether the device has a network and announces changes. Polls the system every
// m_reachabilityCheckDelay seconds of real time from Start on; the frame loop drives it with Update.
//
//   ConnectivityChecker::Instance().Start();
//   each frame: ConnectivityChecker::Instance().Update(unscaledDeltaTime);
//   if (!ConnectivityChecker::Reachable()) show the offline notice
class ConnectivityChecker
{
public:
    static inline Engine::Event<Engine::NetworkReachability> OnReachabilityChanged;

    static ConnectivityChecker& Instance();
    ConnectivityChecker() = default;

    // Read from the system now, not from the last poll.
    static bool Reachable();

    // Begins the polling loop with a first check.
    void Start();
    void Stop();
    bool IsRunning() const { return m_running; }
    // Advances the loop by real (unscaled) seconds.
    void Update(float unscaledDeltaTime);
    // Raises OnReachabilityChanged when the reachability differs from the last one seen.
    void CheckReachability();

    float ReachabilityCheckDelay() const { return m_reachabilityCheckDelay; }
    void SetReachabilityCheckDelay(float seconds) { m_reachabilityCheckDelay = seconds; }
    Engine::NetworkReachability LastReachability() const { return m_lastReachability; }

private:
    float m_reachabilityCheckDelay = 1.0f;
    // The loop's wait, in seconds, until its next check.
    float m_reachabilityLoopRoutine = 0.0f;
    bool m_running = false;
    Engine::NetworkReachability m_lastReachability = Engine::NetworkReachability::NotReachable;
};

} // namespace SW::Appendix
