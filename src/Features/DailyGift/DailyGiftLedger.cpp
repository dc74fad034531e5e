/*
 * Tracks a streak of daily claims and finds the gift for each day. Relation compares the last
 * claim's local date with today, and from its answer GetClaimableDay derives the day that is due;
 * the statuses, the week cycle and the countdown build on that. TryClaim records a claim and hands
 * over its reward, while Sync clears a broken streak and restarts the timer. The reward scale is
 * loaded on first need and shared through Slot.
 */
#include "Features/DailyGift/DailyGiftLedger.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Metagameplay
{
using Keel::Storage::PrefStorage;

namespace
{
struct ScaleSlot
{
    std::shared_ptr<const FiniteProgressScale> scale;
    // Kept apart from the pointer so that a failed load, with a null scale, is remembered as done.
    bool loaded = false;
};

ScaleSlot& Slot()
{
    static ScaleSlot slot;
    return slot;
}

enum class DayRelation
{
    Never,  // no claim in the streak
    Same,   // today is the last claim's day
    Next,   // today is the day after it
    Before, // the clock is behind the last claim's day
    Later,  // two or more days after it: the streak is broken
};

DayRelation Relation(const DailyGiftState& state, std::int64_t now)
{
    if (state.ClaimedDays <= 0 || state.m_lastClaimedDateTicks == 0)
    {
        return DayRelation::Never;
    }
    // A claim stored under a clock far ahead does not hold the gift back until that day comes: the
    // streak counts as broken.
    if (LocalCalendar::IsTooFarAhead(state.LastClaimedDate(), now))
        return DayRelation::Later;
    // Whole dates count, not elapsed hours: a claim at 23:50 makes 00:10 the next day, while 00:10
    // and 23:50 of one date are the same.
    const std::int64_t today = LocalCalendar::DateOf(now);
    const std::int64_t claimDay = LocalCalendar::DateOf(state.LastClaimedDate());
    if (today == claimDay)
        return DayRelation::Same;
    if (today == LocalCalendar::AddDays(claimDay, 1))
        return DayRelation::Next;
    // Reached only when the claim day is not too far ahead, as after a small step back of the
    // clock; the streak survives but nothing is due.
    if (today < claimDay)
        return DayRelation::Before;
    return DayRelation::Later;
}

// The local midnight from which the next gift can be claimed.
std::int64_t NextGiftMoment(const DailyGiftState& state, std::int64_t now)
{
    std::int64_t day = LocalCalendar::DateOf(now);
    if (state.m_lastClaimedDateTicks != 0)
    {
        // With the clock one day behind the claim day, the next gift comes at the midnight after
        // the claim day, not the midnight that begins it.
        day = std::max(day, LocalCalendar::DateOf(state.LastClaimedDate()));
    }
    return LocalCalendar::AddDays(day, 1);
}
} // namespace

std::shared_ptr<const FiniteProgressScale> DailyGiftLedger::Scale()
{
    ScaleSlot& slot = Slot();
    if (!slot.loaded)
    {
        // Set before the attempt, so a failure is logged once and not retried on each call.
        slot.loaded = true;
        std::shared_ptr<FiniteProgressScale> loaded;
        std::string error;
        if (FiniteProgressScale::TryLoad(CT_ProgressScaleResource, loaded, &error))
        {
            slot.scale = std::move(loaded);
        }
        else
        {
            Engine::Log::Error("[Norva] DailyGift has no available progress scale.");
            Engine::Log::Error(Engine::LogTag::Norva, error);
        }
    }
    return slot.scale;
}

void DailyGiftLedger::SetScale(std::shared_ptr<const FiniteProgressScale> scale)
{
    ScaleSlot& slot = Slot();
    // Tested before the move below empties the argument. Passing null clears the flag, so the next
    // Scale call loads the resource again.
    slot.loaded = scale != nullptr;
    slot.scale = std::move(scale);
}

std::optional<std::int32_t> DailyGiftLedger::GetClaimableDay()
{
    const DailyGiftState state = GetCurrentState();
    switch (Relation(state, LocalCalendar::NowTicks()))
    {
    case DayRelation::Same:
    case DayRelation::Before:
        return std::nullopt;
    case DayRelation::Next:
        return state.ClaimedDays + 1;
    case DayRelation::Never:
    case DayRelation::Later:
        break;
    }
    // A new streak and a broken one both begin at day 1, whatever count is still stored.
    return 1;
}

DailyGiftLedger::ClaimStatus DailyGiftLedger::GetClaimStatus(std::int32_t day)
{
    if (const std::optional<std::int32_t> claimable = GetClaimableDay())
    {
        if (day == *claimable)
            return ClaimStatus::Claimable;
        // With day 4 due, day 3 is claimed and day 5 locked. After a broken streak day 1 is due,
        // so the later days show as locked even before the stored count is reset.
        return day < *claimable ? ClaimStatus::Claimed : ClaimStatus::Locked;
    }
    return GetCurrentState().ClaimedDays >= day ? ClaimStatus::Claimed : ClaimStatus::Locked;
}

std::int32_t DailyGiftLedger::GetWeekCycle()
{
    const std::optional<std::int32_t> claimable = GetClaimableDay();
    // Counts the days finished before the one due, so the last day of a week still belongs to that
    // week. When nothing is due the claimed count is used, so claiming that last day moves the
    // cycle on at once.
    const std::int32_t day = claimable ? *claimable - 1 : GetCurrentState().ClaimedDays;
    return std::max(0, day) / CT_DaysPerWeek;
}

std::int32_t DailyGiftLedger::GetWeekCycleBasedDay(std::int32_t day)
{
    return day + CT_DaysPerWeek * GetWeekCycle();
}

std::shared_ptr<Economy::Reward> DailyGiftLedger::GetReward(std::int32_t day)
{
    const std::shared_ptr<const FiniteProgressScale> scale = Scale();
    if (!scale || day < 1)
    {
        return nullptr;
    }
    // Steps are numbered from 1, so a remainder of 0 means the last day of the week; with seven
    // days, day 14 takes step 7 and day 15 step 1.
    const std::int32_t weekDay = day % CT_DaysPerWeek == 0 ? CT_DaysPerWeek : day % CT_DaysPerWeek;
    std::optional<ProgressScaleStep> step;
    if (!scale->TryGetStep(weekDay, step))
    {
        return nullptr;
    }
    return step->Reward;
}

bool DailyGiftLedger::TryClaim(std::int32_t day, std::shared_ptr<Economy::Reward>& reward)
{
    reward.reset();
    if (GetClaimStatus(day) != ClaimStatus::Claimable)
    {
        return false;
    }
    std::shared_ptr<Economy::Reward> found = GetReward(day);
    // Checked before the state is touched, so a missing scale or reward does not use up the day.
    if (!found)
    {
        return false;
    }
    DailyGiftState state = GetCurrentState();
    // A broken streak may not have been reset by a Sync yet: the claim of day 1 starts it over.
    if (day == 1)
    {
        state.Reset();
    }
    state.Claim(LocalCalendar::NowTicks());
    // Listeners run here while the caller's reward is still null; it is filled only afterwards.
    SaveState(state, true);
    reward = std::move(found);
    return true;
}

std::optional<std::chrono::seconds> DailyGiftLedger::GetRemainingTimeUntilNextGift()
{
    if (Claimable())
    {
        return std::nullopt;
    }
    const std::int64_t now = LocalCalendar::NowTicks();
    return std::chrono::seconds(LocalCalendar::SecondsBetween(now, NextGiftMoment(GetCurrentState(), now)));
}

float DailyGiftLedger::ProgressUntilNextGift()
{
    const std::optional<std::chrono::seconds> remaining = GetRemainingTimeUntilNextGift();
    if (!remaining)
    {
        return 1.0f;
    }
    // Six hours left give 0.25 and so a progress of 0.75. With the clock behind the claim day more
    // than 24 hours can remain, and the clamp then holds the result at 0.
    const double ratio = static_cast<double>(remaining->count()) / (24.0 * 3600.0);
    if (ratio < 0.0)
    {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(1.0 - ratio, 0.0, 1.0));
}

void DailyGiftLedger::Sync()
{
    DailyGiftState state = GetCurrentState();
    const std::int64_t now = LocalCalendar::NowTicks();
    // Relation reports Never for a claim date without claimed days, so that leftover needs its own
    // test to be cleared.
    if (Relation(state, now) == DayRelation::Later ||
        (state.ClaimedDays <= 0 && state.m_lastClaimedDateTicks != 0))
    {
        // Only a claim too far ahead is logged; an ordinary missed day resets the streak silently.
        // The message needs the old date, so it comes before Reset.
        if (state.ClaimedDays > 0 && LocalCalendar::IsTooFarAhead(state.LastClaimedDate(), now))
        {
            Engine::Log::Warning(
                Engine::LogTag::Norva,
                Engine::Format(
                    "DailyGift: the last claim lies {0} days ahead of the clock; the streak starts over.",
                    (state.LastClaimedDate() - now) / LocalCalendar::TicksPerDay));
        }
        state.Reset();
        SaveState(state, true);
    }
    Timers::TimerManager* timers = Timers::TimerManager::Instance();
    if (!timers)
    {
        return;
    }
    // Discarded even if no new one follows, so no old timer stays pending once a gift is due.
    timers->DiscardTimer(CT_NextGiftTimerID);
    if (const std::optional<std::chrono::seconds> remaining = GetRemainingTimeUntilNextGift())
    {
        timers->ScheduleTimer(CT_NextGiftTimerID, *remaining);
    }
}

void DailyGiftLedger::ResetLedger()
{
    // Listeners are not told; the next read returns an empty record.
    PrefStorage::Delete(PF_STATE);
}

DailyGiftState DailyGiftLedger::GetCurrentState()
{
    return PrefStorage::GetObject(PF_STATE).value_or(DailyGiftState{});
}

void DailyGiftLedger::SaveState(const DailyGiftState& _state, bool _notify)
{
    PrefStorage::SetObject(PF_STATE, _state);
    if (_notify)
    {
        OnStateChanged.Invoke();
    }
}

} // namespace Norva::Features::Metagameplay
