#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Norva::Features::Localization
{

// What the platform knows of a culture or a region: its name.
struct CultureInfo
{
    std::string Name; // "en-US"
};
struct RegionInfo
{
    std::string Name; // "US"
};

// A language and a country: "en" and "US", written "en-US".
class Locale
{
public:
    // The game's base locale, en-US.
    Locale();
    Locale(std::string languageCode, std::string countryCode);
    // Splits at "-"; anything but exactly two parts throws std::invalid_argument("Invalid identifier").
    explicit Locale(std::string_view identifier);

    const std::string& LanguageCode() const { return m_languageCode; }
    const std::string& CountryCode() const { return m_countryCode; }
    std::string Identifier() const;

    // The culture for Identifier; an unknown one logs "[Locale] Invalid culture identifier: {0}" and
    // answers the current culture.
    CultureInfo GetCultureInfo() const;
    // The region for CountryCode; an unknown one logs "[Locale] Invalid country code: {0}" and answers
    // the current region.
    RegionInfo GetRegionInfo() const;

    // The process's culture, from the environment (LC_ALL, LC_MESSAGES, LANG), else en-US.
    static CultureInfo CurrentCulture();
    static RegionInfo CurrentRegion();

    bool operator==(const Locale& other) const = default;

private:
    std::string m_languageCode;
    std::string m_countryCode;
};

} // namespace Norva::Features::Localization

template <> struct std::hash<Norva::Features::Localization::Locale>
{
    std::size_t operator()(const Norva::Features::Localization::Locale& locale) const noexcept
    {
        const std::size_t a = std::hash<std::string>{}(locale.LanguageCode());
        const std::size_t b = std::hash<std::string>{}(locale.CountryCode());
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};
