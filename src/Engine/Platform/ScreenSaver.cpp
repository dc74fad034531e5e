#include "Engine/Platform/ScreenSaver.hpp"

#include <SDL.h>
#include <atomic>

namespace Engine::Platform
{

namespace
{

std::atomic<bool> s_keepAwake{false};

} // namespace

void ScreenSaver::SetKeepAwake(bool keepAwake)
{
    s_keepAwake = keepAwake;
    // Without video there is no screen to keep awake; the wish is remembered for when there is.
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

bool ScreenSaver::IsKeptAwake()
{
    return s_keepAwake;
}

} // namespace Engine::Platform
