#include "Storage/BinaryDate.hpp"

#include <gtest/gtest.h>

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Storage/PrefStorage.hpp"

namespace
{
using Keel::Storage::BinaryDate;
using Keel::Storage::DateKind;

class BinaryDateTest : public ::testing::Test
{
protected:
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

TEST_F(BinaryDateTest, LocalTimesJustAfterYearOneWrapAndReadBack)
{
    // 0001-01-01 00:30 local at UTC+1 is before year 1 in UTC: its stored ticks wrap by 2^62.
    const BinaryDate early{30 * 60 * BinaryDate::CT_TICKS_PER_SECOND, DateKind::Local};
    const std::int64_t binary = early.ToBinary();
    EXPECT_EQ(static_cast<std::uint64_t>(binary) & ((1ULL << 62) - 1),
              (1ULL << 62) - 30ULL * 60 * static_cast<std::uint64_t>(BinaryDate::CT_TICKS_PER_SECOND));
    EXPECT_EQ(BinaryDate::FromBinary(binary), early);
}

TEST_F(BinaryDateTest, StoredDatesReadBackAndBadTextIsNoDate)
{
    const Keel::Storage::PrefStorageKey<std::string> key{"norva.timeline.event.tutorial.joker.A.trigger.date"};
    EXPECT_EQ(BinaryDate::Read(key), std::nullopt);

    Engine::ScopedClock clock(1'700'000'000);
    BinaryDate::Write(key, BinaryDate::LocalNow());
    ASSERT_TRUE(BinaryDate::Read(key));
    EXPECT_EQ(BinaryDate::Read(key)->ToUnix(), 1'700'000'000);
    EXPECT_EQ(BinaryDate::Read(key)->Kind, DateKind::Local);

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
