/*
 * Builds the language menu's rows from LocaleManager's locales and hands the player's pick back to
 * it; nothing is cached here, so rows built before a selection keep their old Selected marks.
 */
#include "Features/Localization/LanguageList.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CultureNames.hpp"

#include <algorithm>

namespace Norva::Features::Localization
{

std::vector<LanguageChoice> LanguageList::Choices()
{
    using Engine::Platform::CultureNames;
    const std::vector<LocaleManager::LocalePtr> locales = LocaleManager::GetAvailableLocales();
    const LocaleManager::LocalePtr selected = LocaleManager::GameLocale();
    std::vector<LanguageChoice> choices;
    for (const LocaleManager::LocalePtr& locale : locales)
    {
        const std::string id = locale->Identifier();
        // A language ICU does not know still gets a row the player can read.
        std::string name = CultureNames::NativeLanguageMenuName(id).value_or(id);
        // The count includes the locale itself: 1 means the language is unique, 2 (say pt-BR
        // beside pt-PT) that the name alone is ambiguous. Without a known region the name stays
        // bare.
        const bool shared = std::count_if(locales.begin(), locales.end(),
                                          [&](const LocaleManager::LocalePtr& other)
                                          { return other->LanguageCode() == locale->LanguageCode(); }) > 1;
        if (shared)
            if (const auto region = CultureNames::NativeRegionName(id))
                name += Engine::Format(" ({0})", *region);
        // Compares the locales themselves, not the pointers, so neither may be null here.
        choices.push_back({locale, std::move(name), *locale == *selected});
    }
    return choices;
}

void LanguageList::Select(const LocaleManager::LocalePtr& locale)
{
    LocaleManager::SelectLocale(locale);
}

} // namespace Norva::Features::Localization
