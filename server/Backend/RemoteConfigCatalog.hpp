#pragma once

#include "Engine/Core/Json.hpp"

#include <string>
#include <string_view>

namespace Backend
{

// The tunable values the game reads through its remote configuration, loaded once at start from a
// JSON object of key to text, number or true/false. Keys the file does not name are left to the
// game's own defaults.
class RemoteConfigCatalog
{
public:
    static constexpr std::size_t CT_MAX_KEYS = 256;
    static constexpr std::size_t CT_MAX_KEY_BYTES = 64;
    static constexpr std::size_t CT_MAX_TEXT_BYTES = 1024;

    // False with `error` set when the file is unreadable or holds anything but such an object.
    [[nodiscard]] bool TryLoad(const std::string& path, std::string& error);
    [[nodiscard]] bool TryLoadText(std::string_view text, std::string_view origin, std::string& error);

    // {"values": {...}}, written once at load.
    const std::string& Answer() const { return m_answer; }
    std::size_t Count() const { return m_values.size(); }

private:
    Engine::OrderedJson m_values = Engine::OrderedJson::object();
    std::string m_answer = R"({"values":{}})";
};

} // namespace Backend
