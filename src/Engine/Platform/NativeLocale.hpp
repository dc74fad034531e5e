#pragma once

#include <optional>
#include <string>

namespace Engine::Platform
{

// The device's language and country, read from the environment as the C library does (LC_ALL, then
// LC_MESSAGES, then LANG). "fr_CA.UTF-8" gives "fr" and "CA"; "C", "POSIX" or nothing give none.
class NativeLocale
{
public:
    static std::optional<std::string> GetDeviceLanguageCode();
    static std::optional<std::string> GetDeviceCountryCode();
    static std::optional<std::string> GetLanguageCode() { return GetDeviceLanguageCode(); }
    static std::optional<std::string> GetCountryCode() { return GetDeviceCountryCode(); }

    // Splits a POSIX locale name ("language[_COUNTRY][.codeset][@modifier]").
    static void Parse(const std::string& name, std::optional<std::string>& language,
                      std::optional<std::string>& country);
};

} // namespace Engine::Platform
