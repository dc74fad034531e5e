/*
 * Pins the numbers, names and categories of the item types and the names of the property flags. A
 * type has a value, which leaves large gaps between the standard, special and powerball ranges,
 * and an index, which counts the defined types without gaps. AtIndex and IndexOf translate between
 * the two, and GetName and TryParse between type and name.
 */
#include "Models/Game/ItemTypeExtensions.hpp"

#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemPropertyExtensions.hpp"

#include <gtest/gtest.h>
#include <set>

namespace SW::Models::Game
{
namespace
{

// The limits are 10000 and 20000, and the type need not be defined: 9999 and -5 name no item and
// still count as Standard, and there is no upper end to Powerball.
TEST(ItemTypeExtensionsTest, CategoryFollowsTheValueAlone)
{
    const std::pair<std::int32_t, ItemCategory> cases[] = {
        {0, ItemCategory::Standard},      {296, ItemCategory::Standard},    {9999, ItemCategory::Standard},
        {-5, ItemCategory::Standard},     {10000, ItemCategory::Special},   {19999, ItemCategory::Special},
        {20000, ItemCategory::Powerball}, {20002, ItemCategory::Powerball}, {99999, ItemCategory::Powerball},
    };
    for (const auto& [value, category] : cases)
        EXPECT_EQ(ItemManager::GetCategory(static_cast<ItemType>(value)), category) << value;
}

TEST(ItemTypeExtensionsTest, EveryDefinedTypeHasAUniqueNameThatParsesBack)
{
    std::set<std::string> names;
    for (int i = 0; i < ItemTypeExtensions::DefinedCount; ++i)
    {
        const ItemType type = ItemTypeExtensions::AtIndex(i);
        EXPECT_EQ(ItemTypeExtensions::IndexOf(type), i);
        const std::string name(ItemTypeExtensions::GetName(type));
        ASSERT_FALSE(name.empty()) << i;
        // The second member of insert's result is false for a name already in the set, so a
        // repeated name is reported where it occurs.
        EXPECT_TRUE(names.insert(name).second) << name;
        ItemType parsed;
        ASSERT_TRUE(ItemTypeExtensions::TryParse(name, parsed)) << name;
        EXPECT_EQ(parsed, type);
    }
    // The sum of the three ranges: 297 values from 0 to 296, 21 from 10000 to 10020 and 3 from
    // 20000 to 20002.
    EXPECT_EQ(names.size(), 321u);
}

TEST(ItemTypeExtensionsTest, NamedValuesMatchTheList)
{
    // Fixed points across the list. Inserting or removing a type in the middle would shift the
    // later values and show up here.
    const std::pair<ItemType, std::int32_t> cases[] = {
        {ItemTypeExtensions::FirstStandardItem(), 0},
        {ItemType::Apple, 3},
        {ItemType::Banana, 7},
        {ItemType::Grape, 51},
        {ItemType::Number7, 91},
        {ItemType::Text_A, 132},
        {ItemTypeExtensions::LastStandardItem(), 296},
        {ItemType::Special_Weekly_20, 10020},
        {ItemType::Powerball_C, 20002},
    };
    for (const auto& [type, value] : cases)
        EXPECT_EQ(static_cast<std::int32_t>(type), value) << ItemTypeExtensions::ToString(type);
    EXPECT_EQ(ItemTypeExtensions::GetName(ItemType::Yogurt_Red), "Yogurt_Red");
}

TEST(ItemTypeExtensionsTest, GapsAreUndefinedAndPrintAsNumbers)
{
    // Most of these sit right at an edge: 297 follows the last standard item, 10021 the last
    // special one and 20003 the last powerball, and -1 lies below the first.
    for (std::int32_t gap : {297, 500, 9999, 10021, 19999, 20003, -1})
    {
        EXPECT_FALSE(ItemTypeExtensions::IsDefined(gap)) << gap;
        EXPECT_EQ(ItemTypeExtensions::ToString(static_cast<ItemType>(gap)), std::to_string(gap));
    }
    ItemType out;
    // Names are matched with their case: "Apple" exists, "apple" does not.
    EXPECT_FALSE(ItemTypeExtensions::TryParse("apple", out));
    EXPECT_FALSE(ItemTypeExtensions::TryParse("", out));
}

TEST(ItemPropertyExtensionsTest, NamesAndCombinations)
{
    // This is 2 to the power of 30, the highest single bit that keeps a signed 32-bit value
    // positive.
    EXPECT_EQ(static_cast<std::int32_t>(ItemProperty::Misc), 1073741824);
    ItemProperty p;
    ASSERT_TRUE(ItemPropertyExtensions::TryParse("Furniture", p));
    EXPECT_EQ(p, ItemProperty::Furniture);
    EXPECT_FALSE(ItemPropertyExtensions::TryParse("Sparkly", p));
    EXPECT_EQ(ItemPropertyExtensions::ToString(ItemProperty::Red | ItemProperty::Round), "Red|Round");
    EXPECT_TRUE(HasAllFlags(ItemProperty::Red | ItemProperty::Round, ItemProperty::Round));
    // One of two requested flags is not enough; all of them must be set.
    EXPECT_FALSE(HasAllFlags(ItemProperty::Red, ItemProperty::Red | ItemProperty::Round));
}

} // namespace
} // namespace SW::Models::Game
