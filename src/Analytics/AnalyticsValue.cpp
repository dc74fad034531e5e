/*
 * Turns a parameter value into text or into a float by visiting whichever type the variant holds.
 * Both conversions keep no state and do not depend on the locale for floating-point values.
 */
#include "Analytics/AnalyticsValue.hpp"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace Keel::Analytics
{
namespace
{
// Takes the value in its own type: 0.1f gives "0.1", while widened to double it would give
// "0.10000000149011612". Large or small values may come out in exponent form, as 1000000.0f does:
// "1e+06".
template <typename T> std::string ShortestText(T value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}
} // namespace

std::string AnalyticsValues::ToText(const AnalyticsValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string
        {
            using V = std::decay_t<decltype(v)>;
            // bool needs its own branch before the last one, where std::to_string would turn true
            // into "1".
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_floating_point_v<V>)
                return ShortestText(v);
            else
                return std::to_string(v);
        },
        value);
}

std::optional<float> AnalyticsValues::TryToFloat(const AnalyticsValue& value)
{
    return std::visit(
        [](const auto& v) -> std::optional<float>
        {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
            {
                float parsed = 0.0f;
                const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), parsed);
                // The whole text has to be used up: "1.5" passes, "1.5x", " 1.5" and "+1.5" do
                // not. "inf" and "nan" do parse, so the finite check is what turns them away.
                if (v.empty() || error != std::errc() || end != v.data() + v.size() || !std::isfinite(parsed))
                    return std::nullopt;
                return parsed;
            }
            else if constexpr (std::is_same_v<V, bool>)
                return v ? 1.0f : 0.0f;
            else
            {
                // Integers beyond 24 bits may be rounded: 16777217 becomes 16777216.
                const auto converted = static_cast<float>(v);
                if (!std::isfinite(converted))
                    return std::nullopt;
                return converted;
            }
        },
        value);
}

} // namespace Keel::Analytics
