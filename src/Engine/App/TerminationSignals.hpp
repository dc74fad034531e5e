#pragma once

namespace Engine
{

// SIGINT and SIGTERM as a quit request: after Install the first of them only marks the request, so
// the frame loop ends after its frame and the program saves and exits as a quit does; a second one
// ends the process at once (a run that no longer answers can still be stopped).
class TerminationSignals
{
public:
    static void Install();
    // The signal that asked to quit, 0 when none did.
    static int Received();
    // Forgets a received signal (tests).
    static void Clear();
};

} // namespace Engine
