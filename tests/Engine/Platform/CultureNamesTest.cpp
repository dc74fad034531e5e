/*
 * Checks the lookups between culture identifiers and language or region names, in both directions.
 * Each test walks a table and compares optionals, where nullopt means that no name or code is
 * known; an empty string would not pass for it.
 */
#include "Engine/Platform/CultureNames.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using Engine::Platform::CultureNames;

TEST(CultureNamesTest, LanguagesAndRegionsByName)
{
    const struct
    {
        const char* Identifier;
        // A region may be missing alone, as for en, or be a number, as in es-419. Both - and _
        // separate the parts. A malformed region spoils the whole identifier: fr-Canada gives no
        // language either, although fr is known.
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

TEST(CultureNamesTest, LanguageMenusNameEachLanguageAsItsSpeakersWriteAnItemOfAList)
{
    const struct
    {
        const char* Identifier;
        // Differs from the plain native name in its capital, Français instead of français; scripts
        // without case, such as Japanese, stay the same.
        std::optional<std::string> Name;
    } cases[] = {
        {"en-US", "English"},  {"fr-FR", "Français"},  {"de-DE", "Deutsch"},    {"es-ES", "Español"},
        {"it-IT", "Italiano"}, {"pt-BR", "Português"}, {"ru-RU", "Русский"},    {"ja-JP", "日本語"},
        {"ko-KR", "한국어"},   {"zh-CN", "中文"},      {"xq-XQ", std::nullopt}, {"english", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CultureNames::NativeLanguageMenuName(c.Identifier), c.Name) << c.Identifier;
}

TEST(CultureNamesTest, AnEnglishLanguageNameGivesItsCode)
{
    const struct
    {
        const char* Name;
        // Names must match in case, so french finds nothing. Codes are not limited to two letters,
        // as tlh shows.
        std::optional<std::string> Code;
    } cases[] = {
        {"English", "en"},        {"French", "fr"},     {"German", "de"},   {"Spanish", "es"},
        {"Italian", "it"},        {"Portuguese", "pt"}, {"Russian", "ru"},  {"Japanese", "ja"},
        {"Korean", "ko"},         {"Chinese", "zh"},    {"Klingon", "tlh"}, {"Elvish", std::nullopt},
        {"french", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CultureNames::LanguageCodeOfEnglishName(c.Name), c.Code) << c.Name;
}
