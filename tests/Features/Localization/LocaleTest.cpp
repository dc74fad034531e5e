/*
 * Checks that a Locale comes out the same from an identifier as from its two codes, that malformed
 * identifiers throw, and that codes unknown to the system fall back to the current culture and
 * region with a warning.
 */
#include "Features/Localization/Locale.hpp"

#include "Engine/Core/Log.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace Norva::Features::Localization
{
namespace
{

TEST(LocaleTest, IdentifierAndCodesAgree)
{
    const Locale fromId("en-US");
    EXPECT_EQ(fromId.LanguageCode(), "en");
    EXPECT_EQ(fromId.CountryCode(), "US");
    EXPECT_EQ(fromId.Identifier(), "en-US");
    EXPECT_EQ(fromId, Locale("en", "US"));
    EXPECT_NE(fromId, Locale("en", "GB"));
    // The comparison is case-sensitive.
    EXPECT_NE(Locale("en", "US"), Locale("EN", "US"));
    // Two of the three are equal, so a size of 2 also shows that their hashes agree.
    std::unordered_set<Locale> set{Locale("en", "US"), Locale("en-US"), Locale("pt-BR")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(LocaleTest, IdentifiersNeedExactlyTwoParts)
{
    for (const char* bad : {"enUS", "en-US-x", "", "-"})
    {
        if (std::string(bad) == "-")
        {
            EXPECT_NO_THROW(Locale{std::string_view(bad)}); // two empty parts still split in two
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW so that the message can be checked too.
        try
        {
            Locale l{std::string_view(bad)};
            ADD_FAILURE() << "accepted " << bad;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), "Invalid identifier");
        }
    }
}

TEST(LocaleTest, UnknownCulturesAndRegionsFallBackWithAWarning)
{
    Engine::Log::Capture log;
    EXPECT_EQ(Locale("fr", "CA").GetCultureInfo().Name, "fr-CA");
    EXPECT_EQ(Locale("fr", "CA").GetRegionInfo().Name, "CA");
    EXPECT_EQ(log.Count(""), 0u);
    const Locale bad("x1", "Zz9");
    // Both lookups answer with the current settings instead of throwing, and each logs its own
    // warning.
    EXPECT_EQ(bad.GetCultureInfo().Name, Locale::CurrentCulture().Name);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Locale] Invalid culture identifier: x1-Zz9"), 1u);
    EXPECT_EQ(bad.GetRegionInfo().Name, Locale::CurrentRegion().Name);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Locale] Invalid country code: Zz9"), 1u);
}

} // namespace
} // namespace Norva::Features::Localization
