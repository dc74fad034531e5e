#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Backend
{

// Reads a request body member by member and keeps the first reason it is refused. Members the
// body does not ask for are ignored; a missing optional member takes its default, as the game's
// serializer does.
class JsonBody
{
public:
    enum class Presence
    {
        Required,
        Optional,
    };

    // Bodies of the protocol nest three levels at most; deeper text is refused unparsed.
    static constexpr std::size_t CT_MAX_DEPTH = 32;

    explicit JsonBody(std::string_view text);

    bool Ok() const { return m_reason.empty(); }
    const std::string& Reason() const { return m_reason; }

    // Text of at most `maxBytes` bytes. A required text must also be non-empty when `nonEmpty`.
    std::string Text(std::string_view key, Presence presence, std::size_t maxBytes, bool nonEmpty = false);
    std::int64_t Int(std::string_view key, Presence presence, std::int64_t min, std::int64_t max,
                     std::int64_t fallback = 0);
    double Number(std::string_view key, Presence presence, double min, double max);
    bool Bool(std::string_view key, Presence presence);
    std::vector<std::int64_t> IntArray(std::string_view key, Presence presence, std::size_t maxCount,
                                       std::int64_t min = std::numeric_limits<std::int32_t>::min(),
                                       std::int64_t max = std::numeric_limits<std::int32_t>::max());
    // An array of objects; each is checked by the caller through the returned values.
    const Engine::Json* Array(std::string_view key, Presence presence, std::size_t maxCount);

    const Engine::Json& Root() const { return m_root; }
    void Fail(const std::string& reason);

private:
    const Engine::Json* Member(std::string_view key, Presence presence);

    Engine::Json m_root;
    std::string m_reason;
};

} // namespace Backend
