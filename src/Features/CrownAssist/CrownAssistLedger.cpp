/*
 * Keeps a win streak as a stored tier and turns it into a powerball count for the next level.
 * TrackPlayedLevel works on the raw stored tier, while GetPerkCount goes through CurrentTier and
 * so gets the clamped one.
 */
#include "Features/CrownAssist/CrownAssistLedger.hpp"

#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
using Keel::Storage::PrefStorage;
using SW::Models::Game::Powerball;

std::int32_t CrownAssistLedger::CurrentTier()
{
    return std::clamp(GetCurrentState().Tier, 0, MaxTier);
}

void CrownAssistLedger::TrackPlayedLevel(bool _win, bool _notify)
{
    CrownAssistState state = GetCurrentState();
    // Four wins from tier 0 give 1, 2, 3, 3, and a loss then gives 0. A win at the top changes
    // nothing but is still saved and, if asked, announced.
    if (_win && state.Tier <= MaxTier - 1)
    {
        state.IncreaseTier();
    }
    else if (!_win)
    {
        state.Reset();
    }
    SaveState(state, _notify);
}

std::int32_t CrownAssistLedger::GetPerkCount(Powerball _type)
{
    switch (_type)
    {
    case Powerball::A:
    case Powerball::B:
        return CurrentTier();
    default:
        return 0;
    }
}

void CrownAssistLedger::ResetLedger()
{
    PrefStorage::Delete(PF_STATE);
}

CrownAssistState CrownAssistLedger::GetCurrentState()
{
    return PrefStorage::GetObject(PF_STATE).value_or(CrownAssistState{});
}

void CrownAssistLedger::SaveState(const CrownAssistState& _state, bool _notify)
{
    PrefStorage::SetObject(PF_STATE, _state);
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

} // namespace Norva::Features::Metagameplay
