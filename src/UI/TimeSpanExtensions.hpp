#pragma once

#include <chrono>
#include <string>

namespace SW::UI
{

// The countdown texts: "1d 2h 5m" and single-unit forms such as "26h".
class TimeSpanExtensions
{
public:
    enum class UnitMask
    {
        D = 0,
        DH = 1,
        DHM = 2,
        DHMS = 3,
    };
    enum class UnitType
    {
        D = 0,
        H = 1,
        M = 2,
        S = 3,
    };

    // Non-zero parts down to the mask's smallest unit; a zero span gives the empty text.
    static std::string ShortestForm(std::chrono::seconds span, UnitMask mask, bool useSeparator);
    static UnitType GetHighestUnitType(std::chrono::seconds span);
    // The whole span in one unit, rounded, with group separators: "1,440m".
    static std::string SingleForm(std::chrono::seconds span, UnitType unit);
    static std::string SingleHighestForm(std::chrono::seconds span);

    static std::string Suffix(UnitType unit);
};

} // namespace SW::UI
