/*
 * These tests feed level progressions to LevelCatalog, as inline JSON text and as the shipped
 * file, and check what it refuses, what it serves by version and rank, and the star limit it
 * derives. Text built by Progression goes through TryLoadText on a local catalog, while
 * ServedLevels loads the shipped file and reads its levels back through Find, so the checks see
 * what a client would be served. A separate test pins ScoreChecksum to cipher text made with the
 * openssl tool. Each test builds its own catalogs, so no state passes between them.
 */
#include "Backend/LevelCatalog.hpp"

#include "Backend/ScoreChecksum.hpp"
#include "Engine/Core/Json.hpp"

#include <gtest/gtest.h>
#include <map>
#include <set>

using Backend::LevelCatalog;

namespace
{
// Builds a progression of version "9" whose single level "a" has rank 1. The config is spliced in
// as raw text, so it may be something that is not an object, such as "[]". The extra text lands
// after the first level but inside the array, so it must begin with a comma to add a second level.
std::string Progression(const std::string& config, const std::string& extra = "")
{
    return R"({"version": "9", "levels": [{"id": "a", "rank": 1, "config": )" + config + "}" + extra + "]}";
}
// A config that the catalog accepts, so a refusal of text built from it must come from the version
// or the rank and not from the level itself.
const std::string CT_GOOD_CONFIG = R"({"type": 1, "difficulty": 1, "name": "n", "time": 60, "seed": 3,
    "count": 5, "tuples": [], "classes": [3, 7], "properties": []})";

// Walks the ranks from 1 until Find returns null, so a gap ends the list early: if rank 7 were
// absent, six levels would come back however many follow. A failed load is reported without
// stopping the test and gives an empty list, which is why callers assert the size before they
// index into it.
std::vector<Engine::Json> ServedLevels()
{
    LevelCatalog catalog;
    std::string error;
    EXPECT_TRUE(catalog.TryLoad(TUMBLE_SERVER_LEVELS_FILE, error)) << error;
    std::vector<Engine::Json> out;
    for (std::int64_t rank = 1; const auto* text = catalog.Find("1", rank); ++rank)
    {
        out.push_back(Engine::Json::parse(*text));
    }
    return out;
}
} // namespace

TEST(LevelCatalog, RefusesLevelsTheGameCouldNotPlay)
{
    // Pairs a config with a fragment of the error it must produce. The configs sit just outside
    // the accepted values where there is a limit: a time of 29 or 601, a count of 0 or 171, a
    // tuple of 297. The seed case leaves the member out altogether.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"type": 3, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 5, "tuples": [], "classes": [], "properties": []})",
         "type must be"},
        {R"({"type": 1, "difficulty": 4, "name": "n", "time": 60, "seed": 3, "count": 5, "tuples": [], "classes": [], "properties": []})",
         "difficulty"},
        {R"({"type": 1, "difficulty": 1, "name": "n", "time": 29, "seed": 3, "count": 5, "tuples": [], "classes": [], "properties": []})",
         "time must be 0"},
        {R"({"type": 1, "difficulty": 1, "name": "n", "time": 601, "seed": 3, "count": 5, "tuples": [], "classes": [], "properties": []})",
         "time must be"},
        {R"({"type": 1, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 0, "tuples": [], "classes": [], "properties": []})",
         "count of at least 1"},
        {R"({"type": 2, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 171, "tuples": [], "classes": [], "properties": []})",
         "170 tuples"},
        {R"({"type": 0, "difficulty": 1, "name": "n", "time": 0, "seed": 3, "count": 0, "tuples": [], "classes": [], "properties": []})",
         "fixed level needs tuples"},
        {R"({"type": 0, "difficulty": 1, "name": "n", "time": 0, "seed": 3, "count": 0, "tuples": [297], "classes": [], "properties": []})",
         "standard item types"},
        {R"({"type": 1, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 5, "tuples": [], "classes": [10000], "properties": []})",
         "standard item types"},
        {R"({"type": 2, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 5, "tuples": [], "classes": [], "properties": [0]})",
         "property flags"},
        {R"({"type": 1, "difficulty": 1, "name": "n", "time": 60, "count": 5, "tuples": [], "classes": [], "properties": []})",
         "seed"},
        {"[]", "not an object"},
    };
    // A new catalog for each case keeps the cases independent, since they all use version "9" and
    // a loaded version cannot be loaded again.
    for (const auto& [config, reason] : cases)
    {
        LevelCatalog catalog;
        std::string error;
        EXPECT_FALSE(catalog.TryLoadText(Progression(config), "test", error)) << config;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    LevelCatalog catalog;
    std::string error;
    EXPECT_TRUE(catalog.TryLoadText(Progression(CT_GOOD_CONFIG), "test", error)) << error;
    // The text is the same valid one and only the label differs, so the refusal comes from version
    // "9" being present already.
    EXPECT_FALSE(catalog.TryLoadText(Progression(CT_GOOD_CONFIG), "again", error));
    EXPECT_NE(error.find("already loaded"), std::string::npos);
    // A catalog that has loaded nothing, so the version cannot be the cause here: levels "a" and
    // "b" both claim rank 1 within one text.
    LevelCatalog twice;
    EXPECT_FALSE(twice.TryLoadText(
        Progression(CT_GOOD_CONFIG, R"(, {"id": "b", "rank": 1, "config": )" + CT_GOOD_CONFIG + "}"), "t",
        error));
    EXPECT_NE(error.find("appears twice"), std::string::npos);
    // Truncated JSON must come back as false, not as an exception out of TryLoadText.
    EXPECT_FALSE(twice.TryLoadText("{\"version\": \"1\", \"levels\": [", "t", error));
}

TEST(LevelCatalog, ShippedProgressionCoversFiveHundredRanksWithoutGaps)
{
    const auto levels = ServedLevels();
    ASSERT_GE(levels.size(), 500u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        // Index i holds rank i + 1, because the list was filled from rank 1 upwards.
        EXPECT_EQ(levels[i]["rank"], static_cast<int>(i + 1));
        // The second member of the insert result is false for an id that is already in the set, so
        // this line catches duplicates.
        EXPECT_TRUE(ids.insert(levels[i]["id"].get<std::string>()).second);
        EXPECT_NE(levels[i]["config"]["seed"], 0) << "every player meets the same level " << i + 1;
    }
}

TEST(LevelCatalog, ShippedProgressionStartsGentleAndRisesWithBreathers)
{
    const auto levels = ServedLevels();
    ASSERT_GE(levels.size(), 500u);
    // Counts a level's tuples by its type: type 0 lists them, so the array size counts, while the
    // other types state a number in "count".
    auto tuples = [](const Engine::Json& level)
    {
        const auto& c = level["config"];
        return c["type"] == 0 ? static_cast<int>(c["tuples"].size()) : c["count"].get<int>();
    };
    const auto& first = levels[0]["config"];
    EXPECT_GE(tuples(levels[0]), 4);
    EXPECT_LE(tuples(levels[0]), 6);
    // The first level allows a time of at least 10 per tuple, so 5 tuples need a time of 50 or
    // more.
    EXPECT_GE(first["time"].get<int>(), 10 * tuples(levels[0]));
    // The set drops repeats, so its size is the number of distinct tuples in the first level. This
    // needs the level to list them, as a type 0 level does.
    std::set<int> firstTypes(first["tuples"].begin(), first["tuples"].end());
    EXPECT_GE(firstTypes.size(), 4u);

    // Averages over bands of 50 ranks rise; single levels may fall back (breathers).
    double previous = 0;
    int drops = 0;
    std::set<int> types;
    // Only full bands count. With 520 levels the last band would start at index 500 and end past
    // the list, so those 20 levels are left out of the averages, the drops and the types.
    for (std::size_t band = 0; band + 50 <= levels.size(); band += 50)
    {
        double sum = 0;
        for (std::size_t i = band; i < band + 50; ++i)
        {
            sum += tuples(levels[i]);
            // The first level of a band is compared with the last one of the band before. The
            // check on i keeps the very first level from reading index -1.
            if (i > 0 && tuples(levels[i]) < tuples(levels[i - 1]))
                ++drops;
            types.insert(levels[i]["config"]["type"].get<int>());
        }
        EXPECT_GT(sum / 50, previous) << "band from rank " << band + 1;
        previous = sum / 50;
    }
    // More than one level in twenty must be smaller than the one before it: for 600 levels, at
    // least 31 drops.
    EXPECT_GT(drops, static_cast<int>(levels.size() / 20));
    EXPECT_TRUE(types.count(1) && types.count(2));
}

TEST(ScoreChecksum, ReadsWhatTheOpensslToolEncrypts)
{
    // printf 1700000000 | openssl enc -aes-128-ecb -K <key> -nosalt | base64, and the same for AES-256.
    std::string reason;
    // The key length selects the cipher: 32 hex digits are 16 bytes for AES-128, and the 64 digits
    // below are 32 bytes for AES-256. The longer key also mixes upper and lower case digits, so
    // both must be read.
    EXPECT_EQ(Backend::ScoreChecksum("00112233445566778899aabbccddeeff")
                  .TryReadTimestamp("241+2TurIESCIWv+rV4j/A==", reason),
              1700000000);
    EXPECT_EQ(Backend::ScoreChecksum("00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff")
                  .TryReadTimestamp("L8Hh5CLTEJXEoatcFSwH1g==", reason),
              1700000000);
    // The window includes its edge: 1700000300 is 300 seconds after the timestamp and passes, and
    // one second more is refused.
    EXPECT_EQ(Backend::ScoreChecksum("00112233445566778899aabbccddeeff")
                  .TryVerify("241+2TurIESCIWv+rV4j/A==", 1700000300, reason),
              1700000000);
    EXPECT_FALSE(Backend::ScoreChecksum("00112233445566778899aabbccddeeff")
                     .TryVerify("241+2TurIESCIWv+rV4j/A==", 1700000301, reason));
    // Two bytes are no AES key, and the constructor reports that at once instead of leaving it to
    // the first read.
    EXPECT_THROW(Backend::ScoreChecksum("0011"), std::invalid_argument);
}

TEST(LevelCatalog, MostStarsIsTheTopComboTimesTheTuplesOfTheWonOrReachedLevel)
{
    // Version "a": rank 1 fixed with 4 tuples, rank 2 drawn with 9, rank 3 fixed with 200 entries
    // (the device keeps 170). Version "b" has rank 1 only, with 6 tuples.
    auto level = [](int rank, const std::string& config)
    {
        return R"({"id": "l)" + std::to_string(rank) + R"(", "rank": )" + std::to_string(rank) +
               R"(, "config": )" + config + "}";
    };
    auto fixed = [](std::size_t tuples)
    {
        std::string list;
        for (std::size_t i = 0; i < tuples; ++i)
        {
            // The modulo keeps the entries within 0 to 296, because a tuple of 297 makes the
            // catalog refuse the level. Repeated values would be no problem.
            list += (i ? ", " : "") + std::to_string(i % 297);
        }
        return R"({"type": 0, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 0, "tuples": [)" +
               list + R"(], "classes": [], "properties": []})";
    };
    const std::string drawn = R"({"type": 1, "difficulty": 1, "name": "n", "time": 60, "seed": 3, "count": 9,
        "tuples": [], "classes": [], "properties": []})";
    LevelCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.TryLoadText(R"({"version": "a", "levels": [)" + level(1, fixed(4)) + ", " +
                                        level(2, drawn) + ", " + level(3, fixed(200)) + "]}",
                                    "a", error))
        << error;
    // Loaded into the same catalog as "a": versions add up, and MostStars, which takes no version,
    // has to cover both.
    ASSERT_TRUE(
        catalog.TryLoadText(R"({"version": "b", "levels": [)" + level(1, fixed(6)) + "]}", "b", error))
        << error;
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {1, 60},   // rank 1 in both versions: the larger, 6 tuples
        {2, 1700}, // rank 2 is missing from "b", whose players then play a level made on the device
    };
    for (const auto& [reached, stars] : cases)
    {
        EXPECT_EQ(catalog.MostStars(reached), stars) << reached;
    }

    LevelCatalog single;
    ASSERT_TRUE(single.TryLoadText(R"({"version": "a", "levels": [)" + level(1, fixed(4)) + ", " +
                                       level(2, drawn) + ", " + level(3, fixed(200)) + "]}",
                                   "a", error));
    // Each tuple is worth 10 stars, and the limit is the larger of the reached rank and the one
    // before it. Rank 2 gives max(4, 9) * 10 = 90, and rank 3 gives min(200, 170) * 10 = 1700.
    // Ranks past the end take the full 170 tuples.
    const std::pair<std::int64_t, std::int64_t> singleCases[] = {
        {1, 40}, {2, 90}, {3, 1700} /* 200 entries, 170 kept */, {5, 1700}, {100000, 1700},
    };
    for (const auto& [reached, stars] : singleCases)
    {
        EXPECT_EQ(single.MostStars(reached), stars) << reached;
    }
    // With nothing loaded, every rank counts as one past the progression.
    EXPECT_EQ(LevelCatalog().MostStars(2), 1700);
}

TEST(LevelCatalog, MostStarsOfTheShippedProgressionFollowsItsTuples)
{
    LevelCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.TryLoad(TUMBLE_SERVER_LEVELS_FILE, error)) << error;
    const auto levels = ServedLevels();
    ASSERT_GE(levels.size(), 3u);
    auto tuples = [&](std::size_t rank)
    {
        const auto& config = levels[rank - 1]["config"];
        return config["type"] == 0 ? static_cast<std::int64_t>(config["tuples"].size())
                                   : config["count"].get<std::int64_t>();
    };
    // No cap of 170 is applied to the expected value, so this holds while the first two shipped
    // levels stay within it.
    EXPECT_EQ(catalog.MostStars(2), 10 * std::max(tuples(1), tuples(2)));
    // One past the last shipped rank is the first that gets the limit for levels made on the
    // device.
    EXPECT_EQ(catalog.MostStars(static_cast<std::int64_t>(levels.size()) + 1), 1700);
}
