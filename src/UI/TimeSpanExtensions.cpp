/*
 * Turns durations into short localized texts, either as several units in a row or as one rounded
 * unit. Split breaks the span into days, hours, minutes and seconds, Suffix supplies the cached
 * unit names, and Grouped adds thousands separators to the single-unit form.
 */
#include "UI/TimeSpanExtensions.hpp"

#include "UI/UIText.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace SW::UI
{

namespace
{
constexpr std::int64_t kDay = 86400, kHour = 3600, kMinute = 60;

struct Parts
{
    std::int64_t Days, Hours, Minutes, Seconds;
};

// Each remainder feeds the next smaller unit: 93784 s gives 1 day, 2 hours, 3 minutes and 4
// seconds.
Parts Split(std::chrono::seconds span)
{
    const std::int64_t total = span.count();
    return {total / kDay, (total % kDay) / kHour, (total % kHour) / kMinute, total % kMinute};
}

std::string Grouped(long long value)
{
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return negative ? "-" + digits : digits;
}
} // namespace

std::string TimeSpanExtensions::Suffix(UnitType unit)
{
    // Resolved once, again only when the localizer changes.
    static std::array<std::string, 4> cache;
    static int generation = -1;
    if (generation != UIText::Generation())
    {
        generation = UIText::Generation();
        // The order must match the values of UnitType, which index this array.
        cache = {UIText::Localize("timer.suffix.day"), UIText::Localize("timer.suffix.hour"),
                 UIText::Localize("timer.suffix.minute"), UIText::Localize("timer.suffix.second")};
    }
    return cache[static_cast<std::size_t>(unit)];
}

// Units that are zero or beyond the mask are left out, not rounded into a larger one. With DHM,
// 86700 s gives 1 day and 5 minutes with no hours part; a zero span gives an empty text.
std::string TimeSpanExtensions::ShortestForm(std::chrono::seconds span, UnitMask mask, bool useSeparator)
{
    std::string text;
    const int m = static_cast<int>(mask);
    if (m < 0)
        return text;
    const Parts p = Split(span);
    auto separator = [&]()
    {
        if (!(useSeparator && text.empty()))
            text += " ";
    };
    if (p.Days > 0)
        text += std::to_string(p.Days) + Suffix(UnitType::D);
    if (m >= static_cast<int>(UnitMask::DH) && p.Hours > 0)
    {
        separator();
        text += std::to_string(p.Hours) + Suffix(UnitType::H);
    }
    if (m >= static_cast<int>(UnitMask::DHM) && p.Minutes > 0)
    {
        separator();
        text += std::to_string(p.Minutes) + Suffix(UnitType::M);
    }
    if (m >= static_cast<int>(UnitMask::DHMS) && p.Seconds > 0)
    {
        separator();
        text += std::to_string(p.Seconds) + Suffix(UnitType::S);
    }
    return text;
}

TimeSpanExtensions::UnitType TimeSpanExtensions::GetHighestUnitType(std::chrono::seconds span)
{
    const Parts p = Split(span);
    if (p.Days > 0)
        return UnitType::D;
    if (p.Hours > 0)
        return UnitType::H;
    if (p.Minutes > 0)
        return UnitType::M;
    // Zero and negative spans end up here too, as none of their parts is above zero.
    return UnitType::S;
}

std::string TimeSpanExtensions::SingleForm(std::chrono::seconds span, UnitType unit)
{
    const double total = static_cast<double>(span.count());
    double value = total;
    switch (unit)
    {
    case UnitType::D:
        value = total / kDay;
        break;
    case UnitType::H:
        value = total / kHour;
        break;
    case UnitType::M:
        value = total / kMinute;
        break;
    case UnitType::S:
        break;
    }
    // Halves round away from zero, so 5400 s in hours is 1.5 and shows as 2.
    return Grouped(std::llround(value)) + Suffix(unit);
}

std::string TimeSpanExtensions::SingleHighestForm(std::chrono::seconds span)
{
    // The unit is chosen before rounding: 86399 s is still under a day, so it shows as 24 hours
    // and not as 1 day.
    return SingleForm(span, GetHighestUnitType(span));
}

} // namespace SW::UI
