/*
 * Records timed uses of jokers, catch-ups and powerballs, together with the best combo factor and
 * play time of one level. The history entries take their time from GetTimestamp, so StartTimestamp
 * must be set before relative times mean anything.
 */
#include "Models/Game/LevelHistory.hpp"

#include "Framework/Tools/Toolkit.hpp"

#include <algorithm>

namespace SW::Models::Game
{

LevelHistory::LevelHistory(std::int64_t startTimestamp, std::int32_t initialComboFactor)
    : StartTimestamp(startTimestamp), MaxReachedComboFactor(initialComboFactor)
{
}

void LevelHistory::TrackJoker(Joker joker, bool useRelativeTime)
{
    // The entry does not note whether its time is relative, so a reader must know which form was
    // used.
    JokerHistory.push_back({GetTimestamp(useRelativeTime), static_cast<std::int32_t>(joker)});
}

void LevelHistory::TrackCatchup(Catchup catchup, bool useRelativeTime)
{
    CatchupHistory.push_back({GetTimestamp(useRelativeTime), static_cast<std::int32_t>(catchup)});
}

void LevelHistory::TrackPowerball(Powerball powerball, bool useRelativeTime)
{
    PowerballHistory.push_back({GetTimestamp(useRelativeTime), static_cast<std::int32_t>(powerball)});
}

void LevelHistory::TrackHighestComboFactor(std::int32_t factor)
{
    MaxReachedComboFactor = std::max(MaxReachedComboFactor, factor);
}

void LevelHistory::RefreshPlayTime(std::int64_t time)
{
    // Play time comes from the caller; it is not computed as stop minus start.
    PlayTime = time;
    StopTimestamp = SW::Tools::Toolkit::TimestampNow();
}

std::int64_t LevelHistory::GetTimestamp(bool useRelativeTime) const
{
    const std::int64_t now = SW::Tools::Toolkit::TimestampNow();
    // A start of 1000 and a current second of 1045 give 45.
    return useRelativeTime ? now - StartTimestamp : now;
}

} // namespace SW::Models::Game
