#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/GenerationConfig.hpp"
#include "Models/Game/ItemType.hpp"
#include "Models/Game/LevelParams.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SW::Controllers::Game
{

// Turns a generation configuration into level parameters, reproducibly from the seed, and says which
// special items a level start adds to the field.
class LevelGenerator
{
public:
    using ItemType = Models::Game::ItemType;
    using GenerationConfig = Models::Game::GenerationConfig;
    using LevelParams = Models::Game::LevelParams;
    using SpecialItemsSource = std::function<std::vector<ItemType>()>;

    static constexpr std::string_view CT_DEFAULT_CONFIGURATION_ASSET = "levels/default_generation.json";
    // The progression the backend serves as content version "1", shipped so that offline play
    // follows the same curve.
    static constexpr std::string_view CT_FALLBACK_LEVELS_ASSET = "levels/levels-v1.json";
    static constexpr std::string_view CT_FALLBACK_LEVELS_VERSION = "1";

    static LevelGenerator& Instance();

    // The fallback levels' configuration, loaded from its asset on first use; none when the asset
    // is missing or invalid (a warning says why).
    const std::optional<GenerationConfig>& DefaultConfiguration();
    void SetDefaultConfiguration(std::optional<GenerationConfig> configuration);
    // Reads the asset again.
    bool ReloadDefaultConfiguration();

    // The configuration of a fallback level of `rank`: the shipped progression's level of that rank,
    // else the default configuration; none when neither is available.
    std::optional<GenerationConfig> FallbackConfiguration(std::int32_t rank);
    // Ranks the shipped progression holds (read on first use; a warning says why when it cannot be).
    std::size_t FallbackLevelCount();
    // Reads the shipped progression again.
    bool ReloadFallbackLevels();

    // False and nothing on failure; `failure`, when given, says why (generation itself logs nothing).
    [[nodiscard]] bool TryGenerateLevelParameters(std::optional<LevelParams>& out,
                                                  std::string* failure = nullptr);
    [[nodiscard]] bool TryGenerateLevelParameters(const GenerationConfig& genConfig,
                                                  std::optional<LevelParams>& out,
                                                  std::string* failure = nullptr);

    // Undefined entries replaced by standard types drawn from the shared generator.
    static std::vector<ItemType> GetCompatibleTypes(const std::vector<ItemType>& types);
    // min(count, 170) draws from `itemTypes` with `seed`; the shared sequence is left as it was.
    static std::vector<ItemType> GenerateTuples(std::int32_t count, std::int32_t seed,
                                                const std::vector<ItemType>& itemTypes);
    // Three seconds per tuple, within 30..600.
    static std::int32_t ComputeTime(const std::vector<ItemType>& tuples);

    // The special and powerball types a level start spawns; empty until a source is installed.
    std::vector<ItemType> GenerateSpecialItems() const;
    // The metagame installs the source that asks its gates and ledgers; an empty function clears it.
    static void SetSpecialItemsSource(SpecialItemsSource source);

    // An authored configuration: the backend's keys, where item types, properties, the generation
    // type and the difficulty may also be written by name.
    [[nodiscard]] static bool TryParseConfiguration(const Engine::Json& json,
                                                    std::optional<GenerationConfig>& out,
                                                    std::string* failure = nullptr);

private:
    LevelGenerator() = default;

    std::optional<GenerationConfig> m_defaultConfiguration;
    bool m_defaultLoaded = false;
    std::map<std::int32_t, GenerationConfig> m_fallbackLevels;
    bool m_fallbackLoaded = false;
};

} // namespace SW::Controllers::Game
