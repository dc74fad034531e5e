#include "Engine/App/TerminationSignals.hpp"

#include <csignal>

namespace Engine
{

namespace
{
volatile std::sig_atomic_t g_received = 0;

void OnSignal(int signal)
{
    g_received = signal;
}
} // namespace

void TerminationSignals::Install()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The handler is one-shot: the next such signal gets the default action and ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int TerminationSignals::Received()
{
    return g_received;
}

void TerminationSignals::Clear()
{
    g_received = 0;
}

} // namespace Engine
