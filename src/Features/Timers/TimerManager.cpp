/*
 * Keeps a list of wall-clock timers and reports about once a second which are running and which
 * have ended. Update counts down to the next pass, and RunPass reads each timer's state from the
 * clock, raising OnTimerTicked, or removing the timer and raising OnTimerEnded. Losing focus or
 * quitting stops the passes and saves the list; Start and regaining focus reload it and start them
 * again, so timers that ended meanwhile are reported at the next pass. Listeners may schedule or
 * discard timers from inside these events.
 */
#include "Features/Timers/TimerManager.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>

namespace Norva::Features::Timers
{
namespace
{
TimerManager* g_instance = nullptr;
}

TimerManager::TimerManager()
{
    // The first manager keeps the slot; one created while it is alive works but is not reachable
    // through Instance.
    if (!g_instance)
    {
        g_instance = this;
    }
}

TimerManager::~TimerManager()
{
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

void TimerManager::WatchTimers(std::vector<std::string> ids, std::function<void()> onChange,
                               std::vector<Engine::EventToken>& tokens)
{
    auto watched = [ids = std::move(ids)](const Timer& timer)
    { return std::find(ids.begin(), ids.end(), timer.ID) != ids.end(); };
    // A pass calls onChange once for each watched timer that is running, so two running ones mean
    // two calls.
    tokens.push_back(OnTimerTicked.Subscribe(
        [watched, onChange](const Timer& timer, std::chrono::seconds)
        {
            if (watched(timer))
                onChange();
        }));
    tokens.push_back(OnTimerEnded.Subscribe(
        [watched, onChange](const Timer& timer)
        {
            if (watched(timer))
                onChange();
        }));
}

TimerManager* TimerManager::Instance()
{
    return g_instance;
}

void TimerManager::Start()
{
    RestoreTimers();
    StartScheduleLoopIfNeeded();
}

void TimerManager::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus)
    {
        RestoreTimers();
        StartScheduleLoopIfNeeded();
    }
    else
    {
        StopScheduleLoop();
        SaveTimers();
    }
}

void TimerManager::OnApplicationPause(bool paused)
{
    OnApplicationFocus(!paused);
}

void TimerManager::OnApplicationQuit()
{
    StopScheduleLoop();
    SaveTimers();
}

void TimerManager::Tick()
{
    if (m_scheduleLoopRunning)
    {
        RunPass();
    }
}

void TimerManager::Update(double realDeltaSeconds)
{
    if (!m_scheduleLoopRunning)
    {
        return;
    }
    m_untilNextPass -= std::max(0.0, realDeltaSeconds);
    // A long frame runs one pass, not a burst: the states are read from the wall clock anyway.
    if (m_untilNextPass <= 0.0)
    {
        RunPass();
        // Carries the overshoot over to hold the one-second rhythm: 0.02 s left and a 0.05 s frame
        // give -0.03, so the next pass is due in 0.97 s. After a 3.5 s frame with 0.5 s left, -3
        // becomes 0 here and 1 below.
        m_untilNextPass = std::max(m_untilNextPass + 1.0, 0.0);
        if (m_untilNextPass <= 0.0)
        {
            m_untilNextPass = 1.0;
        }
    }
}

void TimerManager::RunPass()
{
    // A copy, because listeners may change m_timers while it is walked. A timer added during the
    // pass waits for the next one.
    const std::vector<Timer> snapshot = m_timers;
    for (const Timer& timer : snapshot)
    {
        switch (timer.GetCurrentState())
        {
        case Timer::State::Pending:
            OnTimerTicked.Invoke(timer, timer.GetRemainingSpan());
            break;
        case Timer::State::Outdated:
        {
            // A listener may already have replaced it under the same id; end only the one we saw.
            auto it = Find(timer.ID);
            if (it != m_timers.end() && *it == timer)
            {
                // Removed before the event, so a listener can schedule the same id again; with the
                // old timer still listed, ScheduleTimer would return false.
                m_timers.erase(it);
                OnTimerEnded.Invoke(timer);
            }
            break;
        }
        case Timer::State::Scheduled:
            break;
        }
    }
}

bool TimerManager::ScheduleTimer(std::string_view _id, std::chrono::seconds _duration)
{
    const bool taken = Find(_id) != m_timers.end();
    if (!taken)
    {
        m_timers.emplace_back(std::string(_id), _duration, Engine::Clock::NowUnix());
    }
    StartScheduleLoopIfNeeded();
    if (taken)
    {
        return false;
    }
    const Timer scheduled = *Find(_id);
    OnTimerScheduled.Invoke(scheduled);
    return true;
}

void TimerManager::DiscardTimer(std::string_view _id)
{
    auto it = Find(_id);
    if (it != m_timers.end())
    {
        m_timers.erase(it);
    }
}

bool TimerManager::TryGetTimer(std::string_view _id, std::optional<Timer>& _timer) const
{
    auto it = Find(_id);
    if (it == m_timers.end())
    {
        _timer.reset();
        return false;
    }
    _timer = *it;
    return true;
}

bool TimerManager::TryGetRemainingSpan(std::string_view _id, std::chrono::seconds& _span) const
{
    auto it = Find(_id);
    if (it == m_timers.end())
    {
        _span = std::chrono::seconds(0);
        return false;
    }
    _span = it->GetRemainingSpan();
    return true;
}

std::chrono::seconds TimerManager::ExtendOrScheduleTimer(std::string_view _id, std::chrono::seconds _duration)
{
    auto it = Find(_id);
    if (it != m_timers.end() && it->GetCurrentState() == Timer::State::Pending)
    {
        // Extending 10 remaining minutes by 30 stores a new 40-minute timer that starts now, and
        // returns 40 minutes. A timer that is not running adds nothing.
        _duration += it->GetRemainingSpan();
    }
    // ScheduleTimer refuses an id in use, so the old timer must go first; it goes without
    // OnTimerEnded.
    DiscardTimer(_id);
    ScheduleTimer(_id, _duration);
    return _duration;
}

void TimerManager::SaveTimers() const
{
    Keel::Storage::PrefStorage::SetObject(PF_TIMERS_SAVE, TimerCollection{m_timers});
}

void TimerManager::RestoreTimers()
{
    const std::optional<TimerCollection> stored = Keel::Storage::PrefStorage::GetObject(PF_TIMERS_SAVE);
    if (!stored)
    {
        return;
    }
    // The stored list replaces the one in memory and is not merged with it; with nothing stored,
    // the list in memory is kept.
    m_timers.clear();
    const std::int64_t now = Engine::Clock::NowUnix();
    // 31 days, or 2,678,400 seconds. A start 5 days ahead is kept, one 40 days ahead is moved to
    // now.
    constexpr std::int64_t kMaxLeadSeconds =
        Metagameplay::LocalCalendar::CT_MAX_LEAD_TICKS / Metagameplay::LocalCalendar::TicksPerSecond;
    for (Timer timer : stored->Timers)
    {
        // Timers start when they are scheduled; one that starts far ahead was saved under a wrong
        // clock and would hold lives or a mode back until then. It runs its full span from now.
        if (timer.StartTimestamp > now + kMaxLeadSeconds)
        {
            Engine::Log::Warning(
                Engine::LogTag::Norva,
                Engine::Format("Timer '{0}' starts {1} days ahead of the clock; restarted from now.",
                               timer.ID, (timer.StartTimestamp - now) / 86400));
            timer.StartTimestamp = now;
        }
        // The map is keyed by id: a later duplicate replaces the earlier one.
        auto it = Find(timer.ID);
        if (it != m_timers.end())
        {
            *it = timer;
        }
        else
        {
            m_timers.push_back(timer);
        }
    }
}

void TimerManager::StartScheduleLoopIfNeeded()
{
    if (!m_scheduleLoopRunning)
    {
        m_scheduleLoopRunning = true;
        // Zero makes the next Update run a pass at once. A loop already running keeps its
        // countdown, so scheduling a timer does not bring the pass forward.
        m_untilNextPass = 0.0;
    }
}

void TimerManager::StopScheduleLoop()
{
    m_scheduleLoopRunning = false;
}

std::vector<Timer>::iterator TimerManager::Find(std::string_view id)
{
    return std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.ID == id; });
}

std::vector<Timer>::const_iterator TimerManager::Find(std::string_view id) const
{
    return std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.ID == id; });
}

} // namespace Norva::Features::Timers
