#pragma once

#include "Features/Economy/Reward.hpp"
#include "Models/Game/GameResult.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace SW::Appendix
{

// What a level's start and end book into the profile and the ledgers, in the order the game view
// and the home screen do it. The screens call these; so does tumble-profile.
//
//   if (!LevelEndBooking::StartLevel()) openOutOfLives();      // the life staked on the level
//   ... the level is played ...
//   LevelEndBooking::BookWin(result);                          // game view, on LevelSuccess
//   LevelEndBooking::ApplyGameResults(result);                 // home screen, back from the win popup
//   LevelEndBooking::HandleGameOverTracking(result);           // game view, leaving a lost level
class LevelEndBooking
{
public:
    // What the home screen fed into the ledgers after a level.
    struct AppliedResults
    {
        std::int32_t StarChestStars = 0;             // stars credited to the star chest
        std::optional<std::int32_t> LevelChestLevel; // reached level reported to the level chest
        std::int32_t CoinChallengeUnits = 0;         // coin items credited
        std::int32_t WeeklyChallengeItems = 0;       // weekly items credited (after the combo)
        std::shared_ptr<Norva::Features::Economy::Reward>
            WeeklyReward; // a completed step's reward, delivered
        std::int32_t WeeklyRewardRank = 0;
    };

    // False, and nothing staked, when the player has no life to play with.
    static bool StartLevel();
    // Reached level + 1, stars earned, then the end-of-game booking.
    static void BookWin(const Models::Game::GameResult& result);
    // Once per finished game: the staked life (given back on a win) and the crown streak.
    static void HandleGameOverTracking(const Models::Game::GameResult& result);
    // After a won level: star chest, level chest, coin challenge, weekly challenge (and its step
    // reward when the step is full).
    static AppliedResults ApplyGameResults(const Models::Game::GameResult& result);
};

} // namespace SW::Appendix
