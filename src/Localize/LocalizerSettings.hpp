#pragma once

#include <string>

namespace Keel::Localize
{

struct LocalizerSettings
{
    // The language loaded when the chosen one has no usable string file.
    std::string FallbackLocale = "English";
    // Where the string files lie among the resources: LocalizationFolder + language name.
    std::string LocalizationFolder = "Localizations/";
    // Start from the language saved under Localizer::LocaleSettingKey.
    bool RestoreSelectedLocale = false;
};

} // namespace Keel::Localize
