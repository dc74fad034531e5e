/*
 * Checks the price that GameLosePopup asks for a catch-up, given why the game stopped and which
 * catch-ups were used before. A helper builds a finished game around a fallback level for each row
 * of a table, varying just those two inputs.
 */
#include "Controllers/Views/GameLosePopup.hpp"

#include "Models/Game/Level.hpp"

#include <gtest/gtest.h>

using namespace SW::Models::Game;
using SW::Controllers::Views::GameLosePopup;

namespace
{
GameResult Result(GameplayStopReason reason, std::vector<Catchup> catchups)
{
    std::optional<Level> level;
    GameParams params(Gameplay::Main, {}, 5, true);
    EXPECT_TRUE(Level::TryCreateFallback(params, level));
    GameResult result{params, *level, {}, reason, {}, {}};
    result.Outcome.Catchups = std::move(catchups);
    return result;
}
} // namespace

TEST(GameLosePopupTest, CatchUpPricesFollowTheFullBarCatchUpsAlreadyUsed)
{
    using R = GameplayStopReason;
    // For a full storage the price starts at 100 and rises by 50 per full-storage catch-up used,
    // up to 200: one used gives 150, two give 200, and three still give 200.
    const struct
    {
        R Reason;
        std::vector<Catchup> Used;
        int Price;
    } cases[] = {
        {R::LevelFailure_FullStorage, {}, 100},
        {R::LevelFailure_FullStorage, {Catchup::FullStorage}, 150},
        {R::LevelFailure_FullStorage, {Catchup::FullStorage, Catchup::FullStorage}, 200},
        {R::LevelFailure_FullStorage,
         {Catchup::FullStorage, Catchup::FullStorage, Catchup::FullStorage},
         200},
        // Time-up catch-ups do not count, and a time-up always costs 100.
        {R::LevelFailure_FullStorage, {Catchup::TimeUp, Catchup::TimeUp}, 100},
        {R::LevelFailure_Timeup, {Catchup::FullStorage, Catchup::FullStorage}, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameLosePopup::CatchupPrice(Result(c.Reason, c.Used)), c.Price) << c.Used.size();
}
