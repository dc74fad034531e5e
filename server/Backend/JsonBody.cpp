/*
 * Checks a request body and hands out its members as typed values, each held to the limits its
 * caller gives. The constructor refuses empty, too deeply nested, malformed or non-object text;
 * after that the typed readers go through Member, and the first refusal is kept in m_reason. From
 * then on Member finds nothing, so later reads return their defaults. A caller can therefore read
 * what it needs in a row and look at Ok() once, before using the values.
 */
#include "Backend/JsonBody.hpp"

#include <algorithm>
#include <cmath>

namespace Backend
{
namespace
{
// The deepest nesting of arrays and objects in `text`, counted outside strings; stops counting
// once past `limit`. Malformed text is left to the parser.
std::size_t NestingDepth(std::string_view text, std::size_t limit)
{
    // Brackets inside strings do not count, and a backslash hides the next character, so an
    // escaped quote does not end the string. For example, [{"a":"[["}] has depth 2.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            deepest = std::max(deepest, ++depth);
            // With a limit of 32 the scan ends at the 33rd open level and returns 33, enough for
            // the caller's test.
            if (deepest > limit)
            {
                break;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }
    return deepest;
}
} // namespace

JsonBody::JsonBody(std::string_view text)
{
    std::string error;
    if (text.empty())
    {
        m_reason = "empty body";
        return;
    }
    // Checked before parsing: a deep tree costs stack to copy, print and free.
    if (NestingDepth(text, CT_MAX_DEPTH) > CT_MAX_DEPTH)
    {
        m_reason = "JSON nested too deeply";
        return;
    }
    if (!Engine::JsonUtil::TryParse(text, m_root, &error))
    {
        m_reason = "malformed JSON";
        return;
    }
    if (!m_root.is_object())
    {
        m_reason = "body must be a JSON object";
    }
}

void JsonBody::Fail(const std::string& reason)
{
    // Only the first reason is kept. An empty `reason` would leave Ok() true.
    if (m_reason.empty())
    {
        m_reason = reason;
    }
}

const Engine::Json* JsonBody::Member(std::string_view key, Presence presence)
{
    if (!Ok())
    {
        return nullptr;
    }
    auto it = m_root.find(key);
    // An explicit null counts as missing: refused when required, the default when optional.
    if (it == m_root.end() || it->is_null())
    {
        if (presence == Presence::Required)
        {
            Fail("missing member '" + std::string(key) + "'");
        }
        return nullptr;
    }
    // Points into m_root, so it is valid only as long as this object.
    return &*it;
}

std::string JsonBody::Text(std::string_view key, Presence presence, std::size_t maxBytes, bool nonEmpty)
{
    const auto* value = Member(key, presence);
    if (!value)
    {
        return {};
    }
    if (!value->is_string())
    {
        Fail("member '" + std::string(key) + "' must be a string");
        return {};
    }
    const auto& text = value->get_ref<const std::string&>();
    if (text.size() > maxBytes)
    {
        Fail("member '" + std::string(key) + "' is too long");
        return {};
    }
    // Applies to optional members too: leaving one out is fine, sending "" is refused.
    if (nonEmpty && text.empty())
    {
        Fail("member '" + std::string(key) + "' must not be empty");
        return {};
    }
    return text;
}

// The fallback is not checked against `min` and `max`, and a refused value returns it too, so only
// Ok() tells the two cases apart.
std::int64_t JsonBody::Int(std::string_view key, Presence presence, std::int64_t min, std::int64_t max,
                           std::int64_t fallback)
{
    const auto* value = Member(key, presence);
    if (!value)
    {
        return fallback;
    }
    // 5.0 is stored as a floating-point number and is refused, though its value is whole.
    if (!value->is_number_integer())
    {
        Fail("member '" + std::string(key) + "' must be an integer");
        return fallback;
    }
    // Values beyond 64-bit range arrive as unsigned or fail to parse; both end up out of range here.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    {
        Fail("member '" + std::string(key) + "' is out of range");
        return fallback;
    }
    // For a `max` of 0 or more, an unsigned value that gets here fits in int64_t, so the
    // conversion keeps it.
    const auto number = value->get<std::int64_t>();
    if (number < min || number > max)
    {
        Fail("member '" + std::string(key) + "' is out of range");
        return fallback;
    }
    return number;
}

double JsonBody::Number(std::string_view key, Presence presence, double min, double max)
{
    const auto* value = Member(key, presence);
    if (!value)
    {
        return 0.0;
    }
    if (!value->is_number())
    {
        Fail("member '" + std::string(key) + "' must be a number");
        return 0.0;
    }
    const auto number = value->get<double>();
    // NaN compares false with both bounds, so isfinite has to catch it.
    if (!std::isfinite(number) || number < min || number > max)
    {
        Fail("member '" + std::string(key) + "' is out of range");
        return 0.0;
    }
    return number;
}

bool JsonBody::Bool(std::string_view key, Presence presence)
{
    const auto* value = Member(key, presence);
    if (!value)
    {
        return false;
    }
    if (!value->is_boolean())
    {
        Fail("member '" + std::string(key) + "' must be true or false");
        return false;
    }
    return value->get<bool>();
}

// Null stands for both a missing optional array and a refused one; Ok() tells which.
const Engine::Json* JsonBody::Array(std::string_view key, Presence presence, std::size_t maxCount)
{
    const auto* value = Member(key, presence);
    if (!value)
    {
        return nullptr;
    }
    if (!value->is_array())
    {
        Fail("member '" + std::string(key) + "' must be an array");
        return nullptr;
    }
    if (value->size() > maxCount)
    {
        Fail("member '" + std::string(key) + "' has too many entries");
        return nullptr;
    }
    return value;
}

std::vector<std::int64_t> JsonBody::IntArray(std::string_view key, Presence presence, std::size_t maxCount,
                                             std::int64_t min, std::int64_t max)
{
    std::vector<std::int64_t> out;
    const auto* array = Array(key, presence, maxCount);
    if (!array)
    {
        return out;
    }
    out.reserve(array->size());
    for (const auto& entry : *array)
    {
        // The unsigned test must come before the signed ones: 18446744073709551615 converted to
        // int64_t becomes -1, which the default range would accept.
        if (!entry.is_number_integer() ||
            (entry.is_number_unsigned() && entry.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) ||
            entry.get<std::int64_t>() < min || entry.get<std::int64_t>() > max)
        {
            Fail("member '" + std::string(key) + "' must hold integers in range");
            // One bad entry discards the whole list, so the caller never gets a shortened one.
            return {};
        }
        out.push_back(entry.get<std::int64_t>());
    }
    return out;
}

} // namespace Backend
