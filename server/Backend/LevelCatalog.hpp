#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Backend
{

// The authored level progressions, one per content version, loaded once at start. Each level's
// answer body is written once here, with the generation config's members in their wire order.
class LevelCatalog
{
public:
    // Reads one progression file: {"version": "1", "levels": [{"id", "rank", "config"}, ...]}.
    // False with `error` set when the file is unreadable or any level is not playable.
    bool TryLoad(const std::string& path, std::string& error);
    // The same from text, `origin` naming it in errors.
    bool TryLoadText(std::string_view text, std::string_view origin, std::string& error);

    // The answer body for `rank` of `version`, or nothing past the last level or for an unknown version.
    const std::string* Find(std::string_view version, std::int64_t rank) const;

    std::size_t Count(std::string_view version) const;
    std::vector<std::string> Versions() const;

private:
    std::map<std::string, std::map<std::int64_t, std::string>, std::less<>> m_levels;
};

} // namespace Backend
