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
    static constexpr std::int64_t CT_TUPLES_MAX_LENGTH_PER_LEVEL = 170;
    static constexpr std::int64_t CT_STARS_COMBO_FACTOR_MAX = 10;

    // Reads one progression file: {"version": "1", "levels": [{"id", "rank", "config"}, ...]}.
    // False with `error` set when the file is unreadable or any level is not playable.
    [[nodiscard]] bool TryLoad(const std::string& path, std::string& error);
    // The same from text, `origin` naming it in errors.
    [[nodiscard]] bool TryLoadText(std::string_view text, std::string_view origin, std::string& error);

    // The answer body for `rank` of `version`, or nothing past the last level or for an unknown version.
    const std::string* Find(std::string_view version, std::int64_t rank) const;

    // The most stars a win can bring when the score is posted with `reachedLevel` (the level after
    // the one won; the won level itself is also allowed for). A merge or a powerball triple earns
    // at most the highest combo factor and every tuple leaves the field once, so a level yields at
    // most that factor times its tuples. Where some content version has no such level the device
    // plays a locally made one, held only to the most tuples any level may have.
    std::int64_t MostStars(std::int64_t reachedLevel) const;

    std::size_t Count(std::string_view version) const;
    std::vector<std::string> Versions() const;

private:
    std::map<std::string, std::map<std::int64_t, std::string>, std::less<>> m_levels;
    std::map<std::string, std::map<std::int64_t, std::int64_t>, std::less<>> m_tuples;
};

} // namespace Backend
