/*
 * Checks how moments in time become signed 64-bit numbers, kept as decimal text, and come back. A
 * date is held as ticks plus a kind. UTC dates store their ticks as they are, while local dates
 * hold wall-clock ticks in memory but are stored as UTC, so writing and reading them both go
 * through the clock's current offset. That offset is shared state: a test sets it before it builds
 * or parses a local date. The last test follows the same path through the preference store,
 * including text that is no date.
 */
#include "Storage/BinaryDate.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>

namespace
{
using Keel::Storage::BinaryDate;
using Keel::Storage::DateKind;

class BinaryDateTest : public ::testing::Test
{
protected:
    // The fixed offset of one hour makes the local results the same on any machine. TearDown gives
    // the system zone back, because the offset is global and would otherwise reach later tests.
    void SetUp() override { Engine::Clock::SetUtcOffset(3600); }
    void TearDown() override { Engine::Clock::UseSystemTimeZone(); }
    Engine::ScopedPreferenceStore m_store;
};

TEST_F(BinaryDateTest, UtcAndLocalUseTheirMarkerBits)
{
    // 1970-01-01 00:00 UTC: ticks 621355968000000000, bit 62 set.
    const BinaryDate utc = BinaryDate::FromUnixUtc(0);
    EXPECT_EQ(utc.Ticks, BinaryDate::CT_UNIX_EPOCH_TICKS);
    EXPECT_EQ(utc.ToText(), "5233041986427387904");

    // The same moment as local time at UTC+1: wall-clock ticks one hour later, stored as the UTC
    // moment with bit 63 set (a negative number).
    const BinaryDate local = BinaryDate::FromUnixLocal(0);
    EXPECT_EQ(local.Ticks, BinaryDate::CT_UNIX_EPOCH_TICKS + 3600 * BinaryDate::CT_TICKS_PER_SECOND);
    EXPECT_EQ(local.ToText(), "-8602016068854775808");

    std::optional<BinaryDate> parsed;
    ASSERT_TRUE(BinaryDate::TryParse("-8602016068854775808", parsed));
    EXPECT_EQ(*parsed, local);
    EXPECT_EQ(parsed->ToUnix(), 0);
    ASSERT_TRUE(BinaryDate::TryParse("5233041986427387904", parsed));
    EXPECT_EQ(*parsed, utc);
}

TEST_F(BinaryDateTest, KnownMomentsGiveKnownTexts)
{
    // Ticks since 0001-01-01 of each moment, computed independently; the local text holds the same
    // UTC ticks whatever the offset, only the marker bit differs.
    struct Case
    {
        std::int64_t unix;
        std::int64_t ticks;
        const char* utcText;
        const char* localText;
    };
    // The first two rows are neighbouring seconds across a new year, and their ticks differ by
    // 10,000,000, one second's worth. The others cover a leap day and 2^31 seconds, one more than
    // a signed 32-bit number can hold.
    const Case cases[] = {
        {946'684'800, 630'822'816'000'000'000, "5242508834427387904", "-8592549220854775808"}, // 2000-01-01
        {946'684'799, 630'822'815'990'000'000, "5242508834417387904",
         "-8592549220864775808"}, // 1999-12-31 23:59:59
        {1'709'210'096, 638'448'068'960'000'000, "5250134087387387904",
         "-8584923967894775808"}, // 2024-02-29 12:34:56
        {2'147'483'648, 642'830'804'480'000'000, "5254516822907387904",
         "-8580541232374775808"}, // 2038-01-19 03:14:08
    };
    for (const std::int32_t offset : {0, 3600, -5 * 3600, 5 * 3600 + 1800})
    {
        // Has to come before the local dates are built or parsed, since both use the offset in
        // force at that moment.
        Engine::Clock::SetUtcOffset(offset);
        for (const Case& c : cases)
        {
            const BinaryDate utc = BinaryDate::FromUnixUtc(c.unix);
            EXPECT_EQ(utc.Ticks, c.ticks) << c.unix;
            EXPECT_EQ(utc.ToText(), c.utcText) << c.unix;

            const BinaryDate local = BinaryDate::FromUnixLocal(c.unix);
            EXPECT_EQ(local.Ticks, c.ticks + offset * BinaryDate::CT_TICKS_PER_SECOND)
                << c.unix << " at " << offset;
            EXPECT_EQ(local.ToText(), c.localText) << c.unix << " at " << offset;

            std::optional<BinaryDate> parsed;
            ASSERT_TRUE(BinaryDate::TryParse(c.utcText, parsed));
            EXPECT_EQ(*parsed, utc);
            ASSERT_TRUE(BinaryDate::TryParse(c.localText, parsed));
            EXPECT_EQ(*parsed, local) << "read back as local wall-clock time";
            EXPECT_EQ(parsed->ToUnix(), c.unix);
        }
    }
}

TEST_F(BinaryDateTest, LocalTimesJustAfterYearOneWrapAndReadBack)
{
    // 0001-01-01 00:30 local at UTC+1 is before year 1 in UTC: its stored ticks wrap by 2^62.
    const BinaryDate early{30 * 60 * BinaryDate::CT_TICKS_PER_SECOND, DateKind::Local};
    // In numbers: 30 minutes are 18,000,000,000 ticks, and taking off the hour of offset gives
    // -18,000,000,000. The low 62 bits then hold 2^62 - 18,000,000,000, which FromBinary must
    // recognise as a small negative value, not as a very late date.
    const std::int64_t binary = early.ToBinary();
    EXPECT_EQ(static_cast<std::uint64_t>(binary) & ((1ULL << 62) - 1),
              (1ULL << 62) - 30ULL * 60 * static_cast<std::uint64_t>(BinaryDate::CT_TICKS_PER_SECOND));
    EXPECT_EQ(BinaryDate::FromBinary(binary), early);
}

TEST_F(BinaryDateTest, StoredDatesReadBackAndBadTextIsNoDate)
{
    const Keel::Storage::PrefStorageKey<std::string> key{
        "norva.timeline.event.tutorial.joker.A.trigger.date"};
    EXPECT_EQ(BinaryDate::Read(key), std::nullopt);

    Engine::ScopedClock clock(1'700'000'000);
    BinaryDate::Write(key, BinaryDate::LocalNow());
    ASSERT_TRUE(BinaryDate::Read(key));
    EXPECT_EQ(BinaryDate::Read(key)->ToUnix(), 1'700'000'000);
    EXPECT_EQ(BinaryDate::Read(key)->Kind, DateKind::Local);

    // In turn: no digits, a space between digits, a number too large for 64 bits, and a fraction.
    // Each must give exactly one warning, so the capture is made anew for each text.
    for (const char* bad : {"yesterday", "12 34", "99999999999999999999", "1.5"})
    {
        m_store.Store().SetString(key.Key, bad);
        Engine::Log::Capture capture;
        EXPECT_EQ(BinaryDate::Read(key), std::nullopt) << bad;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "Date conversion failed: "), 1u) << bad;
    }
    m_store.Store().SetString(key.Key, "");
    Engine::Log::Capture quiet;
    EXPECT_EQ(BinaryDate::Read(key), std::nullopt);
    EXPECT_EQ(quiet.Entries().size(), 0u);
}

} // namespace
