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

std::optional<std::string> SdlSystem::ReadFile(const std::filesystem::path& path)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string bytes;
    const Sint64 size = SDL_RWsize(file);
    // A folder opened as a file reports a size that is no size at all: reserve only what is plausible.
    constexpr Sint64 kMostReserved = Sint64(256) << 20;
    if (size > 0 && size <= kMostReserved)
        bytes.reserve(static_cast<std::size_t>(size));
    char chunk[64 * 1024];
    bool failed = false;
    for (;;)
    {
        const std::size_t got = SDL_RWread(file, chunk, 1, sizeof(chunk));
        bytes.append(chunk, got);
        if (got < sizeof(chunk))
        {
            // Fewer bytes than asked: the end, or an error that SDL reports as a message.
            failed = size >= 0 && static_cast<Sint64>(bytes.size()) != size;
            break;
        }
    }
    SDL_RWclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

} // namespace Engine::Platform
