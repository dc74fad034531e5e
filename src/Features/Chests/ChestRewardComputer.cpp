/*
 * Rolls a chest's reward in three independent draws: the coin amount, a joker and an extra. The
 * last two may come out empty, and the results are collected in that order into one reward. Each
 * call uses exactly three numbers of the shared generator whatever is unlocked, so adding or
 * reordering a draw changes what later callers get.
 */
#include "Features/Chests/ChestRewardComputer.hpp"

#include "Appendix/Timeline.hpp"
#include "Engine/Core/Random.hpp"

#include <optional>

namespace Norva::Features::Metagameplay
{
using Economy::Payout;
using Economy::PayoutType;
using SW::Appendix::Timeline;

namespace
{
std::int32_t Draw()
{
    // The upper bound is exclusive, which gives 1 to 100.
    return Engine::Random::Range(1, 101);
}

bool Usable(Timeline::Feature feature)
{
    return Timeline::CanUseFeature(feature);
}

std::optional<PayoutType> DrawJoker()
{
    // Out of 100 values, 15 aim at D, 15 at C, 35 at B and 35 at A. A locked joker falls back
    // towards B but not to A: a draw of 12 with D and C locked gives B, and with B locked too
    // gives nothing even if A is usable.
    const std::int32_t d = Draw();
    if (d <= 15)
    {
        if (Usable(Timeline::Feature::Joker_D))
            return PayoutType::Jokers_D;
        if (Usable(Timeline::Feature::Joker_C))
            return PayoutType::Jokers_C;
        if (Usable(Timeline::Feature::Joker_B))
            return PayoutType::Jokers_B;
        return std::nullopt;
    }
    if (d <= 30)
    {
        if (Usable(Timeline::Feature::Joker_C))
            return PayoutType::Jokers_C;
        if (Usable(Timeline::Feature::Joker_B))
            return PayoutType::Jokers_B;
        return std::nullopt;
    }
    if (d <= 65)
    {
        if (Usable(Timeline::Feature::Joker_B))
            return PayoutType::Jokers_B;
        return std::nullopt;
    }
    if (Usable(Timeline::Feature::Joker_A))
        return PayoutType::Jokers_A;
    return std::nullopt;
}

std::optional<Payout> DrawExtra()
{
    // The bands hold 4, 6, 14 and 16 values; the remaining 60 give no extra. Booster_B falls back
    // to Booster_A, but not the other way round.
    const std::int32_t d = Draw();
    if (d <= 4)
        return Payout{PayoutType::LimitedTimeInfiniteLives, 15};
    if (d <= 10)
        return Payout{PayoutType::Lives, 5};
    if (d <= 24)
    {
        if (Usable(Timeline::Feature::Booster_B))
            return Payout{PayoutType::Boosters_B, 1};
        if (Usable(Timeline::Feature::Booster_A))
            return Payout{PayoutType::Boosters_A, 1};
        return std::nullopt;
    }
    if (d <= 40)
    {
        if (Usable(Timeline::Feature::Booster_A))
            return Payout{PayoutType::Boosters_A, 1};
        return std::nullopt;
    }
    return std::nullopt;
}
} // namespace

std::shared_ptr<Economy::Reward> ChestRewardComputer::ComputeReward()
{
    std::vector<Payout> payouts;
    const std::int32_t d1 = Draw();
    // 20 values give 30 coins, 30 give 20 and 50 give 10, an average of 17.
    payouts.push_back(Payout{PayoutType::Coins, d1 <= 20 ? 30 : (d1 <= 50 ? 20 : 10)});
    if (const std::optional<PayoutType> joker = DrawJoker())
    {
        payouts.push_back(Payout{*joker, 1});
    }
    if (const std::optional<Payout> extra = DrawExtra())
    {
        payouts.push_back(*extra);
    }
    return Economy::Reward::Create(std::move(payouts));
}

} // namespace Norva::Features::Metagameplay
