/*
 * Runs a weekly item-collecting challenge on top of one stored state record and two lazily loaded
 * tables. Operations that change the state read it afresh, alter a copy and write it back through
 * SaveState, which can raise OnStateChanged. Sync starts a new week when the stored one is over
 * and realigns the timers, so it has to run before the item type and progress can be relied on as
 * this week's. CreditItems then fills the current step up to its threshold, and LevelUp moves on
 * once that step allows it.
 */
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
using Keel::Storage::PrefStorage;
using SW::Models::Game::ItemType;

namespace
{
template <typename T> struct TableSlot
{
    std::shared_ptr<const T> table;
    // Tells a load that was tried and failed from one not yet tried; `table` is null in both
    // cases.
    bool loaded = false;
};

TableSlot<Economy::RewardCollection>& RewardsSlot()
{
    static TableSlot<Economy::RewardCollection> slot;
    return slot;
}

TableSlot<ItemTypeCollection>& ItemTypesSlot()
{
    static TableSlot<ItemTypeCollection> slot;
    return slot;
}

std::int32_t StepCount()
{
    const auto rewards = WeeklyChallengeLedger::Rewards();
    // Without a reward table the ladder has no steps, so GetSteps is empty and HasCompleteAllSteps
    // holds for a rank of 0.
    return rewards ? static_cast<std::int32_t>(rewards->Count()) : 0;
}
} // namespace

std::shared_ptr<const Economy::RewardCollection> WeeklyChallengeLedger::Rewards()
{
    auto& slot = RewardsSlot();
    if (!slot.loaded)
    {
        // Set before the attempt, so a failed load is logged once and not repeated on each call.
        slot.loaded = true;
        std::shared_ptr<Economy::RewardCollection> loaded;
        std::string error;
        if (Economy::RewardCollection::TryLoad(CT_RewardsResource, loaded, &error) && loaded)
        {
            slot.table = std::move(loaded);
        }
        else
        {
            Engine::Log::Error("[Norva] WeeklyChallenge has no available rewards.");
            Engine::Log::Error(Engine::LogTag::Norva, error);
        }
    }
    return slot.table;
}

std::shared_ptr<const ItemTypeCollection> WeeklyChallengeLedger::ItemTypes()
{
    auto& slot = ItemTypesSlot();
    if (!slot.loaded)
    {
        slot.loaded = true;
        std::shared_ptr<ItemTypeCollection> loaded;
        std::string error;
        if (ItemTypeCollection::TryLoad(CT_ItemTypesResource, loaded, &error))
        {
            slot.table = std::move(loaded);
        }
        else
        {
            Engine::Log::Error("[Norva] WeeklyChallenge has no available item types mapping.");
            Engine::Log::Error(Engine::LogTag::Norva, error);
        }
    }
    return slot.table;
}

void WeeklyChallengeLedger::SetRewards(std::shared_ptr<const Economy::RewardCollection> rewards)
{
    auto& slot = RewardsSlot();
    // The null test must come before the move below, which empties `rewards`.
    slot.loaded = rewards != nullptr;
    slot.table = std::move(rewards);
}

void WeeklyChallengeLedger::SetItemTypes(std::shared_ptr<const ItemTypeCollection> itemTypes)
{
    auto& slot = ItemTypesSlot();
    slot.loaded = itemTypes != nullptr;
    slot.table = std::move(itemTypes);
}

std::int32_t WeeklyChallengeLedger::GetThreshold(std::int32_t _rank)
{
    if (_rank < 1)
    {
        return 0;
    }
    if (static_cast<std::size_t>(_rank) > CT_THRESHOLDS.size())
    {
        return CT_THRESHOLDS.back();
    }
    return CT_THRESHOLDS[static_cast<std::size_t>(_rank - 1)];
}

std::int64_t WeeklyChallengeLedger::GetWeekStartDate(std::int64_t _localTicks)
{
    const std::int64_t today = LocalCalendar::DateOf(_localTicks);
    // Adding 7 keeps the remainder non-negative. With Friday as 5, day 4 gives (4 - 5 + 7) % 7 = 6
    // days back, day 6 gives 1, and Friday itself gives 0.
    const int back = (LocalCalendar::DayOfWeek(today) - CT_StartDayOfWeek + 7) % 7;
    return LocalCalendar::AddDays(today, -back);
}

std::int32_t WeeklyChallengeLedger::GetWeekIndex(std::int64_t _localDateTicks)
{
    // A day before the year's first Friday belongs to the last week of the year before, so the
    // Friday that opens the day's week decides.
    const std::int64_t friday = GetWeekStartDate(_localDateTicks);
    // A Friday on day 1 to 7 of the year gives 0, one on day 8 gives 1. For 2 January after Friday
    // 27 December of a common year, that Friday's day 361 gives 51.
    return (LocalCalendar::ToDate(friday).DayOfYear - 1) / 7;
}

void WeeklyChallengeLedger::Sync()
{
    WeeklyChallengeState state = GetCurrentState();
    const std::int64_t now = LocalCalendar::NowTicks();
    // A week stored under a clock far ahead would hold its item type and its finished steps until
    // that week came.
    const bool storedAhead = !state.HasNeverStarted() &&
                             LocalCalendar::IsTooFarAhead(state.LastStartDate(), GetWeekStartDate(now));
    if (storedAhead)
    {
        Engine::Log::Warning(
            Engine::LogTag::Norva,
            Engine::Format("WeeklyChallenge: the stored week lies {0} days ahead of the clock; "
                           "starting this week's.",
                           (state.LastStartDate() - now) / LocalCalendar::TicksPerDay));
    }
    if (state.HasNeverStarted() || storedAhead ||
        now - state.LastStartDate() >= std::int64_t{CT_ChallengeDuration} * LocalCalendar::TicksPerDay)
    {
        // The week starts at its Friday, not at the moment of the call, so a late first visit does
        // not shift the week boundaries.
        state.Reset(GetWeekStartDate(now));
        SaveState(state, true);
    }
    Timers::TimerManager* timers = Timers::TimerManager::Instance();
    if (!timers)
    {
        return;
    }
    // ScheduleTimer leaves a taken id untouched, so each timer is discarded first to take the
    // newly computed span.
    timers->DiscardTimer(CT_ChallengeTimerID);
    timers->ScheduleTimer(CT_ChallengeTimerID, GetRemainingTime());
    timers->DiscardTimer(CT_ComboTimerID);
    if (state.IsComboActive())
    {
        timers->ScheduleTimer(CT_ComboTimerID, state.ComboRemainingTime());
    }
}

std::chrono::seconds WeeklyChallengeLedger::GetRemainingTime()
{
    const std::int64_t now = LocalCalendar::NowTicks();
    const std::int64_t today = LocalCalendar::DateOf(now);
    int ahead = (CT_StartDayOfWeek - LocalCalendar::DayOfWeek(today) + 7) % 7;
    // On a Friday the distance is 0, which would name a midnight already reached; 7 selects the
    // coming one. Friday 10:00 thus gives 7 days less 10 hours, 158 hours.
    if (ahead == 0)
    {
        ahead = 7;
    }
    return std::chrono::seconds(LocalCalendar::SecondsBetween(now, LocalCalendar::AddDays(today, ahead)));
}

bool WeeklyChallengeLedger::HasCompleteAllSteps()
{
    return GetCurrentState().Rank >= StepCount();
}

WeeklyChallengeStep WeeklyChallengeLedger::BuildStep(std::int32_t index, const WeeklyChallengeState& state,
                                                     std::int32_t total)
{
    WeeklyChallengeStep step;
    step.Rank = index;
    // Steps are numbered from 1, rewards from 0.
    step.Reward = Rewards() ? Rewards()->GetReward(index - 1) : nullptr;
    step.TotalItems = GetThreshold(index);
    step.TotalRank = total;
    // Steps past the current one match neither branch and keep the default status and item count
    // of WeeklyChallengeStep.
    if (index < state.NextRank())
    {
        step.CurrentStatus = WeeklyChallengeStep::Status::Completed;
        step.CollectedItems = step.TotalItems;
    }
    else if (index == state.NextRank())
    {
        step.CurrentStatus = WeeklyChallengeStep::Status::InProgress;
        step.CollectedItems = state.Progress;
    }
    return step;
}

std::vector<WeeklyChallengeStep> WeeklyChallengeLedger::GetSteps()
{
    const WeeklyChallengeState state = GetCurrentState();
    const std::int32_t total = StepCount();
    std::vector<WeeklyChallengeStep> steps;
    steps.reserve(static_cast<std::size_t>(total));
    for (std::int32_t i = 1; i <= total; ++i)
    {
        steps.push_back(BuildStep(i, state, total));
    }
    return steps;
}

std::optional<WeeklyChallengeStep> WeeklyChallengeLedger::GetCurrentStep()
{
    const WeeklyChallengeState state = GetCurrentState();
    const std::int32_t total = StepCount();
    if (state.Rank >= total)
    {
        return std::nullopt;
    }
    return BuildStep(state.NextRank(), state, total);
}

std::int32_t WeeklyChallengeLedger::GetCurrentChallengeItemIndex()
{
    const WeeklyChallengeState state = GetCurrentState();
    // The stored start decides, not today's date, so the item type stays put until Sync opens a
    // new week.
    const std::int64_t start =
        state.HasNeverStarted() ? GetWeekStartDate(LocalCalendar::NowTicks()) : state.LastStartDate();
    return GetWeekIndex(start);
}

std::optional<ItemType> WeeklyChallengeLedger::GetCurrentChallengeItemType()
{
    const auto types = ItemTypes();
    if (!types)
    {
        return std::nullopt;
    }
    // Week indexes run up to 52 and wrap around a shorter list: index 7 with 5 types picks entry
    // 2.
    return types->GetItemType(GetCurrentChallengeItemIndex());
}

std::int32_t WeeklyChallengeLedger::GetSpawnableItemCount()
{
    return Engine::Random::Range(0, CT_MaxSpawnableItems + 1);
}

bool WeeklyChallengeLedger::CreditItems(std::int32_t _count, ItemType _itemType, bool _notify)
{
    const std::optional<ItemType> current = GetCurrentChallengeItemType();
    if (!current || *current != _itemType || HasCompleteAllSteps())
    {
        return false;
    }
    WeeklyChallengeState state = GetCurrentState();
    const std::int64_t sum = std::int64_t{state.Progress} + _count;
    // Items beyond the step's threshold are dropped, not carried over: on step 1, which needs 3, 2
    // held plus 4 credited gives 3. A negative count cannot take progress below 0. The rank stays;
    // LevelUp raises it.
    state.SetProgress(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, GetThreshold(state.NextRank()))));
    SaveState(state, _notify);
    return true;
}

bool WeeklyChallengeLedger::CanLevelUp()
{
    const std::optional<WeeklyChallengeStep> step = GetCurrentStep();
    return step && step->CanReachNextRank();
}

bool WeeklyChallengeLedger::LevelUp()
{
    if (!CanLevelUp())
    {
        return false;
    }
    WeeklyChallengeState state = GetCurrentState();
    // The reward is not handed out here; read it from GetCurrentStep before this call, since
    // afterwards that names the next step.
    state.IncreaseRank();
    SaveState(state, true);
    return true;
}

bool WeeklyChallengeLedger::IsComboActive()
{
    return GetCurrentState().IsComboActive();
}

std::chrono::seconds WeeklyChallengeLedger::GetComboRemainingTime()
{
    return GetCurrentState().ComboRemainingTime();
}

void WeeklyChallengeLedger::EnableSpecialItemCombo(std::chrono::seconds _duration)
{
    Timers::TimerManager* timers = Timers::TimerManager::Instance();
    std::chrono::seconds duration = _duration;
    if (timers)
    {
        std::optional<Timers::Timer> running;
        if (timers->TryGetTimer(CT_ComboTimerID, running) && running &&
            running->GetCurrentState() == Timers::Timer::State::Pending)
        {
            // Only a Pending timer extends the combo: 600 s left plus 900 s asked gives 1500 s.
            duration += running->GetRemainingSpan();
        }
    }
    else
    {
        // Without the timer service the stored combo is the running one.
        duration += GetComboRemainingTime();
    }
    WeeklyChallengeState state = GetCurrentState();
    state.ActivateCombo(duration);
    // Saved before the timer is replaced, so OnStateChanged listeners still see the old combo
    // timer.
    SaveState(state, true);
    if (timers)
    {
        timers->DiscardTimer(CT_ComboTimerID);
        timers->ScheduleTimer(CT_ComboTimerID, duration);
    }
}

bool WeeklyChallengeLedger::HasDisplayedIntroduction()
{
    return GetCurrentState().HasDisplayedIntroduction();
}

void WeeklyChallengeLedger::MarkIntroductionAsDisplayed()
{
    WeeklyChallengeState state = GetCurrentState();
    state.MarkIntroductionAsDisplayed();
    SaveState(state, true);
}

void WeeklyChallengeLedger::ResetLedger(bool _notify)
{
    // Later reads fall back to a default state. The challenge and combo timers are not touched
    // here.
    PrefStorage::Delete(PF_STATE);
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

WeeklyChallengeState WeeklyChallengeLedger::GetCurrentState()
{
    // Returns a copy; a change to it counts only after SaveState.
    return PrefStorage::GetObject(PF_STATE).value_or(WeeklyChallengeState{});
}

void WeeklyChallengeLedger::SaveState(const WeeklyChallengeState& _state, bool _notify)
{
    // Stored before the event, so listeners that call GetCurrentState read the new values.
    PrefStorage::SetObject(PF_STATE, _state);
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

} // namespace Norva::Features::Metagameplay
