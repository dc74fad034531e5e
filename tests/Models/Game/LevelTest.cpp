/*
 * Follows a level from the server's JSON to a playable object: LevelResponse reads tolerantly,
 * TryCreate then validates strictly, and TryCreateFallback supplies a level by rank from the
 * shipped file or the default configuration. The Try functions return false and leave the optional
 * empty on failure, with a reason for callers that pass a string. Further tests cover game
 * parameters, the play history and the prices and currencies of jokers and boosters.
 */
#include "Models/Game/Level.hpp"

#include "Appendix/RemoteConfig.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Json.hpp"
#include "Features/Economy/Currency.hpp"
#include "Models/Game/BoosterExtensions.hpp"
#include "Models/Game/JokerExtensions.hpp"
#include "Models/Game/LevelHistory.hpp"

#include <gtest/gtest.h>

namespace SW::Models::Game
{
namespace
{
using SW::Appendix::RemoteConfig;

// A server answer with rank 12 and seed 3, which the tests expect to find again in the level.
// Tuples are raw item numbers, such as 3 for Apple and 7 for Banana, and the time is not checked
// here.
API::LevelResponse FixedResponse(std::string id, std::int32_t time, std::vector<std::int32_t> tuples)
{
    API::LevelResponse r;
    r.id = std::move(id);
    r.rank = 12;
    r.config = API::GenerationConfigResponse{};
    r.config->time = time;
    r.config->seed = 3;
    r.config->tuples = std::move(tuples);
    return r;
}

// Both limits are inclusive: 30 and 600 pass, 29 and 601 fail. Special items and powerballs are
// allowed as tuples, 297 is not because it lies just past the last standard item, and an empty
// list is fine.
TEST(LevelParamsTest, TimeMustLieWithinThirtyAndSixHundredAndTuplesBeDefined)
{
    struct Case
    {
        std::int32_t time;
        std::vector<ItemType> tuples;
        bool ok;
    };
    const Case cases[] = {
        {30, {ItemType::Apple}, true},
        {600, {ItemType::Apple, ItemType::Special_Coin, ItemType::Powerball_C}, true},
        {29, {ItemType::Apple}, false},
        {601, {ItemType::Apple}, false},
        {60, {ItemType::Apple, static_cast<ItemType>(297)}, false},
        {60, {}, true},
    };
    for (const auto& c : cases)
    {
        // A fresh optional for each case, so that a value in it can only come from this call.
        std::optional<LevelParams> out;
        EXPECT_EQ(LevelParams::TryCreate(c.time, 9, c.tuples, out), c.ok) << c.time;
        EXPECT_EQ(out.has_value(), c.ok);
        if (out)
        {
            EXPECT_EQ(out->Time, c.time);
            EXPECT_EQ(out->Seed, 9);
            EXPECT_EQ(out->Tuples, c.tuples);
        }
    }
}

class LevelTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves a test early, so changed remote defaults do not reach the
    // next test.
    ~LevelTest() override { RemoteConfig::Reset(); }
};

TEST_F(LevelTest, TryCreateNeedsAnIdAConfigurationAndAGeneratableLevel)
{
    std::optional<Level> level;
    std::string why;
    // The reason is an optional last argument; some of the calls below leave it out.
    EXPECT_FALSE(Level::TryCreate(std::optional<API::LevelResponse>{}, GameParams{}, level, &why));
    EXPECT_EQ(why, "no level answer");
    // Everything but the id is valid here, so the empty id alone causes the refusal.
    EXPECT_FALSE(Level::TryCreate(FixedResponse("", 60, {3}), GameParams{}, level));
    auto noConfig = FixedResponse("L1", 60, {3});
    noConfig.config.reset();
    EXPECT_FALSE(Level::TryCreate(noConfig, GameParams{}, level));
    // 700 is above the limit of 600, and the reason has to name the offending number.
    EXPECT_FALSE(Level::TryCreate(FixedResponse("L1", 700, {3}), GameParams{}, level, &why));
    EXPECT_NE(why.find("700"), std::string::npos);
    // None of the four refusals has put anything into level.
    EXPECT_FALSE(level);

    // A time of 0 is not refused as 700 was but becomes 30, the shortest time allowed.
    ASSERT_TRUE(Level::TryCreate(FixedResponse("L1", 0, {3, 7}), GameParams{}, level));
    EXPECT_EQ(level->ID, "L1");
    EXPECT_EQ(level->Rank, 12);
    EXPECT_FALSE(level->IsFallback);
    EXPECT_FALSE(level->IsTutorial);
    EXPECT_EQ(level->Params.Time, 30);
    EXPECT_EQ(level->Params.Seed, 3);
    EXPECT_EQ(level->Configuration.Tuples, (std::vector<ItemType>{ItemType::Apple, ItemType::Banana}));
}

// The shipped progression's answer for `rank`, read straight from the file the backend serves.
API::LevelResponse ShippedLevel(std::int32_t rank)
{
    const auto text =
        Engine::Assets::ReadText(SW::Controllers::Game::LevelGenerator::CT_FALLBACK_LEVELS_ASSET);
    EXPECT_TRUE(text);
    // A missing file is read as an empty object, so the loop finds nothing and the function ends
    // in the failure below instead of a parse error.
    const auto json = Engine::Json::parse(text.value_or("{}"));
    for (const auto& entry : json.value("levels", Engine::Json::array()))
    {
        // An entry without a rank counts as rank 0 and so never matches the ranks asked for here.
        if (entry.value("rank", 0) == rank)
            return API::LevelResponse::FromJson(entry);
    }
    // This marks the test as failed without leaving the function. The empty answer that follows is
    // then refused by the caller's TryCreate.
    ADD_FAILURE() << "the shipped levels have no rank " << rank;
    return {};
}

// Compares what shapes the game, the configuration and the parameters. ID, rank and the fallback
// mark are left to the caller, since a fallback has its own ID and mark.
void ExpectSameLevel(const Level& a, const Level& b)
{
    EXPECT_EQ(a.Configuration.Name, b.Configuration.Name);
    EXPECT_EQ(a.Configuration.Type, b.Configuration.Type);
    EXPECT_EQ(a.Configuration.Difficulty, b.Configuration.Difficulty);
    EXPECT_EQ(a.Configuration.Count, b.Configuration.Count);
    EXPECT_EQ(a.Configuration.Classes, b.Configuration.Classes);
    EXPECT_EQ(a.Configuration.Properties, b.Configuration.Properties);
    EXPECT_EQ(a.Params.Time, b.Params.Time);
    EXPECT_EQ(a.Params.Seed, b.Params.Seed);
    EXPECT_EQ(a.Params.Tuples, b.Params.Tuples);
}

TEST_F(LevelTest, FallbackLevelsAreTheShippedLevelOfTheirRankMarkedUnknown)
{
    std::vector<Level> fallbacks;
    // The first shipped rank, one in between and the last one.
    for (std::int32_t rank : {1, 10, 600})
    {
        // Adds the rank to failure messages, including those from ExpectSameLevel, which would
        // otherwise not tell which round they belong to.
        SCOPED_TRACE(rank);
        std::optional<Level> fallback;
        std::optional<Level> shipped;
        std::string why;
        // Fatal, because the optional is dereferenced below.
        ASSERT_TRUE(Level::TryCreateFallback(GameParams(Gameplay::Main, {}, rank, false), fallback, &why))
            << why;
        ASSERT_TRUE(Level::TryCreate(ShippedLevel(rank), GameParams{}, shipped, &why)) << why;
        EXPECT_EQ(fallback->ID, "unknown");
        EXPECT_EQ(fallback->Rank, rank);
        EXPECT_TRUE(fallback->IsFallback);
        ExpectSameLevel(*fallback, *shipped);
        fallbacks.push_back(*fallback);
    }
    // Different tuples for all three pairs show that the rank really selects the level, and that
    // the comparison above did not pass on one level served for every rank.
    EXPECT_NE(fallbacks[0].Params.Tuples, fallbacks[1].Params.Tuples);
    EXPECT_NE(fallbacks[1].Params.Tuples, fallbacks[2].Params.Tuples);
    EXPECT_NE(fallbacks[0].Params.Tuples, fallbacks[2].Params.Tuples);
}

TEST_F(LevelTest, PastTheShippedLevelsAFallbackUsesTheDefaultConfiguration)
{
    auto& generator = SW::Controllers::Game::LevelGenerator::Instance();
    const auto last = static_cast<std::int32_t>(generator.FallbackLevelCount());
    // The ranks below are derived from this count, so the test stops if it is not what the shipped
    // file is expected to hold.
    ASSERT_EQ(last, 600);
    // 601 is the first rank without a shipped level, and 100000 is far beyond it. Both get the
    // default configuration but keep their own rank.
    for (std::int32_t rank : {last + 1, 100000})
    {
        std::optional<Level> level;
        std::string why;
        ASSERT_TRUE(Level::TryCreateFallback(GameParams(Gameplay::Main, {}, rank, false), level, &why))
            << why;
        EXPECT_EQ(level->ID, "unknown");
        EXPECT_EQ(level->Rank, rank);
        EXPECT_TRUE(level->IsFallback);
        EXPECT_EQ(level->Configuration.Name, generator.DefaultConfiguration()->Name) << rank;
        EXPECT_EQ(level->Configuration.Classes, generator.DefaultConfiguration()->Classes) << rank;
    }
}

TEST_F(LevelTest, TutorialLevelsRunUpToTheRemoteThreshold)
{
    // Starts from the defaults in force and changes a single key, so the other settings keep their
    // values.
    auto defaults = RemoteConfig::DefaultsRemoteConfig();
    defaults["game_tutorial_level_threshold"] = std::int32_t{3};
    RemoteConfig::SetDefaultsRemoteConfig(defaults);
    // The threshold itself still belongs to the tutorial: with 3, rank 3 is in and rank 4 is out.
    for (std::int32_t rank : {1, 2, 3})
        EXPECT_TRUE(Level::IsTutorialMode(rank)) << rank;
    EXPECT_FALSE(Level::IsTutorialMode(4));
    std::optional<Level> level;
    auto response = FixedResponse("L", 60, {3});
    // Lowers the rank from 12 to 2, below the threshold. The level takes its tutorial mark from
    // the rank in the answer, as the GameParams here are the default ones.
    response.rank = 2;
    ASSERT_TRUE(Level::TryCreate(response, GameParams{}, level));
    EXPECT_TRUE(level->IsTutorial);
}

// The constructor takes optional boosters but stores a plain list, so readers need no check for
// absence. A given list keeps its order, here B before A.
TEST(GameParamsTest, AbsentBoostersBecomeAnEmptyList)
{
    GameParams none(Gameplay::Main, Norva::Features::Localization::Locale("fr", "FR"), 7, true, std::nullopt);
    EXPECT_TRUE(none.Boosters.empty());
    GameParams some(Gameplay::Main, {}, 7, true, std::vector<Booster>{Booster::B, Booster::A});
    EXPECT_EQ(some.Boosters, (std::vector<Booster>{Booster::B, Booster::A}));
    EXPECT_EQ(none.Locale.Identifier(), "fr-FR");
}

TEST(LevelHistoryTest, TracksRelativeTimesAndOnlyRaisesTheCombo)
{
    // Replaces the real time with a fixed 1000 for this scope, so the recorded times are exact.
    Engine::ScopedClock clock(1000);
    // The first argument is the start time that joker and powerball times are measured from.
    LevelHistory history(1000, 1);
    Engine::Clock::Advance(7);
    history.TrackJoker(Joker::D, true);
    history.TrackCatchup(Catchup::FullStorage, false);
    history.TrackPowerball(Powerball::C, true);
    history.TrackHighestComboFactor(6);
    history.TrackHighestComboFactor(2);
    history.RefreshPlayTime(55);
    // 1007 minus the start of 1000 gives 7; the second number is the joker itself, D being stored
    // as 3.
    EXPECT_EQ(history.JokerHistory, (std::vector<TimedAction>{{7, 3}}));
    // Catch-up entries carry the clock's reading of 1007 and not the offset of 7, so they cannot
    // be compared directly with the other two histories.
    EXPECT_EQ(history.CatchupHistory, (std::vector<TimedAction>{{1007, 2}}));
    EXPECT_EQ(history.PowerballHistory, (std::vector<TimedAction>{{7, 2}}));
    // The later 2 is lower than 6 and leaves the maximum as it was.
    EXPECT_EQ(history.MaxReachedComboFactor, 6);
    EXPECT_EQ(history.PlayTime, 55);
    EXPECT_EQ(history.StopTimestamp, 1007);
}

// Only broken text or a top level that is not an object makes reading fail. A field of the wrong
// type is treated as absent, so an array given as config yields an answer without a configuration.
TEST(LevelResponseTest, ReadingIsTolerant)
{
    struct Case
    {
        const char* json;
        bool parses;
        // Looked at only when parses is true.
        bool hasConfig;
    };
    const Case cases[] = {
        {R"({"id":"a","rank":3,"config":{"type":1,"classes":[3,7,51],"count":40,"seed":4711,"difficulty":2}})",
         true, true},
        {R"({"id":"a"})", true, false},
        {R"({"id":5,"rank":"x","config":[]})", true, false},
        {R"({"config":{"tuples":"nope","classes":[1.5,"a",3],"time":1e12}})", true, true},
        {R"([])", false, false},
        {R"({"id": )", false, false},
        {"", false, false},
    };
    for (const auto& c : cases)
    {
        std::optional<API::LevelResponse> r;
        std::string why;
        EXPECT_EQ(API::LevelResponse::TryParse(c.json, r, &why), c.parses) << c.json;
        EXPECT_EQ(r.has_value(), c.parses);
        if (!c.parses)
        {
            EXPECT_FALSE(why.empty());
            // There is no answer to look into, and dereferencing r would be undefined.
            continue;
        }
        EXPECT_EQ(r->config.has_value(), c.hasConfig) << c.json;
    }
    std::optional<API::LevelResponse> r;
    // The fourth case in detail: the string in place of the tuples leaves them absent, 1.5 and "a"
    // drop out of the classes while 3 stays, and 1e12, which does not fit 32 bits, is read as 0.
    ASSERT_TRUE(API::LevelResponse::TryParse(cases[3].json, r));
    EXPECT_EQ(r->id, "");
    EXPECT_FALSE(r->config->tuples);
    EXPECT_EQ(r->config->classes, std::vector<std::int32_t>{3});
    EXPECT_EQ(r->config->time, 0);

    std::optional<GenerationConfig> config;
    // In the created configuration the difference between absent and empty is gone: missing tuples
    // and properties become empty lists, and the class number 3 becomes Apple.
    ASSERT_TRUE(GenerationConfig::TryCreate(*r->config, config));
    EXPECT_TRUE(config->Tuples.empty());
    EXPECT_TRUE(config->Properties.empty());
    EXPECT_EQ(config->Classes, std::vector<ItemType>{ItemType::Apple});
}

// The rules name the wallet's currencies by number; the wallet's enumeration must agree.
static_assert(WalletCurrency::Jokers_A == Norva::Features::Economy::Currency::Jokers_A);
// A mismatch stops the build. The jokers between A and D are covered by the table in the next
// test, which expects 3 and 4 for B and C.
static_assert(WalletCurrency::Jokers_D == Norva::Features::Economy::Currency::Jokers_D);
static_assert(WalletCurrency::Boosters_A == Norva::Features::Economy::Currency::Boosters_A);
static_assert(WalletCurrency::Boosters_B == Norva::Features::Economy::Currency::Boosters_B);

TEST(PowerupExtensionsTest, EconomyIdentities)
{
    using Norva::Features::Economy::Currency;
    struct JokerCase
    {
        Joker joker;
        const char* id;
        // Held as a plain number, and empty where a joker has no currency.
        std::optional<std::int32_t> currency;
        std::int32_t price;
    };
    // The currencies run from 2 to 5 in joker order, but the prices follow no order. The last row
    // is a number that names no joker: it gets the id "unknown", no currency and a price of 0 but
    // still the item type "joker".
    const JokerCase jokers[] = {
        {Joker::A, "joker_A", 2, 290},
        {Joker::B, "joker_B", 3, 120},
        {Joker::C, "joker_C", 4, 190},
        {Joker::D, "joker_D", 5, 240},
        {static_cast<Joker>(9), "unknown", {}, 0},
    };
    for (const auto& c : jokers)
    {
        EXPECT_EQ(JokerExtensions::GetItemType(c.joker), "joker");
        EXPECT_EQ(JokerExtensions::GetItemID(c.joker), c.id);
        const auto currency = JokerExtensions::GetCurrency(c.joker);
        // Turns the currency into an optional number first, so that one comparison covers both a
        // present and an absent currency.
        EXPECT_EQ(currency ? std::optional<std::int32_t>(static_cast<std::int32_t>(*currency)) : std::nullopt,
                  c.currency);
        EXPECT_EQ(JokerExtensions::GetPackPrice(c.joker), c.price);
    }
    EXPECT_EQ(BoosterExtensions::GetItemType(Booster::A), "booster");
    EXPECT_EQ(BoosterExtensions::GetItemID(Booster::B), "booster_B");
    // The boosters continue the numbering after the jokers, with 6 and 7.
    EXPECT_EQ(static_cast<std::int32_t>(*BoosterExtensions::GetCurrency(Booster::A)), 6);
    EXPECT_EQ(static_cast<std::int32_t>(*BoosterExtensions::GetCurrency(Booster::B)), 7);
    EXPECT_EQ(BoosterExtensions::GetPackPrice(Booster::A), 190);
    EXPECT_EQ(BoosterExtensions::GetPackPrice(Booster::B), 290);
    // An undefined booster is answered like an undefined joker, with neutral values and no
    // exception.
    EXPECT_EQ(BoosterExtensions::GetItemID(static_cast<Booster>(2)), "unknown");
    EXPECT_FALSE(BoosterExtensions::GetCurrency(static_cast<Booster>(2)));
    EXPECT_EQ(BoosterExtensions::GetPackPrice(static_cast<Booster>(2)), 0);
}

} // namespace
} // namespace SW::Models::Game
