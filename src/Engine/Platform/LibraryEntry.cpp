// What libtumble_app.so offers the process that loads it (LibraryEntry.map exports these and nothing
// else). SDL's Java activity loads the library and runs SDL_main on a thread of its own; the port's
// activity code reports the window's insets as the system hands them over (cutout, status and
// navigation bars), on its UI thread, since SDL 2 has no call for them.
#include "Engine/App/ProgramEntry.hpp"
#include "Engine/Platform/Display.hpp"

#include <SDL_main.h>
#include <SDL_thread.h>

extern "C" int SDL_main(int argc, char* argv[])
{
    const int status = TumbleMain(argc, argv);
    // The thread is the loader's and outlives the game: SDL's own data for it (its error text) would
    // otherwise stay behind.
    SDL_TLSCleanup();
    return status;
}

// Insets in pixels of the drawable surface; 0 when they were taken, -1 when one is negative or not a
// number (what was reported before stays).
extern "C" int TumbleReportSafeArea(float top, float bottom, float left, float right)
{
    return Engine::Platform::Display::SafeArea::Report({top, bottom, left, right}) ? 0 : -1;
}
