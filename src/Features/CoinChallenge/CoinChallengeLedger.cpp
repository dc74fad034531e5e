/*
 * Runs the coin ladder on one stored record holding the weekend's dates, the steps claimed and the
 * coins gathered. Sync replaces a weekend that has ended or lies too far ahead and then restarts
 * the timer. Crediting and claiming work on whichever weekend is stored without checking that it
 * is active, so callers ask ActiveChallenge first. Reading is not free of effects: with nothing
 * stored, GetCurrentState creates a weekend, saves it and raises OnStateChanged.
 */
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Features/CoinChallenge/CoinChallengeProgressComputer.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Features/ProgressScales/InfiniteProgressScale.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
using Keel::Storage::PrefStorage;

const IProgressScale& CoinChallengeLedger::Scale()
{
    static const InfiniteProgressScale scale(std::make_shared<CoinChallengeProgressComputer>());
    return scale;
}

std::int64_t CoinChallengeLedger::GetWeekendStartDate(std::int64_t _localNowTicks)
{
    const std::int64_t today = LocalCalendar::DateOf(_localNowTicks);
    const int dayOfWeek = LocalCalendar::DayOfWeek(today);
    // Friday is 5 and Saturday 6, so a Wednesday (3) adds 2 days and a Sunday (0) adds 5. On
    // Saturday and Sunday the result is the next weekend, not the one under way.
    return LocalCalendar::AddDays(today, dayOfWeek < 6 ? 5 - dayOfWeek : 6);
}

CoinChallengeState CoinChallengeLedger::GetCurrentState()
{
    if (std::optional<CoinChallengeState> stored = PrefStorage::GetObject(PF_STATE))
    {
        return *stored;
    }
    CoinChallengeState state;
    state.Reset(GetWeekendStartDate(LocalCalendar::NowTicks()), CT_DurationDays);
    // The record is stored before the event, so a listener that reads the state finds it instead
    // of creating another.
    SaveState(state, true);
    return state;
}

bool CoinChallengeLedger::ActiveChallenge()
{
    return GetCurrentState().IsActive();
}

std::chrono::seconds CoinChallengeLedger::GetRemainingTime()
{
    return GetCurrentState().RemainingTime();
}

void CoinChallengeLedger::Sync()
{
    CoinChallengeState state = GetCurrentState();
    const std::int64_t comingWeekend = GetWeekendStartDate(LocalCalendar::NowTicks());
    // A weekend stored under a clock far ahead would keep the challenge shut until it came.
    const bool storedAhead = LocalCalendar::IsTooFarAhead(state.StartDate(), comingWeekend);
    if (storedAhead)
    {
        Engine::Log::Warning(
            Engine::LogTag::Norva,
            Engine::Format("CoinChallenge: the stored weekend lies {0} days ahead of the clock; "
                           "starting over with the coming one.",
                           (state.StartDate() - comingWeekend) / LocalCalendar::TicksPerDay));
    }
    // On a Sunday comingWeekend is already next Friday, yet the running weekend stays because its
    // end has not passed. Reset also clears rank and progress, so a full step left unclaimed goes
    // with its weekend.
    if (state.IsOutdated() || storedAhead)
    {
        state.Reset(comingWeekend, CT_DurationDays);
        SaveState(state, true);
    }
    // Without a timer manager the state is still brought up to date.
    if (Timers::TimerManager* timers = Timers::TimerManager::Instance())
    {
        timers->DiscardTimer(CT_ChallengeTimerID);
        // Uses the state as it stands after a possible reset; before the weekend opens the time
        // passed is zero.
        timers->ScheduleTimer(CT_ChallengeTimerID, state.RemainingTime());
    }
}

std::int32_t CoinChallengeLedger::CurrentUnits()
{
    return GetCurrentState().Progress;
}

std::int32_t CoinChallengeLedger::CurrentThreshold()
{
    return CoinChallengeProgressComputer::GetThreshold(GetCurrentState().NextRank());
}

float CoinChallengeLedger::CurrentProgress()
{
    const CoinChallengeState state = GetCurrentState();
    const std::int32_t threshold = CoinChallengeProgressComputer::GetThreshold(state.NextRank());
    // Guards the division below against a stored rank under 0, whose threshold is 0.
    if (threshold <= 0)
    {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(static_cast<double>(state.Progress) / threshold, 0.0, 1.0));
}

bool CoinChallengeLedger::Claimable()
{
    const CoinChallengeState state = GetCurrentState();
    return state.Progress >= CoinChallengeProgressComputer::GetThreshold(state.NextRank());
}

std::int32_t CoinChallengeLedger::GetSpawnableItemCount()
{
    // The upper bound is exclusive, so the + 1 makes the maximum itself possible.
    return Engine::Random::Range(0, CT_MaxSpawnableItems + 1);
}

bool CoinChallengeLedger::CreditUnits(std::int32_t _count, bool _notify)
{
    CoinChallengeState state = GetCurrentState();
    const std::int32_t threshold = CoinChallengeProgressComputer::GetThreshold(state.NextRank());
    // Coins beyond the current step are dropped: 80 of 100 plus 50 is stored as 100, and nothing
    // carries over to the next step.
    state.SetProgress(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{state.Progress} + _count, 0, threshold)));
    SaveState(state, _notify);
    return true;
}

bool CoinChallengeLedger::TryGetNextReward(std::shared_ptr<Economy::Reward>& _reward)
{
    _reward.reset();
    std::optional<ProgressScaleStep> step;
    // Fullness is not checked here. The reward belongs to the step after the claimed ones, so it
    // must be fetched before Claim raises the rank.
    if (Scale().TryGetStep(GetCurrentState().NextRank(), step) && step->Reward)
    {
        _reward = step->Reward;
    }
    return _reward != nullptr;
}

bool CoinChallengeLedger::Claim()
{
    if (!Claimable())
    {
        return false;
    }
    CoinChallengeState state = GetCurrentState();
    state.IncreaseRank();
    SaveState(state, true);
    return true;
}

void CoinChallengeLedger::ResetLedger()
{
    // Raises no event; the next read creates the coming weekend and announces that.
    PrefStorage::Delete(PF_STATE);
}

void CoinChallengeLedger::SaveState(const CoinChallengeState& _state, bool _notify)
{
    PrefStorage::SetObject(PF_STATE, _state);
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

} // namespace Norva::Features::Metagameplay
