/*
 * Packs a date into one 64-bit integer and keeps it as decimal text in a preference entry. Ticks
 * take the low 62 bits and the kind takes the top two. A local date is held as wall-clock ticks in
 * memory but as UTC ticks in binary form, so ToBinary subtracts the offset and FromBinary adds the
 * one in force where it is read. Read and Write connect this to PrefStorage, with TryParse
 * checking the text on the way in.
 */
#include "Storage/BinaryDate.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Storage/PrefStorage.hpp"

#include <charconv>

namespace Keel::Storage
{
namespace
{
constexpr std::uint64_t kUtcBit = 1ULL << 62;
constexpr std::uint64_t kLocalBit = 1ULL << 63;
constexpr std::uint64_t kTicksMask = kUtcBit - 1;
// The size of the 62-bit tick field, used to shift negative ticks into it and back.
constexpr std::int64_t kWrap = static_cast<std::int64_t>(kUtcBit);

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division truncates toward zero, which would round times before the epoch up. For -7 / 2
    // it gives -3 with a remainder, corrected to -4.
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The local offset in force at a UTC moment.
std::int64_t OffsetAtUtc(std::int64_t unixSeconds)
{
    return Engine::Clock::ToLocal(unixSeconds).UtcOffsetSeconds;
}

// The offset for a local wall-clock moment (seconds as if they were UTC): the offset at the guessed UTC
// moment, which is exact except inside the hour a daylight-saving change skips or repeats.
std::int64_t OffsetAtLocal(std::int64_t localSeconds)
{
    // With a constant offset of 3600, local second 7200 gives a guess of 3600, and the second
    // lookup asks about UTC second 3600.
    const std::int64_t guess = OffsetAtUtc(localSeconds);
    return OffsetAtUtc(localSeconds - guess);
}
} // namespace

BinaryDate BinaryDate::FromUnixUtc(std::int64_t unixSeconds)
{
    return {CT_UNIX_EPOCH_TICKS + unixSeconds * CT_TICKS_PER_SECOND, DateKind::Utc};
}

BinaryDate BinaryDate::FromUnixLocal(std::int64_t unixSeconds)
{
    return {CT_UNIX_EPOCH_TICKS + (unixSeconds + OffsetAtUtc(unixSeconds)) * CT_TICKS_PER_SECOND,
            DateKind::Local};
}

BinaryDate BinaryDate::UtcNow()
{
    return FromUnixUtc(Engine::Clock::NowUnix());
}
BinaryDate BinaryDate::LocalNow()
{
    return FromUnixLocal(Engine::Clock::NowUnix());
}

std::int64_t BinaryDate::ToUnix() const
{
    const std::int64_t seconds = FloorDiv(Ticks - CT_UNIX_EPOCH_TICKS, CT_TICKS_PER_SECOND);
    // Only Local is shifted; Unspecified is read as if it were UTC.
    return Kind == DateKind::Local ? seconds - OffsetAtLocal(seconds) : seconds;
}

std::int64_t BinaryDate::ToBinary() const
{
    switch (Kind)
    {
    case DateKind::Utc:
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(Ticks) & kTicksMask) | kUtcBit);
    case DateKind::Local:
    {
        const std::int64_t localSeconds = FloorDiv(Ticks - CT_UNIX_EPOCH_TICKS, CT_TICKS_PER_SECOND);
        std::int64_t utcTicks = Ticks - OffsetAtLocal(localSeconds) * CT_TICKS_PER_SECOND;
        // A local time in the first hours of year 1, in a zone ahead of UTC, gives negative ticks.
        // -1 becomes 2^62 - 1, which FromBinary recognises as lying within a day of the wrap.
        if (utcTicks < 0)
        {
            utcTicks += kWrap;
        }
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(utcTicks) & kTicksMask) | kLocalBit);
    }
    case DateKind::Unspecified:
        break;
    }
    return Ticks;
}

BinaryDate BinaryDate::FromBinary(std::int64_t binary)
{
    const auto bits = static_cast<std::uint64_t>(binary);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Tested before the UTC bit, so a value with both bits set is read as local.
    if (bits & kLocalBit)
    {
        // Undo the wrap of a UTC moment that fell just before year 1.
        if (ticks > kWrap - CT_TICKS_PER_DAY)
        {
            ticks -= kWrap;
        }
        const std::int64_t unixSeconds = FloorDiv(ticks - CT_UNIX_EPOCH_TICKS, CT_TICKS_PER_SECOND);
        // The ticks are still UTC here, so the offset can be looked up directly, without
        // OffsetAtLocal's guess.
        return {ticks + OffsetAtUtc(unixSeconds) * CT_TICKS_PER_SECOND, DateKind::Local};
    }
    if (bits & kUtcBit)
    {
        return {ticks, DateKind::Utc};
    }
    return {ticks, DateKind::Unspecified};
}

std::string BinaryDate::ToText() const
{
    return std::to_string(ToBinary());
}

bool BinaryDate::TryParse(std::string_view text, std::optional<BinaryDate>& out, std::string* error)
{
    out.reset();
    std::int64_t binary = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, binary);
    // A local date has the top bit set and so prints as a negative number, which from_chars
    // accepts with its minus sign. Trailing characters, as in "12x", parse but leave `ptr` short
    // of `last`.
    if (ec != std::errc() || ptr != last || text.empty())
    {
        if (error)
        {
            *error = ec == std::errc::result_out_of_range
                         ? Engine::Format("'{0}' is outside the range of a binary date", text)
                         : Engine::Format("'{0}' is not a binary date (a whole decimal number)", text);
        }
        return false;
    }
    const BinaryDate date = FromBinary(binary);
    // Checked after decoding, because adding the local offset can carry the ticks past either end.
    if (date.Ticks < 0 || date.Ticks > CT_MAX_TICKS)
    {
        if (error)
        {
            *error = Engine::Format("'{0}' holds ticks outside 0001-01-01 .. 9999-12-31", text);
        }
        return false;
    }
    out = date;
    return true;
}

std::optional<BinaryDate> BinaryDate::Read(const PrefStorageKey<std::string>& key)
{
    const std::optional<std::string> text = PrefStorage::GetString(key);
    // Missing or empty text counts as no date and passes silently; text that fails to parse is
    // logged. The caller gets an empty result in both cases.
    if (!text || text->empty())
    {
        return std::nullopt;
    }
    std::optional<BinaryDate> date;
    std::string error;
    if (!TryParse(*text, date, &error))
    {
        Engine::Log::Warning(Engine::Format("Date conversion failed: {0}", error));
        return std::nullopt;
    }
    return date;
}

void BinaryDate::Write(const PrefStorageKey<std::string>& key, const BinaryDate& date)
{
    PrefStorage::SetString(key, date.ToText());
}

} // namespace Keel::Storage
