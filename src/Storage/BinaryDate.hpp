#pragma once

#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Keel::Storage
{

enum class DateKind : std::int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

// A moment kept as the decimal text of a signed 64-bit binary date, so stored files stay readable by
// every version of the game. Bit 62 marks a UTC time, bit 63 a local time; the low 62 bits are
// 100-nanosecond ticks since 0001-01-01 00:00:00 (for a local time: its UTC moment, wrapped by 2^62
// when the offset takes it below zero).
//
//   BinaryDate::Write(Timeline::m_PF_..., BinaryDate::LocalNow());
//   std::optional<BinaryDate> when = BinaryDate::Read(key); // none when absent, empty or unparsable
//
// `Ticks` is the moment in its own kind's frame: local wall-clock ticks for a local date, UTC ticks
// otherwise.
struct BinaryDate
{
    std::int64_t Ticks = 0;
    DateKind Kind = DateKind::Unspecified;

    static constexpr std::int64_t CT_TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t CT_TICKS_PER_DAY = CT_TICKS_PER_SECOND * 86'400;
    // 1970-01-01 00:00:00 in ticks since 0001-01-01.
    static constexpr std::int64_t CT_UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    // 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t CT_MAX_TICKS = 3'155'378'975'999'999'999;

    static BinaryDate UtcNow();
    static BinaryDate LocalNow();
    static BinaryDate FromUnixUtc(std::int64_t unixSeconds);
    static BinaryDate FromUnixLocal(std::int64_t unixSeconds);
    // Whole Unix seconds (UTC) of this moment.
    std::int64_t ToUnix() const;

    std::int64_t ToBinary() const;
    static BinaryDate FromBinary(std::int64_t binary);
    std::string ToText() const;
    // False on a text that is not a binary date, with the reason in `error`.
    [[nodiscard]] static bool TryParse(std::string_view text, std::optional<BinaryDate>& out,
                                       std::string* error = nullptr);

    // Reads a date key: none when absent or empty; a text that does not parse logs
    // "Date conversion failed: {0}" and also reads as none.
    static std::optional<BinaryDate> Read(const PrefStorageKey<std::string>& key);
    static void Write(const PrefStorageKey<std::string>& key, const BinaryDate& date);

    bool operator==(const BinaryDate&) const = default;
};

} // namespace Keel::Storage
