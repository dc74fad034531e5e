/*
 * Holds a language and country pair and turns it into culture and region names. Construction
 * stores the codes without checking their letters; that check happens when a culture or region is
 * asked for, and a pair that fails it is logged and replaced by the one read from the process
 * environment. That reading tries the POSIX variables in order and ends in en-US, so the fallback
 * has a name to give.
 */
#include "Features/Localization/Locale.hpp"

#include "Engine/Core/Log.hpp"

#include <cstdlib>
#include <stdexcept>

namespace Norva::Features::Localization
{
namespace
{
bool AllOf(std::string_view text, char lo, char hi)
{
    for (char c : text)
    {
        if (c < lo || c > hi)
            return false;
    }
    return true;
}

// ISO 639 codes are two or three lower-case letters; ISO 3166 alpha-2 codes two upper-case ones.
bool IsLanguageCode(std::string_view code)
{
    return (code.size() == 2 || code.size() == 3) && AllOf(code, 'a', 'z');
}
bool IsCountryCode(std::string_view code)
{
    return code.size() == 2 && AllOf(code, 'A', 'Z');
}

// "fr_CA.UTF-8@euro" -> "fr-CA"; empty when the variable names no language and country.
std::string FromPosixLocale(std::string_view value)
{
    const auto cut = value.find_first_of(".@");
    if (cut != std::string_view::npos)
        value = value.substr(0, cut);
    // "C", "POSIX" and a bare "fr" have no underscore and come out empty, which sends the caller
    // on to its next variable.
    const auto sep = value.find('_');
    if (sep == std::string_view::npos)
        return {};
    const auto language = value.substr(0, sep);
    const auto country = value.substr(sep + 1);
    if (!IsLanguageCode(language) || !IsCountryCode(country))
        return {};
    return std::string(language) + "-" + std::string(country);
}
} // namespace

Locale::Locale() : m_languageCode("en"), m_countryCode("US") {}

Locale::Locale(std::string languageCode, std::string countryCode)
    : m_languageCode(std::move(languageCode)), m_countryCode(std::move(countryCode))
{
}

Locale::Locale(std::string_view identifier)
{
    const auto sep = identifier.find('-');
    // A second dash is refused, so "zh-Hant-TW" throws, while "-US" passes with an empty language.
    if (sep == std::string_view::npos || identifier.find('-', sep + 1) != std::string_view::npos)
        throw std::invalid_argument("Invalid identifier");
    m_languageCode = std::string(identifier.substr(0, sep));
    m_countryCode = std::string(identifier.substr(sep + 1));
}

std::string Locale::Identifier() const
{
    return Engine::Format("{0}-{1}", m_languageCode, m_countryCode);
}

CultureInfo Locale::GetCultureInfo() const
{
    // Only the form is checked: "xx-XX" passes and is returned as it stands.
    if (IsLanguageCode(m_languageCode) && IsCountryCode(m_countryCode))
        return CultureInfo{Identifier()};
    Engine::Log::Warning(Engine::Format("[Locale] Invalid culture identifier: {0}", Identifier()));
    return CurrentCulture();
}

RegionInfo Locale::GetRegionInfo() const
{
    if (IsCountryCode(m_countryCode))
        return RegionInfo{m_countryCode};
    Engine::Log::Warning(Engine::Format("[Locale] Invalid country code: {0}", m_countryCode));
    return CurrentRegion();
}

CultureInfo Locale::CurrentCulture()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        // An empty variable counts as unset, and an unusable one is skipped: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives de-DE.
        if (const char* value = std::getenv(name); value && *value)
        {
            if (auto id = FromPosixLocale(value); !id.empty())
                return CultureInfo{id};
        }
    }
    return CultureInfo{"en-US"};
}

RegionInfo Locale::CurrentRegion()
{
    // CurrentCulture's names contain one dash, so what follows it is the country.
    const std::string name = CurrentCulture().Name;
    return RegionInfo{name.substr(name.find('-') + 1)};
}

} // namespace Norva::Features::Localization
