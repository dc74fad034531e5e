#pragma once

// The translated strings of one language, for every text the game shows.
//
//   label->SetText(Localizer::Instance().Localize("level.format"));
//   Localizer::Instance().SelectLocale("French");   // loads Localizations/French.json
//
// A string file is {"strings": [{"key": "level.format", "value": "Level {0}"}, ...]} with each key
// once. A language without a usable file falls back to English; a key the loaded strings lack logs
// one error and shows as itself, so a missing translation is seen.
//
// A text that counts something is written once per plural category of its language, the key
// followed by "#" and the category (assets/Localizations/README.md):
//   {"key": "booster.B.description.format#one",   "value": "Adds {0} second to the clock"},
//   {"key": "booster.B.description.format#other", "value": "Adds {0} seconds to the clock"}
//   Localizer::Instance().Localize("booster.B.description.format", 30);   // "...30 seconds..."

#include "Engine/Core/Event.hpp"
#include "Localize/LocalizerSettings.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace Keel::Localize
{

class Localizer
{
public:
    using Strings = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view LocaleSettingKey = "localizer.locale.selected";
    // Between a key and the plural category of its variant: "booster.B.description.format#one".
    static constexpr char CT_PLURAL_SEPARATOR = '#';

    // The shared instance; made on first use, when it loads CurrentLocale().
    static Localizer& Instance();

    // The key's text; for a key written by plural category, its "other" variant.
    std::string Localize(std::string_view key);
    // The variant of the key for `count` by the language's plural rules ("#few" for 3 in Russian),
    // else its "#other" variant, else the plain key's text.
    std::string Localize(std::string_view key, std::int64_t count);
    // Whether the key is loaded, plain or by plural category.
    bool Exists(std::string_view key);
    // Loads the language `localeName` (an English language name) unless it is the current one.
    void SelectLocale(std::string_view localeName);
    // The saved language when RestoreSelectedLocale is set, else the loaded one; before any load, the
    // device's language.
    std::string CurrentLocale() const;
    // The resource `filepath` + "+" + the current language ("Pictures/Logo+French"), or with
    // `useFallback` `filepath` itself; false (and an error line) when neither exists.
    [[nodiscard]] bool TryLocalizeAsset(std::string_view filepath, bool useFallback, std::string& out);
    void Setup(LocalizerSettings settings, bool reload);
    const LocalizerSettings& Settings() const { return m_settings; }

    // Loads exactly `localeName`, without the fallback: false (and an error line) when its file is
    // missing or broken, the strings loaded before staying.
    bool LoadStrings(std::string_view localeName);
    // The resource path of a language's string file ("Localizations/French.json").
    std::string StringFilePath(std::string_view localeName) const;
    // False with `error` set for text that is not a string file or repeats a key.
    [[nodiscard]] static bool TryParseStrings(std::string_view text, Strings& out,
                                              std::string* error = nullptr);

    // The device's language as a string file name ("German" on a de_AT system), English when unknown.
    static std::string SystemLanguageName();
    // The ISO code of the loaded language ("ru"), for its plural rules; empty before a load.
    const std::string& LanguageCode() const { return m_languageCode; }

    // Grows with every load, for callers that cache resolved texts.
    int Generation() const { return m_generation; }
    // Forgets the loaded language and the settings (tests).
    void Reset();

    // Raised after each successful load with the language's name.
    Engine::Event<const std::string&> OnLocaleDidChange;

private:
    Localizer();
    void EnsureLoaded();
    // With the fallback language when `localeName` cannot be loaded.
    bool Load(std::string_view localeName);
    [[nodiscard]] bool TryLoad(std::string_view localeName, std::string& why);
    const std::string* Find(std::string_view key) const;
    std::string Missing(std::string_view key);

    LocalizerSettings m_settings;
    Strings m_strings;
    std::string m_currentLocale;
    std::string m_languageCode;
    bool m_loaded = false;
    int m_generation = 0;
    // A screen may ask for a missing key every frame: each is reported once per language.
    std::set<std::string, std::less<>> m_reported;
};

} // namespace Keel::Localize
