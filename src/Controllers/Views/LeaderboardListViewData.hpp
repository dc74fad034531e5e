#pragma once

#include "Appendix/API/Leaderboard.hpp"

#include <cstdint>

namespace SW::Controllers::Views
{

// One row of a ranking as the list shows it.
struct LeaderboardListViewData
{
    std::int32_t Index = 0;
    // Rows in the ranking.
    std::int32_t Total = 0;
    Appendix::LeaderboardRow Row;
    // The player's own row (or the player's team's, in the teams ranking).
    bool IsCurrentPlayer = false;
};

} // namespace SW::Controllers::Views
