#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Platform
{

// Names of languages and regions from the platform's culture data (ICU), for locale identifiers
// such as "fr-CA" or "pt_BR". Unknown or malformed identifiers answer none.
class CultureNames
{
public:
    // The English name of the identifier's language, its region left out: "fr-CA" gives "French".
    static std::optional<std::string> EnglishLanguageName(std::string_view identifier);
    // The language's name in that language: "de-DE" gives "Deutsch", "ja-JP" gives "日本語".
    static std::optional<std::string> NativeLanguageName(std::string_view identifier);
    // The language's own name as a menu or a list writes it: "fr-FR" gives "Français", "ru-RU"
    // gives "Русский" (capitalised where the language does so at the start of a list item).
    static std::optional<std::string> NativeLanguageMenuName(std::string_view identifier);
    // The region's name in the identifier's own language: "fr-CA" gives "Canada".
    static std::optional<std::string> NativeRegionName(std::string_view identifier);
    // The ISO 639 code of the language with this English name: "French" gives "fr". The string
    // files are named by English language names; plural rules need the code.
    static std::optional<std::string> LanguageCodeOfEnglishName(std::string_view englishName);
};

} // namespace Engine::Platform
