#pragma once

#include "Models/Game/Catchup.hpp"
#include "Models/Game/Joker.hpp"
#include "Models/Game/Powerball.hpp"
#include "Models/Game/TimedAction.hpp"

#include <cstdint>
#include <vector>

namespace SW::Models::Game
{

// What happened during a level, for the end-of-level report. Boosters are not recorded.
struct LevelHistory
{
    std::int64_t StartTimestamp = 0;
    std::int64_t StopTimestamp = 0;
    std::int64_t PlayTime = 0;
    // Only ever rises.
    std::int32_t MaxReachedComboFactor = 1;
    std::vector<TimedAction> JokerHistory;
    std::vector<TimedAction> CatchupHistory;
    std::vector<TimedAction> PowerballHistory;

    LevelHistory() = default;
    LevelHistory(std::int64_t startTimestamp, std::int32_t initialComboFactor);

    void TrackJoker(Joker joker, bool useRelativeTime);
    void TrackCatchup(Catchup catchup, bool useRelativeTime);
    void TrackPowerball(Powerball powerball, bool useRelativeTime);
    void TrackHighestComboFactor(std::int32_t factor);
    // Stores `time` as PlayTime and stamps the stop with the current second.
    void RefreshPlayTime(std::int64_t time);

    // The current Unix second, or seconds since the start when `useRelativeTime`.
    std::int64_t GetTimestamp(bool useRelativeTime) const;
};

} // namespace SW::Models::Game
