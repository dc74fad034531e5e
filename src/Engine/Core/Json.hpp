#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

using Json = nlohmann::json;
// Keeps members in insertion order, for formats where the field order is part of the contract.
using OrderedJson = nlohmann::ordered_json;

namespace JsonUtil
{
// Parses without throwing; on failure `error` (when given) says why.
[[nodiscard]] bool TryParse(std::string_view text, Json& out, std::string* error = nullptr);
[[nodiscard]] bool TryParse(std::string_view text, OrderedJson& out, std::string* error = nullptr);

// How deep arrays and objects may nest in text from outside (backend answers, the settings file).
// Real answers nest a handful of levels; a tree thousands deep would only serve to exhaust the stack
// of whatever walks it recursively later (copies, dumps, comparisons).
inline constexpr std::size_t CT_MAX_UNTRUSTED_DEPTH = 64;

// TryParse for untrusted text: text nested deeper than `maxDepth` arrays and objects is refused before
// any of it is parsed, with an error saying so.
[[nodiscard]] bool TryParseBounded(std::string_view text, Json& out, std::string* error = nullptr,
                                   std::size_t maxDepth = CT_MAX_UNTRUSTED_DEPTH);

// Reads `key` of an object when it exists and has the right type.
template <typename T, typename J> std::optional<T> Get(const J& object, std::string_view key)
{
    if (!object.is_object())
    {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end())
    {
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, bool>)
    {
        if (!it->is_boolean())
            return std::nullopt;
    }
    else if constexpr (std::is_integral_v<T>)
    {
        if (!it->is_number_integer())
            return std::nullopt;
        // Refuse values that do not fit the target type instead of wrapping them.
        if (it->is_number_unsigned())
        {
            const auto v = it->template get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return std::nullopt;
            return static_cast<T>(v);
        }
        const auto v = it->template get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 &&
             static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            return std::nullopt;
        return static_cast<T>(v);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        if (!it->is_number())
            return std::nullopt;
    }
    else if constexpr (std::is_convertible_v<T, std::string_view>)
    {
        if (!it->is_string())
            return std::nullopt;
    }
    try
    {
        return it->template get<T>();
    }
    catch (const nlohmann::json::exception&)
    {
        return std::nullopt;
    }
}
} // namespace JsonUtil

} // namespace Engine
