#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Timers/Timer.hpp"
#include "Features/Timers/TimerCollection.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Features::Timers
{

// The named wall-clock timers of the metagame (lives, infinite modes, gifts, challenges). One per
// scene; Instance() answers it while it exists (nullptr otherwise).
//
//   TimerManager timers;   // becomes TimerManager::Instance()
//   timers.Start();        // restores the saved timers and starts the check loop
//   timers.ScheduleTimer("timers.daily.gift", std::chrono::hours(3));
//   auto token = timers.OnTimerEnded.Subscribe([](const Timer& t) { ... });
//   // the app loop: timers.Update(realDeltaSeconds) (a pass per real second), or timers.Tick() for one pass
//   timers.OnApplicationPause(true);  // stop + save;  OnApplicationPause(false): restore + start
//
// Timers are saved only at the lifecycle moments (pause, focus loss, quit), not when scheduled.
class TimerManager
{
public:
    static inline const Keel::Storage::PrefStorageKey<TimerCollection> PF_TIMERS_SAVE{"norva.timers.save"};

    TimerManager();
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    static TimerManager* Instance();

    // Lifecycle of the scene object.
    void Start();
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    // One check pass, when the loop runs. The app loop calls it once per second of real time.
    void Tick();
    // Feeds real (unscaled, unpaused) time; runs a pass at once after the loop starts, then one per second.
    void Update(double realDeltaSeconds);

    // False and no change when the id is taken; otherwise raises OnTimerScheduled. Starts the loop
    // in both cases.
    bool ScheduleTimer(std::string_view _id, std::chrono::seconds _duration);
    void DiscardTimer(std::string_view _id);
    [[nodiscard]] bool TryGetTimer(std::string_view _id, std::optional<Timer>& _timer) const;
    [[nodiscard]] bool TryGetRemainingSpan(std::string_view _id, std::chrono::seconds& _span) const;
    // Extend-or-start: a Pending timer with this id adds its remaining span to `_duration`; the timer
    // is then discarded and scheduled again. Answers the duration scheduled.
    std::chrono::seconds ExtendOrScheduleTimer(std::string_view _id, std::chrono::seconds _duration);

    void SaveTimers() const;
    void RestoreTimers();
    void StartScheduleLoopIfNeeded();
    void StopScheduleLoop();
    bool IsScheduleLoopRunning() const { return m_scheduleLoopRunning; }

    // In insertion order.
    std::vector<Timer> GetTimers() const { return m_timers; }

    Engine::Event<const Timer&> OnTimerScheduled;
    Engine::Event<const Timer&, std::chrono::seconds> OnTimerTicked;
    Engine::Event<const Timer&> OnTimerEnded;

    // Calls `onChange` every second a timer of one of `ids` ticks and when it ends, for as long as
    // the tokens it adds to `tokens` live (the screens that show a countdown).
    void WatchTimers(std::vector<std::string> ids, std::function<void()> onChange,
                     std::vector<Engine::EventToken>& tokens);

private:
    void RunPass();
    std::vector<Timer>::iterator Find(std::string_view id);
    std::vector<Timer>::const_iterator Find(std::string_view id) const;

    std::vector<Timer> m_timers; // small; insertion order is the iteration order
    bool m_scheduleLoopRunning = false;
    double m_untilNextPass = 0.0;
};

} // namespace Norva::Features::Timers
