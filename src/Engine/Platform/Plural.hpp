#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform
{

// The plural category of a count in a language, from the platform's plural rules (ICU, CLDR):
// "one", "few", "many", "other" ... English has one and other, Russian one, few and many for whole
// numbers, Japanese only other.
//
//   Plural::Category("ru", 3);   // "few" ("3 секунды")
//   Plural::Category("ru", 5);   // "many" ("5 секунд")
//
// An unknown or malformed language answers by the root rules: every count is "other".
class Plural
{
public:
    static constexpr std::string_view CT_OTHER = "other";

    static std::string Category(std::string_view languageCode, std::int64_t count);
    // The categories whole counts from 0 to `upTo` fall into, in the order CLDR names them (zero,
    // one, two, few, many, other); those a text that counts needs in this language.
    static std::vector<std::string> CategoriesOfWholeNumbers(std::string_view languageCode,
                                                             std::int64_t upTo = 1000);
    // Whether `name` is one of CLDR's six category names.
    static bool IsCategory(std::string_view name);
};

} // namespace Engine::Platform
