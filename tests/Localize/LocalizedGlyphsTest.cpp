// Every text of every shipped language, and every name of the language list, can be drawn by the
// game's fonts in that language: no character lacks a glyph in the font's fallback chain.

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CultureNames.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Localize/Localizer.hpp"

#include <gtest/gtest.h>
#include <string>

using Keel::Localize::Localizer;
using Norva::Features::Localization::LocaleManager;

TEST(LocalizedGlyphsTest, TheGamesFontsDrawEveryCharacterOfEveryLanguage)
{
    Engine::ScopedPreferenceStore store;
    Localizer& localizer = Localizer::Instance();
    localizer.Reset();
    LocaleManager::Reset();
    LocaleManager::Warmup();
    Engine::Render::NullRenderer renderer;
    Engine::Resources::ResourceCache resources(&renderer);
    int checked = 0;
    for (const char* fontName : {"Comfortaa-Bold", "Comfortaa-Regular"})
    {
        std::shared_ptr<Engine::Resources::FontAtlas> font;
        ASSERT_TRUE(resources.TryGetFont(fontName, font)) << fontName;
        for (const auto& locale : LocaleManager::EmbeddedLocales())
        {
            const std::string language = LocaleManager::LanguageName(*locale);
            ASSERT_TRUE(localizer.LoadStrings(language)) << language;
            Localizer::Strings strings;
            const auto text = Engine::Assets::ReadText(localizer.StringFilePath(language));
            ASSERT_TRUE(text && Localizer::TryParseStrings(*text, strings)) << language;
            // The language list shows every language's own name, whatever the language.
            for (const auto& other : LocaleManager::EmbeddedLocales())
                strings.emplace(
                    "(language list) " + other->Identifier(),
                    Engine::Platform::CultureNames::NativeLanguageMenuName(other->Identifier()).value_or(""));
            for (const auto& [key, value] : strings)
                for (const char32_t c : Engine::UI::Text::DecodeUtf8(value))
                {
                    // Line breaks and tabs lay text out; they are not drawn.
                    if (c < 0x20)
                        continue;
                    ++checked;
                    EXPECT_TRUE(font->Glyph(c, 40).Found)
                        << fontName << " draws no U+" << std::hex << static_cast<unsigned>(c) << std::dec
                        << " of '" << key << "' in assets/Localizations/" << language
                        << ".json: re-run tools/content/build_fonts.py";
                }
        }
        EXPECT_TRUE(font->MissingGlyphs().empty()) << fontName;
    }
    EXPECT_GT(checked, 1000);
    localizer.Reset();
    LocaleManager::Reset();
}
