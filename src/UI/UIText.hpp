#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace SW::UI
{

// Resolves the localization keys of every visible text through the localizer (the string file of
// the selected language under assets/Localizations/), unless a resolver is installed. A key the
// strings lack logs an error once and shows as itself, so a missing string is seen.
//
//   label->SetText(UIText::Localize("qualifier.hard"));
//
// A string file: {"strings": [{"key": "level.format", "value": "Level {0}"}, ...]}, each key once.
class UIText
{
public:
    using Resolver = std::function<std::string(const std::string& key)>;
    using Strings = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view CT_FALLBACK_LOCALE = "English";

    static std::string Localize(const std::string& key);
    // The plural variant of `key` for `count` (Localizer::Localize(key, count)); an installed
    // resolver is asked for the key itself.
    static std::string Localize(const std::string& key, std::int64_t count);
    static void SetResolver(Resolver resolver);
    // Raised-less: callers that cache resolved texts compare this number to notice a new resolver.
    static int Generation();

    // Whether the loaded strings hold `key` (the resolver is not asked).
    static bool Exists(std::string_view key);
    // Replaces the loaded strings with the string file of `language` (e.g. "English"). On failure
    // an error says why and the strings loaded before stay.
    static bool LoadStrings(std::string_view language);
    // False with `error` set for text that is not a string file or repeats a key.
    [[nodiscard]] static bool TryParseStrings(std::string_view text, Strings& out,
                                              std::string* error = nullptr);
    // The resource path of a language's string file, relative to assets/.
    static std::string StringFilePath(std::string_view language);
};

} // namespace SW::UI
