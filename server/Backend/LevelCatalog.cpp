/*
 * Turns a JSON progression file into ready answer texts, keyed by content version and then by
 * level rank, and keeps beside them how many tuples each level can bring into play. TryLoad hands
 * the file's text to TryLoadText, which has CheckConfig vet each config and fills two local maps.
 * These move into the members only after the last level has passed, so a refused file leaves the
 * catalogue as it was. Find and Count read the texts, while MostStars turns the tuple counts into
 * a ceiling for a posted score.
 */
#include "Backend/LevelCatalog.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"

#include <algorithm>
#include <set>

namespace Backend
{
namespace
{
// The highest item type number accepted in tuples and classes; the lowest is 0.
constexpr std::int64_t CT_LAST_STANDARD_ITEM = 296;
constexpr std::int64_t CT_TUPLES_MAX_LENGTH_PER_LEVEL = LevelCatalog::CT_TUPLES_MAX_LENGTH_PER_LEVEL;
constexpr std::int64_t CT_TIME_LIMIT_MIN = 30;
constexpr std::int64_t CT_TIME_LIMIT_MAX = 600;

// A missing key, a fraction such as 3.0 and a number outside min..max all give false, so a caller
// that got true may read the key without further checks.
bool IsInt(const Engine::Json& object, const char* key, std::int64_t min, std::int64_t max)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
    {
        return false;
    }
    // Must come before the signed read: a value above the signed 64-bit range would wrap to a
    // negative number there and could pass a negative min.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    {
        return false;
    }
    const auto value = it->get<std::int64_t>();
    return value >= min && value <= max;
}

// An empty array passes; CheckConfig asks for content separately where a level needs it.
bool IsIntArray(const Engine::Json& object, const char* key, std::int64_t min, std::int64_t max)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_array())
    {
        return false;
    }
    for (const auto& entry : *it)
    {
        // An entry too large for a signed 64-bit integer wraps to a negative number here and fails
        // against min, which is 0 or 1 in the calls below.
        if (!entry.is_number_integer() || entry.get<std::int64_t>() < min || entry.get<std::int64_t>() > max)
        {
            return false;
        }
    }
    return true;
}

// Why `config` would not make a level on the device, or empty when it would.
std::string CheckConfig(const Engine::Json& config)
{
    if (!config.is_object())
        return "config is not an object";
    if (!IsInt(config, "type", 0, 2))
        return "type must be 0, 1 or 2";
    if (!IsInt(config, "difficulty", 0, 3))
        return "difficulty must be 0 to 3";
    // The contains test has to come first, because indexing a const JSON object with an absent key
    // is undefined.
    if (!config.contains("name") || !config["name"].is_string())
        return "name must be a string";
    if (!IsInt(config, "time", std::numeric_limits<std::int32_t>::min(), CT_TIME_LIMIT_MAX))
        return "time must be an integer of at most 600";
    const auto time = config["time"].get<std::int64_t>();
    // The range test above lets 0 and negative values through, and this one takes out 1 to 29: 29
    // is refused, 30 passes.
    if (time >= 1 && time < CT_TIME_LIMIT_MIN)
        return "time must be 0 (computed) or 30 to 600";
    if (!IsInt(config, "seed", std::numeric_limits<std::int32_t>::min(),
               std::numeric_limits<std::int32_t>::max()))
        return "seed must be a 32-bit integer";
    if (!IsInt(config, "count", 0, std::numeric_limits<std::int32_t>::max()))
        return "count must be a non-negative integer";
    if (!IsIntArray(config, "tuples", 0, CT_LAST_STANDARD_ITEM) ||
        !IsIntArray(config, "classes", 0, CT_LAST_STANDARD_ITEM))
        return "tuples and classes must be arrays of standard item types";
    if (!IsIntArray(config, "properties", 1, (std::int64_t{1} << 31) - 1))
        return "properties must be an array of property flags";
    const auto type = config["type"].get<int>();
    // Type 0 is the fixed level, which lists its tuples; types 1 and 2 are drawn and depend on
    // count instead. A fixed level may therefore have a count of 0, and its list may be longer
    // than 170.
    if (type == 0 && config["tuples"].empty())
        return "a fixed level needs tuples";
    if (type != 0 && config["count"].get<std::int64_t>() < 1)
        return "a drawn level needs a count of at least 1";
    if (type != 0 && config["count"].get<std::int64_t>() > CT_TUPLES_MAX_LENGTH_PER_LEVEL)
        return "count is above the 170 tuples a level may hold";
    return {};
}
} // namespace

bool LevelCatalog::TryLoad(const std::string& path, std::string& error)
{
    auto text = Engine::Assets::ReadFile(path);
    if (!text)
    {
        error = path + ": cannot be read";
        return false;
    }
    return TryLoadText(*text, path, error);
}

bool LevelCatalog::TryLoadText(std::string_view text, std::string_view origin, std::string& error)
{
    const std::string where(origin);
    Engine::Json root;
    std::string parseError;
    if (!Engine::JsonUtil::TryParse(text, root, &parseError))
    {
        error = where + ": " + parseError;
        return false;
    }
    auto version = Engine::JsonUtil::Get<std::string>(root, "version");
    if (!version || version->empty() || !root.contains("levels") || !root["levels"].is_array())
    {
        error = where + ": needs a non-empty \"version\" text and a \"levels\" array";
        return false;
    }
    // A version comes from one file only. A second file with the same version is refused, not
    // merged, and the first one stays in use.
    if (m_levels.count(*version))
    {
        error = where + ": version \"" + *version + "\" is already loaded";
        return false;
    }
    // Both maps are local until the whole file is accepted, so the early returns below need no
    // undoing.
    std::map<std::int64_t, std::string> levels;
    std::map<std::int64_t, std::int64_t> tuples;
    std::set<std::string> ids;
    for (const auto& level : root["levels"])
    {
        auto id = Engine::JsonUtil::Get<std::string>(level, "id");
        auto rank = Engine::JsonUtil::Get<std::int32_t>(level, "rank");
        const std::string label = where + ": level " + (id ? "\"" + *id + "\"" : std::string("without id"));
        if (!id || id->empty() || !rank || *rank < 1)
        {
            error = label + ": needs a non-empty id and a rank of at least 1";
            return false;
        }
        // Ids and ranks must both be unique within the file. Gaps between ranks are accepted;
        // MostStars counts a missing rank as a full level.
        if (!ids.insert(*id).second || levels.count(*rank))
        {
            error = label + ": id or rank " + std::to_string(*rank) + " appears twice";
            return false;
        }
        // The conditional yields a copy that lives until the end of this pass. A level without a
        // config becomes a null value, which CheckConfig refuses as not an object.
        const auto& config = level.contains("config") ? level["config"] : Engine::Json();
        if (auto reason = CheckConfig(config); !reason.empty())
        {
            error = label + ": " + reason;
            return false;
        }
        Engine::OrderedJson answer;
        answer["id"] = *id;
        answer["rank"] = *rank;
        auto& out = answer["config"];
        for (const char* key :
             {"type", "difficulty", "name", "time", "seed", "count", "tuples", "classes", "properties"})
        {
            // CheckConfig has proved that these nine keys exist. Other members of the config are
            // left out of the answer.
            out[key] = config[key];
        }
        levels.emplace(*rank, answer.dump());
        // A fixed level keeps its first 170 tuples on the device; a drawn one draws `count`.
        const auto count = config["type"].get<int>() == 0 ? static_cast<std::int64_t>(config["tuples"].size())
                                                          : config["count"].get<std::int64_t>();
        // A fixed level with 200 tuples is recorded as 170, a drawn one with a count of 40 as 40.
        tuples.emplace(*rank, std::min(count, CT_TUPLES_MAX_LENGTH_PER_LEVEL));
    }
    m_levels.emplace(*version, std::move(levels));
    m_tuples.emplace(*version, std::move(tuples));
    return true;
}

// The pointer leads into the catalogue's own map. Loading another version does not move it, so it
// stays usable as long as the catalogue lives.
const std::string* LevelCatalog::Find(std::string_view version, std::int64_t rank) const
{
    auto byVersion = m_levels.find(version);
    if (byVersion == m_levels.end())
    {
        return nullptr;
    }
    auto it = byVersion->second.find(rank);
    return it == byVersion->second.end() ? nullptr : &it->second;
}

std::int64_t LevelCatalog::MostStars(std::int64_t reachedLevel) const
{
    std::int64_t mostTuples = 0;
    // For a reachedLevel of 5 this looks at ranks 4 and 5; for 1 it looks at rank 1 alone, since
    // rank 0 is skipped.
    for (const std::int64_t rank : {reachedLevel - 1, reachedLevel})
    {
        if (rank < 1)
        {
            continue;
        }
        for (const auto& [version, byRank] : m_tuples)
        {
            auto it = byRank.find(rank);
            // The largest count over all versions wins, because the caller gives no version. With
            // 12 and 20 tuples found the result is 20 * 10 = 200 stars; one version without the
            // rank raises it to 1700.
            mostTuples =
                std::max(mostTuples, it == byRank.end() ? CT_TUPLES_MAX_LENGTH_PER_LEVEL : it->second);
        }
    }
    // With nothing loaded the loops find no version and would leave a ceiling of 0, so the general
    // maximum is used.
    if (m_tuples.empty())
    {
        mostTuples = CT_TUPLES_MAX_LENGTH_PER_LEVEL;
    }
    return mostTuples * CT_STARS_COMBO_FACTOR_MAX;
}

std::size_t LevelCatalog::Count(std::string_view version) const
{
    auto it = m_levels.find(version);
    return it == m_levels.end() ? 0 : it->second.size();
}

std::vector<std::string> LevelCatalog::Versions() const
{
    std::vector<std::string> out;
    // The map's key order makes this text order, in which "10" comes before "2".
    for (const auto& [version, levels] : m_levels)
    {
        out.push_back(version);
    }
    return out;
}

} // namespace Backend
