/*
 * Keeps the rank and star count in one stored record that the queries read afresh. CreditStars
 * fills the current chest, Claimable compares it with the next rank's threshold, and Claim moves
 * on to the following rank. Claim hands out nothing, so a caller must fetch the reward with
 * TryGetNextReward before claiming; afterwards that method answers for the next chest.
 */
#include "Features/Chests/StarChestLedger.hpp"

#include "Features/Chests/StarChestProgressComputer.hpp"
#include "Features/ProgressScales/InfiniteProgressScale.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
using Keel::Storage::PrefStorage;

const IProgressScale& StarChestLedger::Scale()
{
    static const InfiniteProgressScale scale(std::make_shared<StarChestProgressComputer>());
    return scale;
}

std::int32_t StarChestLedger::CurrentUnits()
{
    return GetCurrentState().Progress;
}

std::int32_t StarChestLedger::CurrentThreshold()
{
    return StarChestProgressComputer::GetThreshold(GetCurrentState().NextRank());
}

float StarChestLedger::CurrentProgress()
{
    const StarChestState state = GetCurrentState();
    const std::int32_t threshold = StarChestProgressComputer::GetThreshold(state.NextRank());
    // A stored rank below 0 gives threshold 0; returning here avoids dividing by it.
    if (threshold <= 0)
    {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(static_cast<double>(state.Progress) / threshold, 0.0, 1.0));
}

bool StarChestLedger::Claimable()
{
    const StarChestState state = GetCurrentState();
    return state.Progress >= StarChestProgressComputer::GetThreshold(state.NextRank());
}

bool StarChestLedger::CreditStars(std::int32_t _count, bool _notify)
{
    StarChestState state = GetCurrentState();
    const std::int32_t threshold = StarChestProgressComputer::GetThreshold(state.NextRank());
    const std::int64_t sum = std::int64_t{state.Progress} + _count;
    // The sum is taken in 64 bits so it cannot overflow before the clamp: 450 of 500 plus 80 is
    // stored as 500, and a negative count stops at 0.
    state.SetProgress(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, threshold)));
    SaveState(state, _notify);
    return true;
}

bool StarChestLedger::TryGetNextReward(std::shared_ptr<Economy::Reward>& _reward)
{
    _reward.reset();
    std::optional<ProgressScaleStep> step;
    if (Scale().TryGetStep(GetCurrentState().NextRank(), step) && step->Reward)
    {
        _reward = step->Reward;
    }
    return _reward != nullptr;
}

bool StarChestLedger::Claim()
{
    if (!Claimable())
    {
        return false;
    }
    StarChestState state = GetCurrentState();
    // Rank 0 with 500 stars becomes rank 1 with none, and the next threshold is 800.
    state.IncreaseRank();
    SaveState(state, true);
    return true;
}

void StarChestLedger::ResetLedger()
{
    PrefStorage::Delete(PF_STATE);
}

StarChestState StarChestLedger::GetCurrentState()
{
    return PrefStorage::GetObject(PF_STATE).value_or(StarChestState{});
}

void StarChestLedger::SaveState(const StarChestState& _state, bool _notify)
{
    PrefStorage::SetObject(PF_STATE, _state);
    // Stored before the event, so a listener that reads the state sees the new values.
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

} // namespace Norva::Features::Metagameplay
