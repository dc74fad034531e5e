/*
 * Gives each ladder step its threshold and a payout of the same number of coins.
 */
#include "Features/CoinChallenge/CoinChallengeProgressComputer.hpp"

#include <algorithm>
#include <limits>

namespace Norva::Features::Metagameplay
{
using Economy::Payout;
using Economy::PayoutType;

std::optional<ProgressScaleStep> CoinChallengeProgressComputer::Compute(std::int32_t _rank) const
{
    if (_rank < 0)
    {
        return std::nullopt;
    }
    return ProgressScaleStep{GetThreshold(_rank), GetReward(_rank)};
}

std::int32_t CoinChallengeProgressComputer::GetThreshold(std::int32_t _rank)
{
    // The formula below would give rank 1 a threshold of 0, so it needs its own value; for ranks 2
    // and 3 both agree.
    switch (_rank)
    {
    case 1:
        return 50;
    case 2:
        return 100;
    case 3:
        return 200;
    default:
        break;
    }
    if (_rank < 1)
    {
        return 0;
    }
    // Rank 4 gives 300 and rank 5 gives 400; 64-bit arithmetic lets a huge rank reach the cap
    // instead of overflowing.
    const std::int64_t threshold = std::int64_t{100} * _rank - 100;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(threshold, std::numeric_limits<std::int32_t>::max()));
}

std::shared_ptr<Economy::Reward> CoinChallengeProgressComputer::GetReward(std::int32_t _rank)
{
    if (_rank < 1)
    {
        return nullptr;
    }
    return Economy::Reward::Create(Payout{PayoutType::Coins, GetThreshold(_rank)});
}

} // namespace Norva::Features::Metagameplay
