#pragma once

#include "Engine/Core/Routine.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine
{

class RoutineRunner;

namespace Detail
{
struct RoutineTask
{
    Routine::Handle Root;
    std::coroutine_handle<> Current;
    RoutineRunner* Owner = nullptr;
    RoutineWait Wait = RoutineWait::None;
    double Deadline = 0.0;
    std::function<bool()> Predicate;
    std::int64_t Frame = 0; // frame in which the wait began
    std::uint64_t Pass = 0; // scheduler pass in which the wait began
    bool Running = false;
    bool Done = false;
    bool StopRequested = false;
};
} // namespace Detail

// Resumes waiting routines. The App runs UpdatePass after the scene's Update and EndOfFramePass
// after rendering; routines resume in the order they were started.
class RoutineScheduler
{
public:
    static RoutineScheduler& Main();

    // Runs `routine` up to its first wait. `owner` (may be null) stops it together with its others.
    RoutineHandle Start(Routine routine, RoutineRunner* owner = nullptr);

    void UpdatePass();
    void EndOfFramePass();

    // Stops every routine (tests, shutdown).
    void StopAll();
    std::size_t RunningCount() const;

    // Internal: called by the awaiters and runners.
    void Stop(const std::shared_ptr<Detail::RoutineTask>& task);
    void RecordWait(Detail::RoutineTask& task, RoutineWait kind, double seconds,
                    std::function<bool()> predicate, std::coroutine_handle<> waiting);

private:
    bool Resume(Detail::RoutineTask& task);
    void Finish(Detail::RoutineTask& task);
    void Compact();

    std::vector<std::shared_ptr<Detail::RoutineTask>> m_tasks;
    std::uint64_t m_pass = 1;
    bool m_needsCompact = false;
};

// Owns a set of routines; stopping the runner (or destroying it) stops them all.
class RoutineRunner
{
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineHandle Start(Routine routine);
    void StopAll();
    std::size_t RunningCount() const;

private:
    friend class RoutineScheduler;
    std::vector<std::weak_ptr<Detail::RoutineTask>> m_tasks;
};

} // namespace Engine
