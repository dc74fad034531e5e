/*
 * Checks how a level configuration becomes level parameters: a fixed list is kept in order, a
 * drawn one is picked from candidates by seed, and both get a tuple limit and a computed time. Two
 * small builders make the configurations, and the fixture's Generate passes them to the generator
 * singleton. Because the generator, the item catalogue and the random sequence are shared by the
 * whole process, the fixture loads a test catalogue before each test and puts the regular one back
 * afterwards. Tests that install something else globally must undo it themselves.
 */
#include "Controllers/Game/LevelGenerator.hpp"

#include "Engine/Core/Random.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <gtest/gtest.h>

namespace SW::Controllers::Game
{
namespace
{
using namespace SW::Models::Game;

// Types count up from zero and wrap after 297, so a tuple's expected type follows from its index
// alone. Seed 11 is looked for again in the result.
GenerationConfig Fixed(std::size_t n, std::int32_t time)
{
    GenerationConfig c;
    c.Type = GenerationType::Fixed;
    c.Time = time;
    c.Seed = 11;
    for (std::size_t i = 0; i < n; ++i)
        c.Tuples.push_back(static_cast<ItemType>(i % 297));
    return c;
}

// Leaves the time and the filters at their defaults; callers add classes or properties when they
// want to narrow the draw.
GenerationConfig Drawn(GenerationType type, std::int32_t count, std::int32_t seed)
{
    GenerationConfig c;
    c.Type = type;
    c.Count = count;
    c.Seed = seed;
    return c;
}

class LevelGeneratorTest : public ::testing::Test
{
protected:
    // The small catalogue keeps the set of candidates known, which the exact draws below depend
    // on.
    void SetUp() override
    {
        Engine::Random::InitState(5);
        ASSERT_TRUE(ItemManager::Instance().LoadCatalogueFile(std::filesystem::path(TUMBLE_TEST_DATA_DIR) /
                                                              "rules" / "catalogue.json"));
    }
    void TearDown() override { ItemManager::Instance().LoadCatalogue(); }

    // Besides returning the level, checks on each call that the success flag and the filled result
    // agree. A refusal comes back as an empty optional.
    static std::optional<LevelParams> Generate(const GenerationConfig& c, std::string* why = nullptr)
    {
        std::optional<LevelParams> out;
        const bool ok = LevelGenerator::Instance().TryGenerateLevelParameters(c, out, why);
        EXPECT_EQ(ok, out.has_value());
        return out;
    }

    // As a member it is constructed before SetUp seeds the generator and destroyed after TearDown.
    Engine::ScopedRandomState m_random;
};

TEST_F(LevelGeneratorTest, FixedLevelsKeepOrderTruncateAndComputeTheirTime)
{
    struct Case
    {
        std::size_t tuples;
        std::int32_t time;
        std::optional<std::int32_t> expectedTime;
        std::size_t expectedTuples;
    };
    // An empty expected time means the level is refused. 200 tuples are cut to 170, giving 170 * 3
    // = 510 seconds; 5 tuples would give 15 and are raised to 30. A time of 0 or -4 is computed
    // from the tuples, 700 is refused, and so is an empty list.
    const Case cases[] = {
        {200, 0, 510, 170}, {5, 0, 30, 5},    {150, 0, 450, 150}, {170, 0, 510, 170},
        {10, 700, {}, 0},   {10, 30, 30, 10}, {10, -4, 30, 10},   {0, 60, {}, 0},
    };
    for (const auto& c : cases)
    {
        const auto params = Generate(Fixed(c.tuples, c.time));
        ASSERT_EQ(params.has_value(), c.expectedTime.has_value()) << c.tuples << " tuples, time " << c.time;
        if (!params)
            continue;
        EXPECT_EQ(params->Time, *c.expectedTime);
        EXPECT_EQ(params->Seed, 11);
        ASSERT_EQ(params->Tuples.size(), c.expectedTuples);
        for (std::size_t i = 0; i < params->Tuples.size(); ++i)
            EXPECT_EQ(params->Tuples[i], static_cast<ItemType>(i % 297));
    }
}

TEST_F(LevelGeneratorTest, UnknownTypesAreReplacedInPlace)
{
    GenerationConfig c = Fixed(0, 60);
    // The middle number is no defined type. It must become some standard type at the same index,
    // while the special item beside it stays.
    c.Tuples = {ItemType::Apple, static_cast<ItemType>(500), ItemType::Special_Coin};
    const auto params = Generate(c);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->Tuples[0], ItemType::Apple);
    EXPECT_EQ(ItemManager::GetCategory(params->Tuples[1]), ItemCategory::Standard);
    EXPECT_TRUE(ItemTypeExtensions::IsDefined(params->Tuples[1]));
    EXPECT_EQ(params->Tuples[2], ItemType::Special_Coin);
    const std::vector<ItemType> defined{ItemType::Cat, ItemType::Dog};
    EXPECT_EQ(LevelGenerator::GetCompatibleTypes(defined), defined);
}

TEST_F(LevelGeneratorTest, DrawnLevelsNeedACountAndCandidates)
{
    std::string why;
    EXPECT_FALSE(Generate(Drawn(GenerationType::ClassBased, 0, 3), &why));
    EXPECT_NE(why.find("below 1"), std::string::npos);
    EXPECT_FALSE(Generate(Drawn(GenerationType::PropertyBased, -2, 3)));
    // A count above the limit is cut to 170 and not refused, unlike a count below 1.
    EXPECT_EQ(Generate(Drawn(GenerationType::ClassBased, 250, 3))->Tuples.size(), 170u);
    EXPECT_EQ(Generate(Drawn(GenerationType::ClassBased, 250, 3))->Time, 510);

    auto noMatch = Drawn(GenerationType::ClassBased, 5, 3);
    noMatch.Classes = {ItemType::Zebra, ItemType::Special_Coin};
    EXPECT_FALSE(Generate(noMatch, &why));
    EXPECT_NE(why.find("no catalogue class"), std::string::npos);
    EXPECT_FALSE(Generate(Drawn(static_cast<GenerationType>(7), 5, 3), &why));
    EXPECT_NE(why.find("unknown generation type 7"), std::string::npos);
}

TEST_F(LevelGeneratorTest, DrawsComeOnlyFromTheCandidates)
{
    auto byClass = Drawn(GenerationType::ClassBased, 40, 77);
    // The special item is listed as a class but must not be drawn.
    byClass.Classes = {ItemType::Tomato, ItemType::Banana, ItemType::Special_Coin};
    const auto classTuples = Generate(byClass);
    ASSERT_TRUE(classTuples);
    for (ItemType t : classTuples->Tuples)
        EXPECT_TRUE(t == ItemType::Banana || t == ItemType::Tomato);

    auto byProperty = Drawn(GenerationType::PropertyBased, 40, 77);
    // One entry joins both flags, which leaves only Apple and Strawberry as possible draws.
    byProperty.Properties = {ItemProperty::Fruits | ItemProperty::Red};
    const auto propertyTuples = Generate(byProperty);
    ASSERT_TRUE(propertyTuples);
    for (ItemType t : propertyTuples->Tuples)
        EXPECT_TRUE(t == ItemType::Apple || t == ItemType::Strawberry) << ItemTypeExtensions::ToString(t);
}

TEST_F(LevelGeneratorTest, OneSeedOneLevelAndSeedZeroDrawsASeed)
{
    const auto a = Generate(Drawn(GenerationType::ClassBased, 60, 4711));
    const auto b = Generate(Drawn(GenerationType::ClassBased, 60, 4711));
    EXPECT_EQ(a->Tuples, b->Tuples);
    EXPECT_EQ(a->Seed, 4711);
    // Drawing without a class filter must equal drawing from this explicit list. The order of the
    // list matters, since a seed selects positions and not types.
    EXPECT_EQ(LevelGenerator::GenerateTuples(60, 4711,
                                             {ItemType::Apple, ItemType::Banana, ItemType::Car, ItemType::Cat,
                                              ItemType::Tomato, ItemType::Strawberry, ItemType::Ball}),
              a->Tuples);

    // With seed 0 each call picks its own seed and reports it in the result, so two calls differ.
    const auto c = Generate(Drawn(GenerationType::ClassBased, 60, 0));
    const auto d = Generate(Drawn(GenerationType::ClassBased, 60, 0));
    EXPECT_NE(c->Seed, d->Seed);
    EXPECT_NE(c->Tuples, d->Tuples);
}

TEST_F(LevelGeneratorTest, SeededGenerationLeavesTheSharedSequenceAlone)
{
    const auto before = Engine::Random::GetState();
    // Takes the next number as a reference, then rewinds. If seeded generation used the shared
    // sequence, the same read at the end would give another number.
    const std::uint32_t undisturbed = Engine::Random::NextUInt();
    Engine::Random::SetState(before);
    LevelGenerator::GenerateTuples(170, 99, {ItemType::Apple, ItemType::Cat});
    Generate(Drawn(GenerationType::PropertyBased, 30, 99));
    EXPECT_EQ(Engine::Random::NextUInt(), undisturbed);
}

TEST_F(LevelGeneratorTest, ComputeTimeIsThreeSecondsPerTupleWithinLimits)
{
    // Three seconds per tuple, held between 30 and 600: 11 tuples give 33, and 201 would give 603
    // but stop at 600.
    const std::pair<std::size_t, std::int32_t> cases[] = {
        {0, 30}, {10, 30}, {11, 33}, {170, 510}, {201, 600}};
    for (const auto& [n, time] : cases)
        EXPECT_EQ(LevelGenerator::ComputeTime(std::vector<ItemType>(n, ItemType::Apple)), time) << n;
}

TEST_F(LevelGeneratorTest, SpecialItemsComeFromTheInstalledSource)
{
    EXPECT_TRUE(LevelGenerator::Instance().GenerateSpecialItems().empty());
    LevelGenerator::SetSpecialItemsSource([] { return std::vector<ItemType>{ItemType::Powerball_A}; });
    EXPECT_EQ(LevelGenerator::Instance().GenerateSpecialItems(),
              std::vector<ItemType>{ItemType::Powerball_A});
    // The source is static, so it has to be cleared or later tests would receive this powerball.
    LevelGenerator::SetSpecialItemsSource({});
    EXPECT_TRUE(LevelGenerator::Instance().GenerateSpecialItems().empty());
}

TEST_F(LevelGeneratorTest, AuthoredConfigurationsAcceptNamesAndNumbers)
{
    std::optional<GenerationConfig> config;
    std::string why;
    // Names and numbers may be mixed in one list: property 4 reads as Green, class 7 as Banana and
    // difficulty 3 as VeryHard. A bar inside a name joins flags into one entry.
    ASSERT_TRUE(LevelGenerator::TryParseConfiguration(
        Engine::Json::parse(R"({"name":"n","type":"PropertyBased","difficulty":3,"count":9,
                                "properties":["Red|Round", 4],"classes":["Apple", 7]})"),
        config, &why))
        << why;
    EXPECT_EQ(config->Type, GenerationType::PropertyBased);
    EXPECT_EQ(config->Difficulty, Difficulty::VeryHard);
    EXPECT_EQ(config->Properties,
              (std::vector<ItemProperty>{ItemProperty::Red | ItemProperty::Round, ItemProperty::Green}));
    EXPECT_EQ(config->Classes, (std::vector<ItemType>{ItemType::Apple, ItemType::Banana}));
    EXPECT_FALSE(
        LevelGenerator::TryParseConfiguration(Engine::Json::parse(R"({"type":"Spiral"})"), config, &why));
    EXPECT_NE(why.find("Spiral"), std::string::npos);
    // An unknown class name fails the whole configuration, and the reason argument may be left
    // out.
    EXPECT_FALSE(
        LevelGenerator::TryParseConfiguration(Engine::Json::parse(R"({"classes":["Unicorn"]})"), config));

    // The shipped default configuration loads and generates with the shipped catalogue.
    ItemManager::Instance().LoadCatalogue();
    ASSERT_TRUE(LevelGenerator::Instance().ReloadDefaultConfiguration());
    std::optional<LevelParams> params;
    EXPECT_TRUE(LevelGenerator::Instance().TryGenerateLevelParameters(params, &why)) << why;
}

} // namespace
} // namespace SW::Controllers::Game
