/*
 * Gives the response records a checked way to read JSON members. Parse turns text into a JSON
 * value, and a reader is then built over one object. The typed readers look a member up with Find
 * and report a wrong type through Fail, which never returns, so the code after a check can rely on
 * the type.
 */
#include "Appendix/API/ResponseReader.hpp"

#include "Engine/Core/Log.hpp"

#include <limits>

namespace SW::Appendix
{

// Keeps a reference to the object, so the JSON must outlive the reader; the record name is copied.
ResponseReader::ResponseReader(const Engine::Json& object, std::string_view record)
    : m_object(object), m_record(record)
{
    if (!object.is_object())
        throw std::runtime_error(Engine::Format("[API] {0}: the answer is not a JSON object.", m_record));
}

Engine::Json ResponseReader::Parse(std::string_view text)
{
    Engine::Json json;
    std::string error;
    if (!Engine::JsonUtil::TryParseBounded(text, json, &error))
        throw std::runtime_error("[API] The answer is not valid JSON: " + error);
    return json;
}

const Engine::Json* ResponseReader::Find(std::string_view key) const
{
    auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void ResponseReader::Fail(std::string_view key, std::string_view expected) const
{
    throw std::runtime_error(
        Engine::Format("[API] {0}: member \"{1}\" must be {2}.", m_record, key, expected));
}

void ResponseReader::Text(std::string_view key, std::string& out) const
{
    const Engine::Json* member = Find(key);
    if (!member)
        return;
    if (!member->is_string())
        Fail(key, "a text");
    out = member->get<std::string>();
}

void ResponseReader::Int(std::string_view key, std::int32_t& out) const
{
    const Engine::Json* member = Find(key);
    if (!member)
        return;
    // Tested first because a huge unsigned value would wrap when read as std::int64_t:
    // 18446744073709551615 would become -1 and pass the signed range check below.
    if (member->is_number_unsigned())
    {
        const auto v = member->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(key, "a 32-bit integer");
        out = static_cast<std::int32_t>(v);
        return;
    }
    // A number written as 5.0 is stored as floating point and is rejected here.
    if (!member->is_number_integer())
        Fail(key, "an integer");
    const auto v = member->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        Fail(key, "a 32-bit integer");
    out = static_cast<std::int32_t>(v);
}

const Engine::Json* ResponseReader::Object(std::string_view key) const
{
    const Engine::Json* member = Find(key);
    if (member && !member->is_object())
        Fail(key, "an object");
    return member;
}

} // namespace SW::Appendix
