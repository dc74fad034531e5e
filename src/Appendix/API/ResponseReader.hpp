#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace SW::Appendix
{

// Reads the members of a backend answer. Members the record does not have are ignored; missing or
// null members keep their defaults; a member of the wrong type, or an answer that is not an object,
// throws std::runtime_error naming it (the caller reports it as a 500).
class ResponseReader
{
public:
    explicit ResponseReader(const Engine::Json& object, std::string_view record);

    // Parses answer text; malformed, truncated or too deeply nested JSON throws std::runtime_error.
    static Engine::Json Parse(std::string_view text);

    void Text(std::string_view key, std::string& out) const;
    void Int(std::string_view key, std::int32_t& out) const;
    // Calls `read` with each element of an array member.
    template <typename F> void Array(std::string_view key, F&& read) const
    {
        const Engine::Json* member = Find(key);
        if (!member)
            return;
        if (!member->is_array())
            Fail(key, "an array");
        for (const auto& element : *member)
            read(element);
    }
    // The member when it is an object, nullptr when missing or null.
    const Engine::Json* Object(std::string_view key) const;

private:
    const Engine::Json* Find(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view expected) const;

    const Engine::Json& m_object;
    std::string m_record;
};

} // namespace SW::Appendix
