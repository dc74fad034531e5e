#pragma once

// The language list ("p_languages"): each language the player can choose, by its own name, and the
// choice. Selecting makes the locale the game locale; every open text follows at once, through the
// language change its localizer listens to (Keel::Localize::TextStaticLocalizer), and so does the
// choice of fonts.
//
//   for (const auto& choice : LanguageList::Choices())
//       AddRow(choice.NativeName, choice.Selected, [l = choice.Locale] { LanguageList::Select(l); });

#include "Features/Localization/LocaleManager.hpp"

#include <string>
#include <vector>

namespace Norva::Features::Localization
{

struct LanguageChoice
{
    LocaleManager::LocalePtr Locale;
    // "Deutsch", "日本語"; with the region when two choices share a language ("Português (Brasil)").
    std::string NativeName;
    bool Selected = false; // the game locale
};

class LanguageList
{
public:
    // The available locales (LocaleManager::GetAvailableLocales) in their order.
    static std::vector<LanguageChoice> Choices();
    static void Select(const LocaleManager::LocalePtr& locale);
};

} // namespace Norva::Features::Localization
