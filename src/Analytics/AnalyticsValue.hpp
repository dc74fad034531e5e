#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Keel::Analytics
{

// A parameter value of an event: an integer, a float or a text (and true/false, which the engines
// send as text).
using AnalyticsValue = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue, std::less<>>;

class AnalyticsValues
{
public:
    // Integers in decimal, floats as the shortest text that reads back, true/false as "True"/"False".
    static std::string ToText(const AnalyticsValue& value);
    // The value as a float: numbers, true/false as 1/0, and texts that are wholly a number.
    static std::optional<float> TryToFloat(const AnalyticsValue& value);
};

} // namespace Keel::Analytics
