/*
 * A countdown driven by the frame loop polls the platform's reachability and raises an event only
 * when the answer differs from the last one.
 */
#include "Appendix/ConnectivityChecker.hpp"

namespace SW::Appendix
{

ConnectivityChecker& ConnectivityChecker::Instance()
{
    static ConnectivityChecker instance;
    return instance;
}

bool ConnectivityChecker::Reachable()
{
    return Engine::Reachability::Current() != Engine::NetworkReachability::NotReachable;
}

void ConnectivityChecker::Start()
{
    if (m_running)
        return;
    m_running = true;
    // On a fresh object the last value is NotReachable, so this check raises the event only if
    // there is a network.
    CheckReachability();
    m_reachabilityLoopRoutine = m_reachabilityCheckDelay;
}

void ConnectivityChecker::Stop()
{
    m_running = false;
}

void ConnectivityChecker::Update(float unscaledDeltaTime)
{
    if (!m_running)
        return;
    m_reachabilityLoopRoutine -= unscaledDeltaTime;
    // One check per frame at most, as a routine waiting on real time would do.
    if (m_reachabilityLoopRoutine <= 0.0f)
    {
        CheckReachability();
        // Overshoot is dropped: with a delay of 1 s, a 3 s frame makes one check, not three.
        m_reachabilityLoopRoutine = m_reachabilityCheckDelay;
    }
}

void ConnectivityChecker::CheckReachability()
{
    const Engine::NetworkReachability now = Engine::Reachability::Current();
    const bool changed = now != m_lastReachability;
    // Stored before the event, so listeners reading LastReachability get the new value.
    m_lastReachability = now;
    if (changed)
        OnReachabilityChanged.Invoke(now);
}

} // namespace SW::Appendix
