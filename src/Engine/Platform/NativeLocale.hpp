#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine::Platform
{

// The device's language and country, read from the environment as the C library does (LC_ALL, then
// LC_MESSAGES, then LANG). "fr_CA.UTF-8" gives "fr" and "CA"; "C", "POSIX" or nothing give none.
// Where the environment names no locale (a phone has none), the system's own choice is asked: the
// platform layer sets that source (SDL's preferred locales).
class NativeLocale
{
public:
    static std::optional<std::string> GetDeviceLanguageCode();
    static std::optional<std::string> GetDeviceCountryCode();
    static std::optional<std::string> GetLanguageCode() { return GetDeviceLanguageCode(); }
    static std::optional<std::string> GetCountryCode() { return GetDeviceCountryCode(); }

    // The system's preferred locale ("pt_BR", "de"), asked when the environment names none; empty
    // function: none.
    static void SetSystemSource(std::function<std::string()> source);

    // Splits a POSIX locale name ("language[_COUNTRY][.codeset][@modifier]").
    static void Parse(const std::string& name, std::optional<std::string>& language,
                      std::optional<std::string>& country);
};

} // namespace Engine::Platform
