/*
 * Builds a playable level from a level response or from a fallback configuration. Both paths
 * obtain a GenerationConfig, hand it to the LevelGenerator singleton for the parameters, and only
 * then construct the Level. `out` is emptied first and filled last, so a failed call leaves it
 * empty and puts the reason in `failure`.
 */
#include "Models/Game/Level.hpp"

#include "Appendix/RemoteConfig.hpp"
#include "Controllers/Game/LevelGenerator.hpp"

namespace SW::Models::Game
{
namespace
{
bool Fail(std::string* failure, std::string why)
{
    // `failure` may be null. The constant false result lets callers report and leave in one
    // statement.
    if (failure)
        *failure = std::move(why);
    return false;
}
} // namespace

// The tutorial flag is computed once here, so a later change of the remote setting does not alter
// an existing level.
Level::Level(std::string id, std::int32_t rank, GenerationConfig configuration, LevelParams params,
             bool isFallback)
    : ID(std::move(id)), Rank(rank), Configuration(std::move(configuration)), Params(std::move(params)),
      IsFallback(isFallback), IsTutorial(IsTutorialMode(rank))
{
}

bool Level::TryCreate(const std::optional<API::LevelResponse>& response, const GameParams& gameParams,
                      std::optional<Level>& out, std::string* failure)
{
    out.reset();
    if (!response)
        return Fail(failure, "no level answer");
    return TryCreate(*response, gameParams, out, failure);
}

// The game parameters are unused in this overload: the rank comes from the response.
bool Level::TryCreate(const API::LevelResponse& response, const GameParams&, std::optional<Level>& out,
                      std::string* failure)
{
    out.reset();
    if (response.id.empty())
        return Fail(failure, "the level answer has no \"id\"");
    if (!response.config)
        return Fail(failure, "the level answer has no \"config\" object");
    std::optional<GenerationConfig> config;
    if (!GenerationConfig::TryCreate(*response.config, config))
        return Fail(failure, "the level answer's \"config\" cannot be used");
    std::optional<LevelParams> params;
    std::string why;
    if (!Controllers::Game::LevelGenerator::Instance().TryGenerateLevelParameters(*config, params, &why))
        return Fail(failure, "the level cannot be generated: " + why);
    // Assigns a temporary because optional's emplace could not reach the private constructor. The
    // configuration is moved only now, after the generator has read it.
    out = Level(response.id, response.rank, std::move(*config), std::move(*params), false);
    return true;
}

bool Level::TryCreateFallback(const GameParams& gameParams, std::optional<Level>& out, std::string* failure)
{
    out.reset();
    auto& generator = Controllers::Game::LevelGenerator::Instance();
    const std::optional<GenerationConfig> config = generator.FallbackConfiguration(gameParams.Rank);
    if (!config)
        return Fail(failure,
                    "neither the shipped levels nor the default generation configuration are available");
    std::optional<LevelParams> params;
    std::string why;
    if (!generator.TryGenerateLevelParameters(*config, params, &why))
        return Fail(failure, "the fallback level cannot be generated: " + why);
    // With no response to supply a rank, the requested one is used; `config` is const, so it is
    // copied.
    out = Level(std::string(CT_FALLBACK_ID), gameParams.Rank, *config, std::move(*params), true);
    return true;
}

bool Level::IsTutorialMode(std::int32_t rank)
{
    // With a threshold of 3, rank 3 is still a tutorial and rank 4 is not.
    return SW::Appendix::RemoteConfig::GetInt("game_tutorial_level_threshold") >= rank;
}

} // namespace SW::Models::Game
