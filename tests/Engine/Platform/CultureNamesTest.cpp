/*
 * Looks up language and region names for culture identifiers and checks the English language name,
 * the native one and the native region name against a table. An identifier that is unknown or
 * malformed gives nullopt for all three.
 */
#include "Engine/Platform/CultureNames.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using Engine::Platform::CultureNames;

TEST(CultureNamesTest, LanguagesAndRegionsByName)
{
    // A hyphen or an underscore may separate the parts, and a region may be three digits. The
    // whole identifier has to be well formed: "fr-Canada" does not even give the language.
    const struct
    {
        const char* Identifier;
        // nullopt means that no name is expected; "en" has both language names but no region.
        std::optional<std::string> English, Native, Region;
    } cases[] = {
        {"fr-CA", "French", "français", "Canada"},
        {"de-AT", "German", "Deutsch", "Österreich"},
        {"pt_BR", "Portuguese", "português", "Brasil"},
        {"ja-JP", "Japanese", "日本語", "日本"},
        {"zh-CN", "Chinese", "中文", "中国"},
        {"en", "English", "English", std::nullopt},
        {"es-419", "Spanish", "español", "Latinoamérica"},
        {"xq-XQ", std::nullopt, std::nullopt, std::nullopt}, // well formed, unknown
        {"english", std::nullopt, std::nullopt, std::nullopt},
        {"e", std::nullopt, std::nullopt, std::nullopt},
        {"fr-Canada", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"de-D1", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CultureNames::EnglishLanguageName(c.Identifier), c.English) << c.Identifier;
        EXPECT_EQ(CultureNames::NativeLanguageName(c.Identifier), c.Native) << c.Identifier;
        EXPECT_EQ(CultureNames::NativeRegionName(c.Identifier), c.Region) << c.Identifier;
    }
}
