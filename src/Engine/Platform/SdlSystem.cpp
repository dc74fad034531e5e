#include "Engine/Platform/SdlSystem.hpp"

#include <SDL.h>


namespace Engine::Platform
{

std::string SdlSystem::PreferredLocale()
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr)
        return "";
    std::string name;
    if (locales[0].language != nullptr)
    {
        name = locales[0].language;
        if (locales[0].country != nullptr && *locales[0].country)
            name += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return name;
}

std::filesystem::path SdlSystem::PreferencePath()
{
    char* path = SDL_GetPrefPath("", "tumble");
    if (path == nullptr)
        return {};
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

} // namespace Engine::Platform
