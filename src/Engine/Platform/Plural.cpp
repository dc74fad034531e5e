/*
 * Maps counts to plural categories through ICU. Category fetches the language's cached rules from
 * RulesOf and falls back to "other" when there are none; CategoriesOfWholeNumbers calls it for
 * each count in a range and sorts what it found by kCategories.
 */
#include "Engine/Platform/Plural.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

namespace Engine::Platform
{

namespace
{
constexpr std::array<std::string_view, 6> kCategories = {"zero", "one", "two", "few", "many", "other"};

// Rules are built once per language: building them parses CLDR data.
const icu::PluralRules* RulesOf(std::string_view languageCode)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::PluralRules>, std::less<>> rules;
    // Keeps the leading letters in lower case, so "pt_BR" and "PT" share the entry "pt".
    std::string language;
    for (const char c : languageCode)
    {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Anything but two or three letters, such as "" or "english", uses the root rules.
    if (language.size() < 2 || language.size() > 3)
        language = "root";
    // Held while building too, so two threads cannot build the same language twice.
    std::lock_guard lock(mutex);
    if (auto it = rules.find(language); it != rules.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> made(
        icu::PluralRules::forLocale(icu::Locale(language.c_str()), status));
    // The null is cached as well: a failed language is not tried again, and Category answers
    // "other" for it.
    if (U_FAILURE(status))
        made.reset();
    // The pointer stays valid after unlocking because entries are never erased or replaced.
    return rules.emplace(language, std::move(made)).first->second.get();
}
} // namespace

std::string Plural::Category(std::string_view languageCode, std::int64_t count)
{
    const icu::PluralRules* rules = RulesOf(languageCode);
    if (rules == nullptr)
        return std::string(CT_OTHER);
    std::string out;
    rules->select(static_cast<double>(count)).toUTF8String(out);
    return out.empty() ? std::string(CT_OTHER) : out;
}

std::vector<std::string> Plural::CategoriesOfWholeNumbers(std::string_view languageCode, std::int64_t upTo)
{
    std::vector<std::string> seen;
    for (std::int64_t n = 0; n <= upTo; ++n)
    {
        std::string category = Category(languageCode, n);
        if (std::find(seen.begin(), seen.end(), category) == seen.end())
            seen.push_back(std::move(category));
    }
    // `seen` is in order of first appearance: Russian 0, 1, 2 give many, one, few, which becomes
    // one, few, many here.
    std::vector<std::string> ordered;
    for (const std::string_view name : kCategories)
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            ordered.emplace_back(name);
    return ordered;
}

bool Plural::IsCategory(std::string_view name)
{
    return std::find(kCategories.begin(), kCategories.end(), name) != kCategories.end();
}

} // namespace Engine::Platform
