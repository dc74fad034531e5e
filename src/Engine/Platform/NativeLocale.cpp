/*
 * Finds the device's language and country by picking one locale name, from the environment or else
 * from a registered source function, and splitting it. Both getters fetch and parse the name anew
 * on each call, so a later change shows at once. The source is a global guarded by a mutex.
 */
#include "Engine/Platform/NativeLocale.hpp"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace Engine::Platform
{

namespace
{

std::mutex g_sourceMutex;
std::function<std::string()> g_systemSource;

std::string LocaleName()
{
    // A variable that is set but empty counts as unset, so the next one is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    std::function<std::string()> source;
    {
        // Copied under the lock and called after it, so a source may itself call SetSystemSource
        // without deadlock.
        std::lock_guard lock(g_sourceMutex);
        source = g_systemSource;
    }
    return source ? source() : "";
}

bool AllLetters(const std::string& s)
{
    if (s.empty())
        return false;
    for (unsigned char c : s)
        if (!std::isalpha(c))
            return false;
    return true;
}

} // namespace

void NativeLocale::SetSystemSource(std::function<std::string()> source)
{
    std::lock_guard lock(g_sourceMutex);
    g_systemSource = std::move(source);
}

void NativeLocale::Parse(const std::string& name, std::optional<std::string>& language,
                         std::optional<std::string>& country)
{
    language.reset();
    country.reset();
    std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX")
        return;
    const std::size_t sep = base.find_first_of("_-");
    const std::string lang = base.substr(0, sep);
    if (!AllLetters(lang) || lang.size() < 2 || lang.size() > 3)
        return;
    language = lang;
    if (sep != std::string::npos)
    {
        // "es_419" keeps "es" but gives no country, as "419" is not two letters.
        const std::string region = base.substr(sep + 1);
        if (AllLetters(region) && region.size() == 2)
            country = region;
    }
}

std::optional<std::string> NativeLocale::GetDeviceLanguageCode()
{
    std::optional<std::string> language, country;
    Parse(LocaleName(), language, country);
    return language;
}

std::optional<std::string> NativeLocale::GetDeviceCountryCode()
{
    std::optional<std::string> language, country;
    Parse(LocaleName(), language, country);
    return country;
}

} // namespace Engine::Platform
