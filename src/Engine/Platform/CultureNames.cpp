/*
 * Looks up the names of languages and regions in ICU, in English or in the language itself. Each
 * lookup by identifier runs through Parse, which refuses malformed input, and then through Known,
 * which turns an echoed code into no answer. The reverse lookup, from English name to code, uses a
 * table built on first use. Callers get nullopt whenever there is no real name.
 */
#include "Engine/Platform/CultureNames.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Engine::Platform
{

namespace
{
// ICU takes nearly any text as a locale and echoes unknown codes back as their names: only two or
// three letter languages (and, when given, two letter or three digit regions) are accepted.
std::optional<icu::Locale> Parse(std::string_view identifier)
{
    // Both "pt-BR" and "pt_BR" split into "pt" and "BR". Only the first separator counts, so
    // "zh-Hans-CN" leaves "Hans-CN" as the region and is refused, as is a script alone.
    std::string text(identifier);
    std::replace(text.begin(), text.end(), '-', '_');
    const auto separator = text.find('_');
    const std::string language = text.substr(0, separator);
    const std::string region = separator == std::string::npos ? std::string() : text.substr(separator + 1);
    auto letters = [](const std::string& s)
    { return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; }); };
    auto digits = [](const std::string& s)
    { return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }); };
    if (language.size() < 2 || language.size() > 3 || !letters(language))
        return std::nullopt;
    // The size is tested along with the characters because all_of is true for an empty string.
    const bool regionValid =
        (region.size() == 2 && letters(region)) || (region.size() == 3 && digits(region));
    // A separator promises a region, so "en-" is refused while "en" passes.
    if (separator != std::string::npos && !regionValid)
        return std::nullopt;
    icu::Locale locale(language.c_str(), region.empty() ? nullptr : region.c_str());
    if (locale.isBogus())
        return std::nullopt;
    return locale;
}

std::optional<std::string> Known(const icu::UnicodeString& name, const char* code)
{
    std::string out;
    name.toUTF8String(out);
    // An unknown code comes back as itself.
    if (out.empty() || out == code)
        return std::nullopt;
    return out;
}
} // namespace

std::optional<std::string> CultureNames::EnglishLanguageName(std::string_view identifier)
{
    const auto locale = Parse(identifier);
    if (!locale)
        return std::nullopt;
    icu::UnicodeString name;
    // Built from the language alone, so the region plays no part: "pt-BR" gives "Portuguese".
    icu::Locale(locale->getLanguage()).getDisplayLanguage(icu::Locale::getEnglish(), name);
    // Compares with the code as ICU holds it, not with the caller's text: "XX" is stored as "xx",
    // and that is what an echo would look like.
    return Known(name, locale->getLanguage());
}

std::optional<std::string> CultureNames::NativeLanguageName(std::string_view identifier)
{
    const auto locale = Parse(identifier);
    if (!locale)
        return std::nullopt;
    icu::UnicodeString name;
    const icu::Locale language(locale->getLanguage());
    // The same locale is both the one named and the one that names it, so "de-AT" gives "Deutsch".
    language.getDisplayLanguage(language, name);
    return Known(name, locale->getLanguage());
}

std::optional<std::string> CultureNames::NativeLanguageMenuName(std::string_view identifier)
{
    const auto locale = Parse(identifier);
    if (!locale)
        return std::nullopt;
    const icu::Locale language(locale->getLanguage());
    // Asks for the form used in a list or menu, which may begin with a capital where running text
    // has a small letter. The count passed below must match this array.
    UDisplayContext contexts[] = {UDISPCTX_CAPITALIZATION_FOR_UI_LIST_OR_MENU, UDISPCTX_DIALECT_NAMES};
    std::unique_ptr<icu::LocaleDisplayNames> names(
        icu::LocaleDisplayNames::createInstance(language, contexts, 2));
    if (!names)
        return std::nullopt;
    icu::UnicodeString name;
    names->languageDisplayName(locale->getLanguage(), name);
    return Known(name, locale->getLanguage());
}

std::optional<std::string> CultureNames::LanguageCodeOfEnglishName(std::string_view englishName)
{
    // ICU names some 600 languages; the table is made once.
    static std::once_flag once;
    // Only read after call_once has filled it, so lookups from several threads need no lock.
    // std::less<> lets find take a string_view without making a string.
    static std::map<std::string, std::string, std::less<>> codes;
    std::call_once(once,
                   []
                   {
                       for (const char* const* code = icu::Locale::getISOLanguages(); *code != nullptr;
                            ++code)
                       {
                           icu::UnicodeString name;
                           icu::Locale(*code).getDisplayLanguage(icu::Locale::getEnglish(), name);
                           if (auto english = Known(name, *code))
                               codes.emplace(*english, *code); // the first (two-letter) code wins
                       }
                   });
    // The match is exact, capitals included: "German" gives "de", "german" gives nothing.
    if (auto it = codes.find(englishName); it != codes.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::string> CultureNames::NativeRegionName(std::string_view identifier)
{
    const auto locale = Parse(identifier);
    // An identifier without a region, such as "de", passes Parse but has nothing to name here.
    if (!locale || locale->getCountry()[0] == '\0')
        return std::nullopt;
    icu::UnicodeString name;
    // The full locale is kept here, since its language decides the wording: "de-CH" gives
    // "Schweiz" and "fr-CH" gives "Suisse".
    locale->getDisplayCountry(*locale, name);
    return Known(name, locale->getCountry());
}

} // namespace Engine::Platform
