/*
 * Turns generation configurations into level parameters and supplies the configurations
 * themselves. A configuration comes from a caller, the default asset or the shipped levels; both
 * assets are read on first use and their results are kept. Generation settles the seed, takes or
 * draws the item types, works out a time if none is given, and lets LevelParams make the final
 * check. Parsing and generation report failure by returning false with an optional reason, and
 * their output stays empty unless they succeed.
 */
#include "Controllers/Game/LevelGenerator.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Models/Game/API/LevelResponse.hpp"
#include "Models/Game/GameplayDynamics.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemPropertyExtensions.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <limits>

namespace SW::Controllers::Game
{
using namespace SW::Models::Game;

namespace
{
// The source lives in a function-local static, so it exists from the first call on, whichever of
// its two users comes first.
LevelGenerator::SpecialItemsSource& Source()
{
    static LevelGenerator::SpecialItemsSource source;
    return source;
}

// Returns false so that a caller can store the reason and leave in one statement; a null pointer
// means the reason is not wanted.
bool Fail(std::string* failure, std::string why)
{
    if (failure)
        *failure = std::move(why);
    return false;
}

// An integer, or a name the parser knows.
template <typename T, typename Parse> bool ReadValue(const Engine::Json& v, Parse parse, T& out)
{
    if (v.is_number_integer())
    {
        // Read as 64 bits and checked before the cast, so 3000000000 is refused instead of
        // wrapping to a negative value. For enums, the number is not compared with the known
        // values here.
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<T>(n);
        return true;
    }
    return v.is_string() && parse(v.get<std::string>(), out);
}

// A missing or null key counts as success and adds nothing. On a bad value the entries read before
// it remain in the list, so the caller has to discard the list on failure.
template <typename T, typename Parse>
bool ReadArray(const Engine::Json& json, const char* key, Parse parse, std::vector<T>& out,
               std::string* failure)
{
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_array())
        return Fail(failure, Engine::Format("\"{0}\" is not an array", key));
    for (const auto& v : *it)
    {
        T value{};
        if (!ReadValue(v, parse, value))
            return Fail(failure, Engine::Format("\"{0}\" holds the unknown value {1}", key, v.dump()));
        out.push_back(value);
    }
    return true;
}
} // namespace

LevelGenerator& LevelGenerator::Instance()
{
    // Allocated once and never deleted, so it can still be used while other static objects are
    // being destroyed.
    static LevelGenerator* instance = new LevelGenerator();
    return *instance;
}

// The loaded flag is set even when loading fails, so a missing asset is read and warned about
// once, not on every call. The returned reference is to the stored value, which a later set or
// reload changes.
const std::optional<GenerationConfig>& LevelGenerator::DefaultConfiguration()
{
    if (!m_defaultLoaded)
        ReloadDefaultConfiguration();
    return m_defaultConfiguration;
}

void LevelGenerator::SetDefaultConfiguration(std::optional<GenerationConfig> configuration)
{
    m_defaultConfiguration = std::move(configuration);
    // Marks the value as loaded so that the next read does not replace it with the asset. Passing
    // an empty value therefore means having no default, not loading it again.
    m_defaultLoaded = true;
}

bool LevelGenerator::ReloadDefaultConfiguration()
{
    m_defaultLoaded = true;
    // The old value is dropped first, so a failed reload leaves no default rather than an outdated
    // one.
    m_defaultConfiguration.reset();
    const auto text = Engine::Assets::ReadText(CT_DEFAULT_CONFIGURATION_ASSET);
    if (!text)
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Default generation configuration not found: {0}",
                                            Engine::Assets::Path(CT_DEFAULT_CONFIGURATION_ASSET).string()));
        return false;
    }
    Engine::Json json;
    std::string why;
    if (!Engine::JsonUtil::TryParse(*text, json, &why) ||
        !TryParseConfiguration(json, m_defaultConfiguration, &why))
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Default generation configuration {0} is invalid: {1}",
                                            CT_DEFAULT_CONFIGURATION_ASSET, why));
        return false;
    }
    return true;
}

// A rank that is not among the shipped levels gets the default configuration, which may itself be
// empty.
std::optional<GenerationConfig> LevelGenerator::FallbackConfiguration(std::int32_t rank)
{
    if (!m_fallbackLoaded)
        ReloadFallbackLevels();
    if (auto it = m_fallbackLevels.find(rank); it != m_fallbackLevels.end())
        return it->second;
    return DefaultConfiguration();
}

std::size_t LevelGenerator::FallbackLevelCount()
{
    if (!m_fallbackLoaded)
        ReloadFallbackLevels();
    return m_fallbackLevels.size();
}

// All or nothing: the old levels are cleared first and the new ones are stored only after every
// entry has passed. One bad entry, such as a second level with rank 7, leaves the map empty, and
// each rank then falls back to the default.
bool LevelGenerator::ReloadFallbackLevels()
{
    m_fallbackLoaded = true;
    m_fallbackLevels.clear();
    const auto text = Engine::Assets::ReadText(CT_FALLBACK_LEVELS_ASSET);
    if (!text)
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Shipped levels not found: {0}",
                                            Engine::Assets::Path(CT_FALLBACK_LEVELS_ASSET).string()));
        return false;
    }
    auto invalid = [](const std::string& why)
    {
        Engine::Log::Warning(Engine::LogTag::SW, Engine::Format("Shipped levels {0} are invalid: {1}",
                                                                CT_FALLBACK_LEVELS_ASSET, why));
        return false;
    };
    Engine::Json json;
    std::string why;
    if (!Engine::JsonUtil::TryParse(*text, json, &why))
        return invalid(why);
    const auto version = Engine::JsonUtil::Get<std::string>(json, "version");
    if (!version || *version != CT_FALLBACK_LEVELS_VERSION)
        return invalid(Engine::Format("the content version is not \"{0}\"", CT_FALLBACK_LEVELS_VERSION));
    const auto levels = json.find("levels");
    if (levels == json.end() || !levels->is_array())
        return invalid("no \"levels\" array");
    // Collected apart from the member so that an early return cannot leave half a list behind.
    std::map<std::int32_t, GenerationConfig> byRank;
    for (const auto& entry : *levels)
    {
        const auto response = API::LevelResponse::FromJson(entry);
        std::optional<GenerationConfig> config;
        if (response.rank < 1 || !response.config || !GenerationConfig::TryCreate(*response.config, config))
            return invalid(
                Engine::Format("the level {0} has no rank of at least 1 or no \"config\"", entry.dump()));
        // Emplace refuses a rank that is already there, which is how duplicates are found.
        if (!byRank.emplace(response.rank, std::move(*config)).second)
            return invalid(Engine::Format("the rank {0} appears twice", response.rank));
    }
    m_fallbackLevels = std::move(byRank);
    return true;
}

bool LevelGenerator::TryGenerateLevelParameters(std::optional<LevelParams>& out, std::string* failure)
{
    out.reset();
    const auto& config = DefaultConfiguration();
    if (!config)
        return Fail(failure, "no default configuration");
    return TryGenerateLevelParameters(*config, out, failure);
}

// The output is cleared at the start and filled only by LevelParams::TryCreate at the end, so it
// is empty after each failure before that.
bool LevelGenerator::TryGenerateLevelParameters(const GenerationConfig& genConfig,
                                                std::optional<LevelParams>& out, std::string* failure)
{
    out.reset();
    std::int32_t seed = genConfig.Seed;
    // A seed of 0 asks for a random one. The drawn value goes on into the level parameters in its
    // place, so the level can be traced to the seed it really used.
    if (seed == 0)
        seed = Engine::Random::Range(std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());

    std::vector<ItemType> tuples;
    switch (genConfig.Type)
    {
    case GenerationType::Fixed:
        if (genConfig.Tuples.empty())
            return Fail(failure, "a fixed level lists no tuples");
        // A fixed level keeps its listed order; entries beyond the maximum length are cut from the
        // end without failing.
        tuples = GetCompatibleTypes(genConfig.Tuples);
        if (tuples.size() > static_cast<std::size_t>(GameplayDynamics::TUPLES_MAX_LENGTH_PER_LEVEL))
            tuples.resize(static_cast<std::size_t>(GameplayDynamics::TUPLES_MAX_LENGTH_PER_LEVEL));
        break;
    case GenerationType::ClassBased:
    case GenerationType::PropertyBased:
    {
        if (genConfig.Count < 1)
            return Fail(failure, Engine::Format("the tuple count {0} is below 1", genConfig.Count));
        const auto& items = ItemManager::Instance();
        // Class-based levels replace undefined types before the lookup, and property-based ones
        // pass their properties on as they are. Both then draw from the catalogue's matches.
        const std::vector<ItemType> candidates =
            genConfig.Type == GenerationType::ClassBased
                ? items.GetStandardClassTypes(GetCompatibleTypes(genConfig.Classes))
                : items.GetStandardClassTypes(genConfig.Properties);
        if (candidates.empty())
            return Fail(failure, "no catalogue class matches the configuration");
        tuples = GenerateTuples(genConfig.Count, seed, candidates);
        break;
    }
    default:
        return Fail(failure,
                    Engine::Format("unknown generation type {0}", static_cast<std::int32_t>(genConfig.Type)));
    }

    // Has to come before the tuples are moved into the parameters, because the computed time
    // depends on their number. A configured time is not clamped to the limits; one outside them
    // makes generation fail.
    const std::int32_t time = genConfig.Time < 1 ? ComputeTime(tuples) : genConfig.Time;
    if (!LevelParams::TryCreate(time, seed, std::move(tuples), out))
        return Fail(failure,
                    Engine::Format("the time {0} s is outside {1}..{2} s", time,
                                   GameplayDynamics::TIME_LIMIT_MIN, GameplayDynamics::TIME_LIMIT_MAX));
    return true;
}

// Keeps the length and order and replaces only undefined types, each with a random standard one.
// If all types are defined, nothing is drawn and the random state is left alone.
std::vector<ItemType> LevelGenerator::GetCompatibleTypes(const std::vector<ItemType>& types)
{
    if (std::all_of(types.begin(), types.end(), [](ItemType t) { return ItemTypeExtensions::IsDefined(t); }))
        return types;
    std::vector<ItemType> out = types;
    for (ItemType& type : out)
    {
        if (!ItemTypeExtensions::IsDefined(type))
            type = static_cast<ItemType>(
                Engine::Random::Range(static_cast<std::int32_t>(ItemTypeExtensions::FirstStandardItem()),
                                      static_cast<std::int32_t>(ItemTypeExtensions::LastStandardItem()) + 1));
    }
    return out;
}

// Each position is drawn independently, so a type can appear several times and the result can be
// longer than the candidate list. The count is cut to the maximum length.
std::vector<ItemType> LevelGenerator::GenerateTuples(std::int32_t count, std::int32_t seed,
                                                     const std::vector<ItemType>& itemTypes)
{
    std::vector<ItemType> out;
    if (itemTypes.empty() || count < 1)
        return out;
    const auto n = std::min(count, GameplayDynamics::TUPLES_MAX_LENGTH_PER_LEVEL);
    out.reserve(static_cast<std::size_t>(n));
    // Seeding changes the shared generator, so its state is saved first and restored on return.
    // The same seed with the same candidates in the same order gives the same tuples, without
    // affecting other random draws.
    Engine::ScopedRandomState saved;
    Engine::Random::InitState(seed);
    const auto candidates = static_cast<std::int32_t>(itemTypes.size());
    for (std::int32_t i = 0; i < n; ++i)
        out.push_back(itemTypes[static_cast<std::size_t>(Engine::Random::Range(0, candidates))]);
    return out;
}

// Allows 3 seconds per tuple, so 20 tuples ask for 60 s before the limits apply. The product is
// formed in 64 bits and capped before it is narrowed, and short lists are raised to the minimum.
std::int32_t LevelGenerator::ComputeTime(const std::vector<ItemType>& tuples)
{
    const auto n = static_cast<std::int64_t>(tuples.size());
    const auto time =
        static_cast<std::int32_t>(std::min<std::int64_t>(3 * n, GameplayDynamics::TIME_LIMIT_MAX));
    return time <= GameplayDynamics::TIME_LIMIT_MIN ? GameplayDynamics::TIME_LIMIT_MIN : time;
}

std::vector<ItemType> LevelGenerator::GenerateSpecialItems() const
{
    const auto& source = Source();
    // Without a source set, the level simply gets no special items.
    return source ? source() : std::vector<ItemType>{};
}

void LevelGenerator::SetSpecialItemsSource(SpecialItemsSource source)
{
    Source() = std::move(source);
}

// Fills a local configuration and hands it over only at the end, so a bad value never leaves a
// partly read result.
bool LevelGenerator::TryParseConfiguration(const Engine::Json& json, std::optional<GenerationConfig>& out,
                                           std::string* failure)
{
    out.reset();
    if (!json.is_object())
        return Fail(failure, "not a JSON object");
    GenerationConfig config;
    config.Name = Engine::JsonUtil::Get<std::string>(json, "name").value_or(std::string());

    // A missing or null key leaves the field at its default; only a value that is present but
    // unreadable fails.
    auto readScalar = [&](const char* key, auto parse, auto& field)
    {
        auto it = json.find(key);
        if (it == json.end() || it->is_null())
            return true;
        if (!ReadValue(*it, parse, field))
            return Fail(failure, Engine::Format("\"{0}\" holds the unknown value {1}", key, it->dump()));
        return true;
    };
    // Time, seed and count have no names, so text is refused for them: 60 is accepted, "60" is
    // not.
    auto noName = [](const std::string&, auto&) { return false; };
    if (!readScalar(
            "type", [](const std::string& s, GenerationType& v) { return TryParseEnum(s, v); },
            config.Type) ||
        !readScalar(
            "difficulty", [](const std::string& s, Difficulty& v) { return TryParseEnum(s, v); },
            config.Difficulty) ||
        !readScalar("time", noName, config.Time) || !readScalar("seed", noName, config.Seed) ||
        !readScalar("count", noName, config.Count))
        return false;

    auto typeByName = [](const std::string& s, ItemType& v) { return ItemTypeExtensions::TryParse(s, v); };
    auto propertyByName = [](const std::string& s, ItemProperty& v)
    {
        // "Red|Round" combines flags into one value.
        ItemProperty combined = ItemProperty::None;
        std::size_t start = 0;
        // For "Red|Round" the first piece is 0 to 3, the second 4 to 9, and a start of 10 ends the
        // loop. Because the test includes the length itself, an empty text or a trailing bar still
        // sends an empty piece to the parser.
        while (start <= s.size())
        {
            const auto end = std::min(s.find('|', start), s.size());
            ItemProperty flag;
            if (!ItemPropertyExtensions::TryParse(std::string_view(s).substr(start, end - start), flag))
                return false;
            combined |= flag;
            start = end + 1;
        }
        v = combined;
        return true;
    };
    // The arrays are read in this order and the first failure stops the rest, so the reason names
    // the first bad one.
    if (!ReadArray(json, "tuples", typeByName, config.Tuples, failure) ||
        !ReadArray(json, "classes", typeByName, config.Classes, failure) ||
        !ReadArray(json, "properties", propertyByName, config.Properties, failure))
        return false;
    out = std::move(config);
    return true;
}

} // namespace SW::Controllers::Game
