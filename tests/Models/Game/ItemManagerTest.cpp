/*
 * Checks the item catalogue: lookups by type, filtered lists of standard classes, and what loading
 * does with bad entries or unreadable input. The manager is a single shared instance, so SetUp
 * loads a small catalogue of nine classes before each test and TearDown loads the shipped one
 * again for whatever runs next. A test that loads other text replaces the catalogue only until
 * then.
 */
#include "Models/Game/ItemManager.hpp"

#include "Engine/Core/Log.hpp"

#include <gtest/gtest.h>

namespace SW::Models::Game
{
namespace
{
const std::filesystem::path kCatalogue =
    std::filesystem::path(TUMBLE_TEST_DATA_DIR) / "rules" / "catalogue.json";

// Reduces classes to their types, keeping order and duplicates, so that lists can be compared
// directly. The pointers must not be null.
std::vector<ItemType> TypesOf(const std::vector<ItemManager::ClassPtr>& classes)
{
    std::vector<ItemType> out;
    for (const auto& c : classes)
        out.push_back(c->Type);
    return out;
}

class ItemManagerTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against the
    // wrong catalogue.
    void SetUp() override { ASSERT_TRUE(Items().LoadCatalogueFile(kCatalogue)); }
    void TearDown() override { Items().LoadCatalogue(); }
    static ItemManager& Items() { return ItemManager::Instance(); }
};

TEST_F(ItemManagerTest, LooksUpClassesAndIcons)
{
    ItemManager::ClassPtr apple;
    ASSERT_TRUE(Items().TryGetClass(ItemType::Apple, apple));
    EXPECT_EQ(apple->Properties,
              ItemProperty::Red | ItemProperty::Round | ItemProperty::Food | ItemProperty::Fruits);
    EXPECT_EQ(apple->Prop, "items/meshes/Apple.glb");
    std::optional<std::string> icon;
    EXPECT_TRUE(Items().TryGetIcon(ItemType::Apple, icon));
    EXPECT_EQ(icon, "items/icons/Apple.png");
    // The variable still holds Apple's path at this point, so the next check shows that a failed
    // lookup clears it.
    EXPECT_FALSE(Items().TryGetIcon(ItemType::Banana, icon)); // a class without an icon
    EXPECT_FALSE(icon);
    ItemManager::ClassPtr none;
    // Zebra is a known type that this catalogue lacks, while 500 is no defined type at all. Both
    // are answered with false.
    EXPECT_FALSE(Items().TryGetClass(ItemType::Zebra, none));
    EXPECT_FALSE(Items().TryGetClass(static_cast<ItemType>(500), none));
    EXPECT_EQ(Items().GetClasses().size(), 9u);
}

TEST_F(ItemManagerTest, StandardClassesByTypeKeepCatalogueOrder)
{
    // Tomato is asked for first, yet Apple leads because the catalogue's order decides. The coin
    // is dropped as not standard and Zebra as absent.
    EXPECT_EQ(TypesOf(Items().GetStandardClasses(std::vector<ItemType>{
                  ItemType::Tomato, ItemType::Apple, ItemType::Special_Coin, ItemType::Zebra})),
              (std::vector<ItemType>{ItemType::Apple, ItemType::Tomato}));
    // An empty list means no filter: all seven standard classes come back, without the other two
    // of the nine.
    EXPECT_EQ(TypesOf(Items().GetStandardClasses(std::vector<ItemType>{})),
              (std::vector<ItemType>{ItemType::Apple, ItemType::Banana, ItemType::Car, ItemType::Cat,
                                     ItemType::Tomato, ItemType::Strawberry, ItemType::Ball}));
}

// The properties are taken in turn, and each adds its matches in catalogue order unless they are
// already listed. Round gives Apple, Tomato and Ball; Fruits then adds Banana and Strawberry, and
// Apple is not repeated. A combined property needs all its flags, so Red|Round adds nothing after
// Red.
TEST_F(ItemManagerTest, StandardClassesByPropertyListEachClassOnceInFirstMatchOrder)
{
    // Every red class once, never the red coin or powerball.
    EXPECT_EQ(
        TypesOf(Items().GetStandardClasses(
            std::vector<ItemProperty>{ItemProperty::Red, ItemProperty::Red | ItemProperty::Round})),
        (std::vector<ItemType>{ItemType::Apple, ItemType::Car, ItemType::Tomato, ItemType::Strawberry}));
    // A class already taken by an earlier property keeps its place.
    EXPECT_EQ(TypesOf(Items().GetStandardClasses(
                  std::vector<ItemProperty>{ItemProperty::Round, ItemProperty::Fruits})),
              (std::vector<ItemType>{ItemType::Apple, ItemType::Tomato, ItemType::Ball, ItemType::Banana,
                                     ItemType::Strawberry}));
    // A property that no standard class has gives an empty result, unlike the empty list below,
    // which selects everything.
    EXPECT_TRUE(Items().GetStandardClasses(std::vector<ItemProperty>{ItemProperty::Letters}).empty());
    EXPECT_EQ(Items().GetStandardClasses(std::vector<ItemProperty>{}).size(), 7u);
}

TEST_F(ItemManagerTest, InvalidEntriesAreSkippedWithAWarningAndTheFirstEntryWins)
{
    Engine::Log::Capture log;
    // Eight entries, of which five are skipped: the unknown Unicorn, Banana with 8 instead of 7,
    // Cat with an unknown property, Dog with a number as prop, and the bare 17. Egg has no value
    // and is still accepted, so a value is compared only when it is given.
    ASSERT_TRUE(Items().LoadCatalogueText(R"({"items": [
        {"type": "Apple", "value": 3, "properties": ["Red"]},
        {"type": "Unicorn", "value": 5, "properties": []},
        {"type": "Banana", "value": 8, "properties": ["Yellow"]},
        {"type": "Cat", "value": 22, "properties": ["Fluffy"]},
        {"type": "Dog", "value": 29, "properties": ["Brown"], "prop": 12},
        17,
        {"type": "Apple", "value": 3, "properties": ["Green"]},
        {"type": "Egg", "properties": ["White"]}
    ]})",
                                          "inline"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "skipped"), 5u);
    EXPECT_TRUE(log.Contains("unknown item type Unicorn"));
    EXPECT_TRUE(log.Contains("does not match Banana"));
    EXPECT_TRUE(log.Contains("unknown property \"Fluffy\""));
    // The authored array keeps both Apples; the map answers the first.
    EXPECT_EQ(TypesOf(Items().GetClasses()),
              (std::vector<ItemType>{ItemType::Apple, ItemType::Apple, ItemType::Egg}));
    // Both Apples passed the checks, so the properties tell which one the lookup returns: Red from
    // the first, not Green.
    ItemManager::ClassPtr apple;
    ASSERT_TRUE(Items().TryGetClass(ItemType::Apple, apple));
    EXPECT_EQ(apple->Properties, ItemProperty::Red);
}

TEST_F(ItemManagerTest, UnreadableCataloguesKeepTheCurrentOne)
{
    Engine::Log::Capture log;
    // Three kinds of failure: text that breaks off, valid JSON without an items array, and a file
    // that does not exist.
    EXPECT_FALSE(Items().LoadCatalogueText("{\"items\": [", "broken"));
    EXPECT_FALSE(Items().LoadCatalogueText("{\"things\": []}", "wrong"));
    EXPECT_FALSE(Items().LoadCatalogueFile("/nonexistent/catalogue.json"));
    // The first letter is left out so that both spellings, with a capital and without, are
    // counted.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "atalogue"), 3u);
    // The nine classes from SetUp are still there, so a failed load does not empty the catalogue
    // first.
    EXPECT_EQ(Items().GetClasses().size(), 9u);
}

TEST_F(ItemManagerTest, TheShippedCatalogueCoversEveryTypeInOrder)
{
    Engine::Log::Capture log;
    ASSERT_TRUE(Items().LoadCatalogue());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ""), 0u);
    const auto& classes = Items().GetClasses();
    // Fatal on purpose, since the loop below indexes the list up to DefinedCount.
    ASSERT_EQ(classes.size(), static_cast<std::size_t>(ItemTypeExtensions::DefinedCount));
    for (int i = 0; i < ItemTypeExtensions::DefinedCount; ++i)
        EXPECT_EQ(classes[static_cast<std::size_t>(i)]->Type, ItemTypeExtensions::AtIndex(i)) << i;
}

} // namespace
} // namespace SW::Models::Game
