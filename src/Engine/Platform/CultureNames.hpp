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
    // The region's name in the identifier's own language: "fr-CA" gives "Canada".
    static std::optional<std::string> NativeRegionName(std::string_view identifier);
};

} // namespace Engine::Platform
