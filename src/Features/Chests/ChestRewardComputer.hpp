#pragma once

#include "Features/Economy/Reward.hpp"

#include <memory>

namespace Norva::Features::Metagameplay
{

// Draws a chest's content: coins always, then at most one joker and one more payout, each from a
// draw of 1..100 on the shared generator; only unlocked jokers and boosters can come out.
class ChestRewardComputer
{
public:
    static std::shared_ptr<Economy::Reward> ComputeReward();
};

} // namespace Norva::Features::Metagameplay
