#pragma once

// The game locale: chosen once, on the first start, from the device and the locales the game ships
// with ("EmbeddedLocales"), kept in the save, and handed to the backend calls, the analytics and the
// string language.
//
//   LocaleManager::Warmup();                         // start-up, once
//   LocaleManager::GameLocale()->Identifier();       // "de-DE"
//   LocaleManager::SelectLocale(LocaleManager::GetAvailableLocales()[2]);

#include "Engine/Core/Event.hpp"
#include "Features/Localization/Locale.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Features::Localization
{

class LocaleManager
{
public:
    // Locales are told apart by identity: selecting an equal but different object selects again.
    using LocalePtr = std::shared_ptr<const Locale>;

    static inline const Keel::Storage::PrefStorageKey<std::string> PF_GAME_LOCALE{"norva.game.locale"};
    static constexpr std::string_view CT_EMBEDDED_LOCALES = "EmbeddedLocales";

    static void Warmup();
    // The next warm-up selects this locale as the language list would, in place of the stored or the
    // device's choice (the game's --locale). False, and nothing requested, for text that is no
    // identifier such as "de-DE".
    [[nodiscard]] static bool TryRequestLocale(std::string_view identifier);
    // The selected locale, or the default (en-US) before one is selected.
    static LocalePtr GameLocale();
    static LocalePtr DefaultLocale();

    // The device's language in lower case ("en" when unknown) and country in upper case ("US").
    static std::string DeviceLanguageCode();
    static std::string DeviceCountryCode();
    static Locale DeviceLocale();

    static const std::vector<LocalePtr>& EmbeddedLocales();
    static void SetRemoteLocales(std::vector<LocalePtr> locales);
    // The embedded locales, then the remote ones not among them; [en-US] before the warm-up.
    static std::vector<LocalePtr> GetAvailableLocales();
    static void SelectLocale(const LocalePtr& locale);

    // The English name of a locale's language, for the string files ("French" for fr-CA).
    static std::string LanguageName(const Locale& locale);

    // Back to the state before the warm-up (tests).
    static void Reset();

    static inline Engine::Event<const LocalePtr&> OnSelectedLocaleChanged;

private:
    static void LoadEmbeddedLocales();
    static void ApplyStringLanguage(const Locale& locale);
};

} // namespace Norva::Features::Localization
