#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Platform
{

// What the system itself knows, through SDL, for the places where a phone has no Linux
// environment to read: the preferred locale, the app's own data folder. The program hands them to
// NativeLocale::SetSystemSource and DataFolder::SetSystemSource, which ask only when the environment
// has no answer. ReadFile is the reader for Engine::Assets.
class SdlSystem
{
public:
    // The first of the system's preferred locales as "language[_COUNTRY]"; empty when none.
    static std::string PreferredLocale();
    // SDL's preference path for the app ("<data>/tumble/"); empty when the system has none.
    static std::filesystem::path PreferencePath();
    // A whole file through SDL_RWops (on a phone, relative paths name files inside the app package);
    // nothing when it cannot be opened or read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

} // namespace Engine::Platform
