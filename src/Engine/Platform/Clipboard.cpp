/*
 * Stores each text set in a mutex-guarded process copy and also hands it to SDL when video is up;
 * reads ask SDL first and otherwise return the copy.
 */
#include "Engine/Platform/Clipboard.hpp"

#include <SDL.h>
#include <mutex>

namespace Engine::Platform
{

namespace
{

std::mutex s_mutex;
std::string s_localText;

} // namespace

void Clipboard::SetText(const std::string& text)
{
    {
        std::lock_guard lock(s_mutex);
        s_localText = text;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText())
    {
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        // SDL allocates the returned text, so it is released here once copied.
        SDL_free(text);
        return result;
    }
    std::lock_guard lock(s_mutex);
    return s_localText;
}

} // namespace Engine::Platform
