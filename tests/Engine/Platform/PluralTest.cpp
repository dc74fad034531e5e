/*
 * Pins down which plural category a count takes in a language, and which categories a text must
 * supply for whole counts. Both are table lookups by language tag without shared state, so the
 * checks stand in any order.
 */
#include "Engine/Platform/Plural.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::Platform::Plural;

TEST(PluralTest, CountsFallIntoTheirLanguagesCategories)
{
    // Tags match in any case and with a region after either separator. Unknown or empty languages
    // give "other", and -1 counts like 1.
    const struct
    {
        const char* Language;
        long long Count;
        const char* Category;
    } cases[] = {
        {"en", 1, "one"},   {"en", 0, "other"}, {"en", 2, "other"},  {"en", 21, "other"},
        {"fr", 0, "one"},   {"fr", 1, "one"},   {"fr", 2, "other"},  {"fr", 1000000, "many"},
        {"ru", 1, "one"},   {"ru", 21, "one"},  {"ru", 3, "few"},    {"ru", 24, "few"},
        {"ru", 5, "many"},  {"ru", 11, "many"}, {"ru", 12, "many"},  {"ru", 0, "many"},
        {"pt", 0, "one"},   {"de", 1, "one"},   {"ja", 1, "other"},  {"ko", 1, "other"},
        {"zh", 1, "other"}, {"RU", 3, "few"},   {"ru-RU", 3, "few"}, {"ru_RU", 22, "few"},
        {"", 1, "other"},   {"x", 1, "other"},  {"qqq", 1, "other"}, {"en", -1, "one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plural::Category(c.Language, c.Count), c.Category) << c.Language << " " << c.Count;
}

TEST(PluralTest, TheCategoriesAWholeCountNeedsPerLanguage)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(Plural::CategoriesOfWholeNumbers("en"), (List{"one", "other"}));
    EXPECT_EQ(Plural::CategoriesOfWholeNumbers("ru"), (List{"one", "few", "many"}));
    EXPECT_EQ(Plural::CategoriesOfWholeNumbers("ja"), (List{"other"}));
    // French says "many" only from a million on: no text of the game counts that far.
    EXPECT_EQ(Plural::CategoriesOfWholeNumbers("fr"), (List{"one", "other"}));
    // The second argument is the highest count considered: 0 is "many" and 1 is "one", while "few"
    // would need 2.
    EXPECT_EQ(Plural::CategoriesOfWholeNumbers("ru", 1), (List{"one", "many"}));
    EXPECT_TRUE(Plural::IsCategory("few"));
    EXPECT_FALSE(Plural::IsCategory("single"));
}
