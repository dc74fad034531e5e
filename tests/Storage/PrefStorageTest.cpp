/*
 * Checks the typed layer over the preference store: PrefStorage takes a key that carries its type
 * and default, composes the stored name and converts the value. The tests write through one side
 * and look through the other, using Raw() to see or plant exact entries. Much of the file is about
 * stored data that does not fit its key. Such data is converted, moved to a second entry ending in
 * ".corrupt" or brought into range, with a warning, and the caller still gets a usable answer.
 */
#include "Storage/PrefStorage.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Timers/TimerCollection.hpp"
#include "Storage/EnumStorageID.hpp"
#include "Storage/RecordJson.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace Sample
{
// The enumeration serves both as a stored value, kept as its number, and as an identifier appended
// to a key.
enum class Fruit : std::int32_t
{
    Apple = 0,
    Blood_Orange = 1,
};
// Supplies the text for identifiers. The stored names carry it in lower case with the underscore
// kept, so Blood_Orange ends a key as ".blood_orange".
inline std::string ToString(Fruit f)
{
    return f == Fruit::Apple ? "Apple" : "Blood_Orange";
}

struct Basket
{
    std::int32_t Rank = 0;
    // Needs all 64 bits: the test value 638000000000000000 is above 2^53, so a detour through a
    // double could change such numbers.
    std::int64_t Ticks = 0;
    std::string Name;
    bool operator==(const Basket&) const = default;
};
inline void to_json(Engine::Json& j, const Basket& b)
{
    j = {{"Rank", b.Rank}, {"Ticks", b.Ticks}, {"Name", b.Name}};
}
inline void from_json(const Engine::Json& j, Basket& b)
{
    // Comes first so that another shape, such as the array "[1, 2, 3]", is rejected. The reads
    // after it leave a missing member at its initial value but refuse one of the wrong type or
    // size.
    Keel::Storage::RecordJson::RequireObject(j, "Basket");
    Keel::Storage::RecordJson::Read(j, "Rank", b.Rank);
    Keel::Storage::RecordJson::Read(j, "Ticks", b.Ticks);
    Keel::Storage::RecordJson::Read(j, "Name", b.Name);
}
} // namespace Sample

namespace
{
using Keel::Storage::EnumStorageID;
using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKey;
using Sample::Basket;
using Sample::Fruit;

// The default is 1, so a test can tell the default from a plain zero.
const PrefStorageKey<std::int32_t> kLevel{"player.gameplay.core.level.reach", 1};
// The last argument makes an identifier compulsory: using this key without one throws.
const PrefStorageKey<std::int32_t> kBalance{"norva.wallet.currencies.balance", 0, true};
const PrefStorageKey<bool> kFlag{"settings.sfx", true};
const PrefStorageKey<std::string> kName{"player.user.name"};
const PrefStorageKey<float> kPlaytime{"app.stats.total.playtime", 0.0f};
const PrefStorageKey<Basket> kBasket{"norva.ledgers.basket.state"};
// The default is the enumerator numbered 1, so falling back to the default cannot be mistaken for
// a zero value, which would be Apple.
const PrefStorageKey<Fruit> kFruit{"player.fruit", Fruit::Blood_Orange};

class PrefStorageTest : public ::testing::Test
{
protected:
    Engine::ScopedPreferenceStore m_store;
    // Goes beneath PrefStorage, so tests can check exact names and kinds, and plant values that
    // its setters would not write.
    Engine::PreferenceStore& Raw() { return m_store.Store(); }
};

TEST_F(PrefStorageTest, DefaultsAreAnsweredWithoutWriting)
{
    EXPECT_EQ(PrefStorage::GetInt(kLevel), 1);
    EXPECT_TRUE(PrefStorage::GetBool(kFlag));
    EXPECT_EQ(PrefStorage::GetString(kName), std::nullopt);
    EXPECT_EQ(PrefStorage::GetObject(kBasket), std::nullopt);
    EXPECT_EQ(PrefStorage::GetObject(kFruit), Fruit::Blood_Orange);
    // Reading must not store the default; otherwise a later change of the default would not reach
    // players who had only read the value.
    EXPECT_TRUE(Raw().Entries().empty());
}

TEST_F(PrefStorageTest, ScalarsRoundTripAndDeleteRestoresTheDefault)
{
    PrefStorage::SetInt(kLevel, 12);
    PrefStorage::SetFloat(kPlaytime, 61.5f);
    PrefStorage::SetString(kName, "Player_#1234");
    PrefStorage::SetBool(kFlag, false);
    // Reopening makes the reads below depend on what reached the file.
    m_store.Reopen();
    EXPECT_EQ(PrefStorage::GetInt(kLevel), 12);
    EXPECT_EQ(PrefStorage::GetFloat(kPlaytime), 61.5f);
    EXPECT_EQ(PrefStorage::GetString(kName), "Player_#1234");
    EXPECT_FALSE(PrefStorage::GetBool(kFlag));
    EXPECT_EQ(Raw().GetInt("settings.sfx", -1), 0); // booleans are stored as 0/1 integers

    PrefStorage::Delete(kLevel);
    EXPECT_EQ(PrefStorage::GetInt(kLevel), 1);
}

TEST_F(PrefStorageTest, BooleanIsTrueOnlyForOne)
{
    // The default of this key is true, so a false answer must come from the stored number and not
    // from a fallback.
    for (int stored : {2, -1, 0})
    {
        Raw().SetInt("settings.sfx", stored);
        EXPECT_FALSE(PrefStorage::GetBool(kFlag)) << stored;
    }
    Raw().SetInt("settings.sfx", 1);
    EXPECT_TRUE(PrefStorage::GetBool(kFlag));
}

TEST_F(PrefStorageTest, IdentifiersComposeIndependentKeys)
{
    PrefStorage::SetInt(kBalance, 100, EnumStorageID(Fruit::Apple));
    PrefStorage::SetInt(kBalance, 7, EnumStorageID(Fruit::Blood_Orange));
    EXPECT_EQ(Raw().GetInt("norva.wallet.currencies.balance.apple", 0), 100);
    EXPECT_EQ(Raw().GetInt("norva.wallet.currencies.balance.blood_orange", 0), 7);
    // Overwriting one identifier's entry must leave the other alone: Blood_Orange still reads 7.
    PrefStorage::SetInt(kBalance, 3, EnumStorageID(Fruit::Apple));
    EXPECT_EQ(PrefStorage::GetInt(kBalance, EnumStorageID(Fruit::Blood_Orange)), 7);

    // A key without identifier ignores one that is given.
    EXPECT_EQ(PrefStorage::GetKey(kLevel, EnumStorageID(Fruit::Apple)), "player.gameplay.core.level.reach");
    EXPECT_EQ(PrefStorage::GetKey(kLevel), "player.gameplay.core.level.reach");
}

TEST_F(PrefStorageTest, MisuseThrowsTheStorageErrorsAndTouchesNothing)
{
    try
    {
        PrefStorage::SetInt(kBalance, 5);
        FAIL() << "expected std::invalid_argument";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(),
                     "[Keel.Storage] Key 'norva.wallet.currencies.balance' need storage identifier.");
    }
    const PrefStorageKey<std::int32_t> scalar{"some.int", 0, true};
    try
    {
        (void)PrefStorage::GetObject(scalar, EnumStorageID(Fruit::Apple));
        FAIL() << "expected std::logic_error";
    }
    catch (const std::logic_error& e)
    {
        // The message names "some.int.apple", so the identifier is already joined to the key when
        // the type is refused.
        EXPECT_STREQ(
            e.what(),
            "[Keel.Storage] Use appropriate getter/setter methods for type int (key: some.int.apple)");
    }
    EXPECT_THROW(PrefStorage::SetObject(kName, std::string("x")), std::logic_error);
    // Both kinds of misuse must throw before anything is written.
    EXPECT_TRUE(Raw().Entries().empty());
}

TEST_F(PrefStorageTest, RecordsAndEnumerationsRoundTripAsJson)
{
    const Basket basket{3, 638000000000000000, "weekly"};
    PrefStorage::SetObject(kBasket, basket);
    PrefStorage::SetObject(kFruit, Fruit::Apple);
    m_store.Reopen();
    EXPECT_EQ(PrefStorage::GetObject(kBasket), basket);
    EXPECT_EQ(PrefStorage::GetObject(kFruit), Fruit::Apple);

    // Older saves without a member read it as zero.
    Raw().SetString("norva.ledgers.basket.state", R"({"Rank": 2})");
    // Only Rank is in the text, so Ticks and Name keep the initial values of Basket.
    EXPECT_EQ(PrefStorage::GetObject(kBasket), (Basket{2, 0, ""}));
    // The empty text is "nothing stored", not a parse error.
    Raw().SetString("norva.ledgers.basket.state", "");
    EXPECT_EQ(PrefStorage::GetObject(kBasket), std::nullopt);
}

TEST_F(PrefStorageTest, CorruptOrWrongShapedRecordsWarnKeepABackupAndReadAsDefault)
{
    const char* cases[] = {
        "{\"Rank\": 3",            // cut off by a crash of an older version
        "[1, 2, 3]",               // another shape
        "{\"Rank\": \"three\"}",   // a member of another type
        "{\"Rank\": 99999999999}", // does not fit the field
        "\xff\xfe garbage",        // not text at all
    };
    for (const char* text : cases)
    {
        Raw().SetString("norva.ledgers.basket.state", text);
        Engine::Log::Capture capture;
        EXPECT_EQ(PrefStorage::GetObject(kBasket), std::nullopt) << text;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "[Keel.Storage]"), 1u) << text;
        // The backup holds the original text unchanged, even when it is not valid text. Each round
        // expects its own text here, so a newer corrupt record replaces the older backup.
        EXPECT_EQ(Raw().GetString("norva.ledgers.basket.state.corrupt"), text);
        // With the bad entry gone, the next read finds nothing stored and does not warn again.
        EXPECT_FALSE(Raw().HasKey("norva.ledgers.basket.state"));
        // Saving a fresh record afterwards works and leaves the backup alone.
        PrefStorage::SetObject(kBasket, Basket{1, 0, ""});
        EXPECT_EQ(PrefStorage::GetObject(kBasket)->Rank, 1);
        EXPECT_EQ(Raw().GetString("norva.ledgers.basket.state.corrupt"), text);
    }

    Raw().SetString("player.fruit", "{\"not\": \"an enum\"}");
    Engine::Log::Capture capture;
    // A key that has a default answers with it after a failed read, where the basket, which has
    // none, gives nullopt.
    EXPECT_EQ(PrefStorage::GetObject(kFruit), Fruit::Blood_Orange);
    EXPECT_TRUE(capture.Contains("player.fruit.corrupt"));
}

TEST_F(PrefStorageTest, TimerCollectionRejectsBadElements)
{
    const PrefStorageKey<Norva::Features::Timers::TimerCollection> key{"norva.timers.save"};
    // The ID is a number where a text is required. One bad element rejects the whole collection,
    // so no partly filled list is returned.
    Raw().SetString("norva.timers.save",
                    R"({"Timers": [{"ID": 7, "DurationTicks": 1, "StartTimestamp": 2}]})");
    Engine::Log::Capture capture;
    EXPECT_EQ(PrefStorage::GetObject(key), std::nullopt);
    EXPECT_TRUE(capture.Contains("must be a text"));
}

// A number kept as another kind is converted when that is exact, else kept aside; either way once,
// with one warning, and the next read is quiet.
TEST_F(PrefStorageTest, ANumberStoredAsAnotherKindIsRepairedOrKeptAside)
{
    struct Case
    {
        const char* name;
        std::function<void(Engine::PreferenceStore&)> store;
        std::int32_t level;              // what GetInt answers
        std::optional<std::string> kept; // the text kept under ".corrupt"
    };
    // Padding is trimmed and 3.0 becomes 3, since nothing is lost. 2.5 and 99999999999 have no
    // exact 32-bit integer and are kept aside. Empty braces mean no backup is expected, while ""
    // expects a backup that is itself empty, unlike records, where empty text means nothing
    // stored.
    const std::vector<Case> cases = {
        {"whole number as text",
         [](auto& s) { s.SetString("player.gameplay.core.level.reach", "7"); },
         7,
         {}},
        {"padded text", [](auto& s) { s.SetString("player.gameplay.core.level.reach", " 12\n"); }, 12, {}},
        {"integral float", [](auto& s) { s.SetFloat("player.gameplay.core.level.reach", 3.0f); }, 3, {}},
        {"words", [](auto& s) { s.SetString("player.gameplay.core.level.reach", "seven"); }, 1, "seven"},
        {"fraction", [](auto& s) { s.SetFloat("player.gameplay.core.level.reach", 2.5f); }, 1, "2.5"},
        {"too large", [](auto& s) { s.SetString("player.gameplay.core.level.reach", "99999999999"); }, 1,
         "99999999999"},
        {"empty text", [](auto& s) { s.SetString("player.gameplay.core.level.reach", ""); }, 1, ""},
    };
    for (const Case& c : cases)
    {
        // Also removes the ".corrupt" entry of the case before, which would otherwise spoil the
        // check that repaired values leave no backup.
        Raw().DeleteAll();
        c.store(Raw());
        {
            Engine::Log::Capture capture;
            EXPECT_EQ(PrefStorage::GetInt(kLevel), c.level) << c.name;
            EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "player.gameplay.core.level.reach"), 1u)
                << c.name;
        }
        EXPECT_EQ(Raw().GetString("player.gameplay.core.level.reach.corrupt"), c.kept) << c.name;
        if (c.kept)
            EXPECT_FALSE(Raw().HasKey("player.gameplay.core.level.reach")) << c.name;
        else
            EXPECT_EQ(Raw().KindOf("player.gameplay.core.level.reach"), Engine::PreferenceKind::Integer)
                << c.name;
        // By now the entry is either a proper integer or gone, so the same answer must come
        // without a warning.
        Engine::Log::Capture quiet;
        EXPECT_EQ(PrefStorage::GetInt(kLevel), c.level) << c.name;
        EXPECT_EQ(quiet.Count(Engine::LogLevel::Warning, ""), 0u) << c.name;
    }

    // Floats and booleans take the same care.
    Raw().SetString("app.stats.total.playtime", "12.5");
    EXPECT_EQ(PrefStorage::GetFloat(kPlaytime), 12.5f);
    EXPECT_EQ(Raw().KindOf("app.stats.total.playtime"), Engine::PreferenceKind::Float);
    Raw().SetInt("app.stats.total.playtime", 40);
    EXPECT_EQ(PrefStorage::GetFloat(kPlaytime), 40.0f);
    Raw().SetString("settings.sfx", "0");
    EXPECT_FALSE(PrefStorage::GetBool(kFlag));
    // The fallback 9 would show if the entry were missing, so 0 proves that the text was replaced
    // by an integer.
    EXPECT_EQ(Raw().GetInt("settings.sfx", 9), 0);
}

TEST_F(PrefStorageTest, AValueOutsideItsRangeIsRepairedToTheNearestBound)
{
    // Both bounds belong to the range: 1 and 600 stay as they are, while 0 becomes 1 and 601
    // becomes 600.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{-7, 1}, {0, 1}, {1, 1}, {600, 600}, {601, 600}};
    for (const auto& [stored, expected] : cases)
    {
        Raw().SetInt("player.gameplay.core.level.reach", stored);
        Engine::Log::Capture capture;
        EXPECT_EQ(PrefStorage::GetIntInRange(kLevel, 1, 600), expected) << stored;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "outside 1..600"), stored == expected ? 0u : 1u)
            << stored;
        // The corrected value is written back, so a later read finds it in range. The fallback 0
        // lies outside the range and would reveal a missing entry.
        EXPECT_EQ(Raw().GetInt("player.gameplay.core.level.reach", 0), expected) << stored << ": stored back";
    }
    Raw().DeleteAll();
    EXPECT_EQ(PrefStorage::GetIntInRange(kLevel, 1, 600), 1);
    EXPECT_TRUE(Raw().Entries().empty()) << "a default in range writes nothing";
}

} // namespace
