/*
 * Tracks progress by level towards the next chest and the rank of chests already claimed. Nothing
 * is cached: each query loads the stored state, and changes are made on a copy that SaveState
 * writes back. Claim only advances the rank and hands out nothing, so call TryGetNextReward before
 * it; afterwards the lookup uses the new rank.
 */
#include "Features/Chests/LevelChestLedger.hpp"

#include "Features/Chests/LevelChestProgressComputer.hpp"
#include "Features/ProgressScales/InfiniteProgressScale.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
using Keel::Storage::PrefStorage;

const IProgressScale& LevelChestLedger::Scale()
{
    static const InfiniteProgressScale scale(std::make_shared<LevelChestProgressComputer>());
    return scale;
}

std::int32_t LevelChestLedger::NextThreshold()
{
    return LevelChestProgressComputer::GetThreshold(GetCurrentState().NextRank());
}

float LevelChestLedger::CurrentProgress()
{
    const LevelChestState state = GetCurrentState();
    const double from = LevelChestProgressComputer::GetThreshold(state.Rank);
    const double to = LevelChestProgressComputer::GetThreshold(state.NextRank());
    // Equal thresholds would divide by zero below, so the bar is then simply full or empty.
    if (to <= from)
    {
        return state.Progress >= to ? 1.0f : 0.0f;
    }
    // With thresholds 10 and 20, a progress of 15 gives 0.5; values outside the span are clamped.
    return static_cast<float>(std::clamp((state.Progress - from) / (to - from), 0.0, 1.0));
}

bool LevelChestLedger::Claimable()
{
    const LevelChestState state = GetCurrentState();
    return state.Progress >= LevelChestProgressComputer::GetThreshold(state.NextRank());
}

bool LevelChestLedger::ReachLevel(std::int32_t _levelRank, bool _notify)
{
    LevelChestState state = GetCurrentState();
    // A lower level is refused, so progress does not go back here; an equal one is saved again and
    // still returns true.
    if (_levelRank < state.Progress)
    {
        return false;
    }
    state.SetProgress(_levelRank);
    SaveState(state, _notify);
    return true;
}

bool LevelChestLedger::TryGetNextReward(std::shared_ptr<Economy::Reward>& _reward)
{
    _reward.reset();
    std::optional<ProgressScaleStep> step;
    if (Scale().TryGetStep(GetCurrentState().NextRank(), step) && step->Reward)
    {
        _reward = step->Reward;
    }
    return _reward != nullptr;
}

bool LevelChestLedger::Claim()
{
    if (!Claimable())
    {
        return false;
    }
    LevelChestState state = GetCurrentState();
    state.IncreaseRank();
    SaveState(state, true);
    return true;
}

void LevelChestLedger::ResetLedger()
{
    PrefStorage::Delete(PF_STATE);
}

LevelChestState LevelChestLedger::GetCurrentState()
{
    // With nothing stored, as after ResetLedger, a default state is used.
    return PrefStorage::GetObject(PF_STATE).value_or(LevelChestState{});
}

void LevelChestLedger::SaveState(const LevelChestState& _state, bool _notify)
{
    // Stored before the event is raised, so listeners that query the ledger see the new state.
    PrefStorage::SetObject(PF_STATE, _state);
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

} // namespace Norva::Features::Metagameplay
