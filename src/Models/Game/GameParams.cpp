/*
 * Builds the parameters by moving in the locale and the boosters; an absent booster list becomes
 * an empty vector, so readers need no presence test.
 */
#include "Models/Game/GameParams.hpp"

namespace SW::Models::Game
{

GameParams::GameParams(SW::Models::Game::Gameplay gameplay, Norva::Features::Localization::Locale locale,
                       std::int32_t rank, bool extraStorage, std::optional<std::vector<Booster>> boosters)
    : Gameplay(gameplay), Locale(std::move(locale)), Rank(rank), ExtraStorage(extraStorage),
      Boosters(boosters ? std::move(*boosters) : std::vector<Booster>{})
{
}

} // namespace SW::Models::Game
