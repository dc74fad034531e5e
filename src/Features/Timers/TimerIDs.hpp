#pragma once

#include <string_view>

namespace Norva::Features::Timers
{

// Every timer id in use. Ids are lower-case dotted texts beginning with "timers."; the owners keep
// their own CT_ constants with the same values.
struct TimerIDs
{
    static constexpr std::string_view LivesRegeneration = "timers.lives.regeneration";
    static constexpr std::string_view LivesInfiniteMode = "timers.lives.infinite.mode";
    static constexpr std::string_view BoostersAInfiniteMode = "timers.boosters.A.infinite.mode";
    static constexpr std::string_view BoostersBInfiniteMode = "timers.boosters.B.infinite.mode";
    static constexpr std::string_view DailyGift = "timers.daily.gift";
    static constexpr std::string_view CoinChallengeActive = "timers.coin.challenge.active";
    static constexpr std::string_view WeeklyChallengeActive = "timers.weekly.challenge.active";
    static constexpr std::string_view WeeklyChallengeCombo = "timers.weekly.challenge.combo";

    static constexpr std::string_view All[] = {
        LivesRegeneration, LivesInfiniteMode,   BoostersAInfiniteMode, BoostersBInfiniteMode,
        DailyGift,         CoinChallengeActive, WeeklyChallengeActive, WeeklyChallengeCombo};

    static constexpr bool IsKnown(std::string_view id)
    {
        for (std::string_view known : All)
        {
            if (known == id)
                return true;
        }
        return false;
    }
};

} // namespace Norva::Features::Timers
