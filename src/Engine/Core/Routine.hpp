#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// Cooperative routines: multi-frame work written as C++20 coroutines returning Engine::Routine.
//
//   Engine::Routine Blink(Node* node)
//   {
//       co_await Engine::Seconds(0.5f);      // scaled game time
//       node->SetActive(false);
//       co_await Engine::NextFrame();
//       co_await OtherRoutine();             // runs a nested routine to its end
//   }
//   component->StartRoutine(Blink(node));
//
// A routine runs synchronously up to its first wait when started. Waiting routines are resumed by
// the RoutineScheduler: once per frame after Update (next frame, seconds, conditions) and once after
// rendering (end of frame). A routine belongs to a RoutineRunner (every Component has one) and stops
// when its owner stops it, is disabled or destroyed.
namespace Engine
{

namespace Detail
{
struct RoutineTask;
}

enum class RoutineWait
{
    None,
    NextFrame,
    EndOfFrame,
    ScaledSeconds,
    RealSeconds,
    Until,
};

class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        Detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine runs it as a nested step and resumes the caller when it ends.
    struct NestedAwaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{m_handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle Release() { return std::exchange(m_handle, {}); }

    Handle m_handle;
};

// Records a wait on the routine's task; the scheduler resumes it when the wait is over.
struct RoutineWaitAwaiter
{
    RoutineWait Kind = RoutineWait::NextFrame;
    double Seconds = 0.0;
    std::function<bool()> Predicate;

    bool await_ready() const { return Kind == RoutineWait::Until && (!Predicate || Predicate()); }
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass.
inline RoutineWaitAwaiter NextFrame()
{
    return {RoutineWait::NextFrame, 0.0, {}};
}
// Resumes after this frame has been rendered.
inline RoutineWaitAwaiter EndOfFrame()
{
    return {RoutineWait::EndOfFrame, 0.0, {}};
}
// Waits `seconds` of scaled game time (never ends while the time scale is 0).
inline RoutineWaitAwaiter Seconds(float seconds)
{
    return {RoutineWait::ScaledSeconds, seconds, {}};
}
// Waits `seconds` of real time, whatever the time scale.
inline RoutineWaitAwaiter RealtimeSeconds(float seconds)
{
    return {RoutineWait::RealSeconds, seconds, {}};
}
// Goes on at once when `predicate` holds, else checks it once per frame.
inline RoutineWaitAwaiter Until(std::function<bool()> predicate)
{
    return {RoutineWait::Until, 0.0, std::move(predicate)};
}
inline RoutineWaitAwaiter While(std::function<bool()> predicate)
{
    return Until([p = std::move(predicate)]() { return !p(); });
}

// Refers to a started routine. Empty or finished handles are harmless to stop.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    // Waiting on a handle resumes once that routine has ended or been stopped.
    RoutineWaitAwaiter operator co_await() const
    {
        return Until([h = *this]() { return !h.IsRunning(); });
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineTask> task) : m_task(std::move(task)) {}
    std::weak_ptr<Detail::RoutineTask> m_task;
};

} // namespace Engine
