/*
 * Runs coroutines as tasks that are resumed across frames. Starting a routine moves its frame into
 * a shared task and runs it up to its first wait, whose awaiter stores the wait and the innermost
 * coroutine on that task. The two frame passes test stored waits and resume that coroutine
 * directly, however deeply it is nested. Finishing a task frees its root frame at once, while its
 * list entry stays until the list is compacted.
 */
#include "Engine/Core/Routine.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace Engine
{

Routine& Routine::operator=(Routine&& other) noexcept
{
    // A self-move must leave the frame alone: destroying it here would leave the handle dangling.
    if (this != &other)
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    // The handle is empty once Start has released it to a task, so a started root is not destroyed
    // twice. A nested routine is still owned here, and its frame goes with the awaited Routine
    // object.
    if (m_handle)
        m_handle.destroy();
}

// Runs when a routine's body has ended. A nested routine hands control straight to its parent; a
// root marks the task done and returns a no-op coroutine, which gives control back to Resume. The
// frame stays suspended, so its stored exception can still be read.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    promise_type& promise = finished.promise();
    if (promise.continuation)
    {
        if (promise.task != nullptr)
            promise.task->Current = promise.continuation;
        return promise.continuation;
    }
    if (promise.task != nullptr)
        promise.task->Done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept
{
    promise_type& childPromise = child.promise();
    // The child shares its parent's task, so a wait at any depth is recorded on the one task the
    // scheduler knows.
    childPromise.task = parent.promise().task;
    childPromise.continuation = parent;
    if (childPromise.task != nullptr)
        childPromise.task->Current = child;
    // Symmetric transfer: the child starts without growing the stack.
    return child;
}

void Routine::NestedAwaiter::await_resume() const
{
    // The exception stored in the child continues in the parent at its co_await, where it can be
    // caught; uncaught, it climbs level by level to the root, and Finish logs it.
    if (child && child.promise().exception)
        std::rethrow_exception(child.promise().exception);
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle waiting)
{
    Detail::RoutineTask* task = waiting.promise().task;
    // The task is null when the coroutine was resumed without passing through Start. The throw
    // surfaces inside that coroutine, at its co_await.
    if (task == nullptr)
        throw std::logic_error("A routine must be started with StartRoutine before it can wait");
    RoutineScheduler::Main().RecordWait(*task, Kind, Seconds, std::move(Predicate), waiting);
}

bool RoutineHandle::IsRunning() const
{
    const auto task = m_task.lock();
    return task && !task->Done && !task->StopRequested;
}

void RoutineHandle::Stop()
{
    if (auto task = m_task.lock())
        RoutineScheduler::Main().Stop(task);
    // Dropping the reference makes IsRunning false for this handle even if the task is still
    // running towards its next wait.
    m_task.reset();
}

// ----------------------------------------------------------------------------------------------

RoutineScheduler& RoutineScheduler::Main()
{
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineRunner* owner)
{
    if (!routine.IsValid())
        return {};
    auto task = std::make_shared<Detail::RoutineTask>();
    task->Root = routine.Release();
    // The promise holds a raw pointer, so the task must outlive the frame; Finish destroys the
    // frame while the task still exists.
    task->Root.promise().task = task.get();
    task->Current = task->Root;
    task->Owner = owner;
    task->Frame = Time::FrameCount();
    task->Pass = m_pass;
    m_tasks.push_back(task);
    if (owner != nullptr)
    {
        // Entries of ended routines are pruned on each start, so a long-lived owner's list does
        // not keep growing.
        std::erase_if(owner->m_tasks,
                      [](const std::weak_ptr<Detail::RoutineTask>& w)
                      {
                          const auto t = w.lock();
                          return !t || t->Done;
                      });
        owner->m_tasks.push_back(task);
    }
    RoutineHandle handle{task};
    // This runs user code at once, so the task is already listed with its owner and can be stopped
    // from inside. A routine without waits is finished before the handle is returned.
    Resume(*task);
    return handle;
}

void RoutineScheduler::RecordWait(Detail::RoutineTask& task, RoutineWait kind, double seconds,
                                  std::function<bool()> predicate, std::coroutine_handle<> waiting)
{
    task.Wait = kind;
    task.Current = waiting;
    task.Frame = Time::FrameCount();
    task.Pass = m_pass;
    task.Predicate = std::move(predicate);
    // Seconds become an absolute time on the matching clock: 0.5 s requested at game time 2.0
    // gives a deadline of 2.5.
    if (kind == RoutineWait::ScaledSeconds)
        task.Deadline = Time::GameTime() + seconds;
    else if (kind == RoutineWait::RealSeconds)
        task.Deadline = Time::UnscaledTime() + seconds;
}

bool RoutineScheduler::Resume(Detail::RoutineTask& task)
{
    // The Running check blocks re-entry, since resuming a coroutine that is not suspended is
    // undefined behaviour.
    if (task.Done || task.Running || !task.Current)
        return false;
    task.Running = true;
    // Cleared before resuming, because the next wait is recorded from within resume().
    task.Wait = RoutineWait::None;
    task.Current.resume();
    task.Running = false;
    if (task.Done || task.StopRequested)
        Finish(task);
    return true;
}

void RoutineScheduler::Finish(Detail::RoutineTask& task)
{
    if (task.Root)
    {
        // Only a root that ran to its end can hold an escaped exception; one stopped midway logs
        // nothing.
        if (task.Root.done() && task.Root.promise().exception)
        {
            try
            {
                std::rethrow_exception(task.Root.promise().exception);
            }
            catch (const std::exception& e)
            {
                Log::Error(std::string("Routine ended by an exception: ") + e.what());
            }
            catch (...)
            {
                Log::Error("Routine ended by an unknown exception");
            }
        }
        // Destroying the root frame destroys every nested routine it was waiting on.
        auto root = std::exchange(task.Root, {});
        task.Current = {};
        task.Done = true;
        task.Predicate = nullptr;
        root.destroy();
    }
    task.Done = true;
    task.Owner = nullptr;
    m_needsCompact = true;
}

void RoutineScheduler::Stop(const std::shared_ptr<Detail::RoutineTask>& task)
{
    if (!task || task->Done)
        return;
    if (task->Running)
    {
        // It is running right now (it stopped itself or its owner): finish at its next wait.
        task->StopRequested = true;
        return;
    }
    Finish(*task);
}

void RoutineScheduler::UpdatePass()
{
    ++m_pass;
    const std::int64_t frame = Time::FrameCount();
    constexpr double kEpsilon = 1e-5;
    // Indexing with a fresh size() tolerates routines appended during the pass, where iterators
    // could be invalidated. The shared_ptr copy keeps the task alive while it runs.
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
    {
        std::shared_ptr<Detail::RoutineTask> task = m_tasks[i];
        // A wait begun in frame 10 is first tested in frame 11, so even a wait of zero seconds
        // lasts one frame.
        if (task->Done || task->Running || frame <= task->Frame)
            continue;
        bool ready = false;
        switch (task->Wait)
        {
        case RoutineWait::NextFrame:
            ready = true;
            break;
        case RoutineWait::ScaledSeconds:
            // The tolerance absorbs rounding in summed frame times: 2.499995 already meets a
            // deadline of 2.5.
            ready = Time::GameTime() + kEpsilon >= task->Deadline;
            break;
        case RoutineWait::RealSeconds:
            ready = Time::UnscaledTime() + kEpsilon >= task->Deadline;
            break;
        case RoutineWait::Until:
            ready = !task->Predicate || task->Predicate();
            break;
        case RoutineWait::EndOfFrame:
        case RoutineWait::None:
            break;
        }
        if (ready)
            Resume(*task);
    }
    Compact();
}

void RoutineScheduler::EndOfFramePass()
{
    ++m_pass;
    const std::uint64_t pass = m_pass;
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
    {
        std::shared_ptr<Detail::RoutineTask> task = m_tasks[i];
        // With UpdatePass as pass 2, a wait recorded there has Pass 2 and resumes in pass 3. If it
        // then waits for the end of the frame again, it records 3 and is held until the next
        // frame.
        if (!task->Done && !task->Running && task->Wait == RoutineWait::EndOfFrame && task->Pass < pass)
            Resume(*task);
    }
    Compact();
}

void RoutineScheduler::Compact()
{
    if (!m_needsCompact)
        return;
    m_needsCompact = false;
    std::erase_if(m_tasks, [](const std::shared_ptr<Detail::RoutineTask>& t) { return t->Done; });
}

void RoutineScheduler::StopAll()
{
    // Iterates over a copy, since stopping a task runs destructors that may change the list.
    const auto tasks = m_tasks;
    for (const auto& task : tasks)
        Stop(task);
    Compact();
}

std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(
        m_tasks.begin(), m_tasks.end(), [](const auto& t) { return !t->Done && !t->StopRequested; }));
}

// ----------------------------------------------------------------------------------------------

RoutineRunner::~RoutineRunner()
{
    StopAll();
}

RoutineHandle RoutineRunner::Start(Routine routine)
{
    return RoutineScheduler::Main().Start(std::move(routine), this);
}

void RoutineRunner::StopAll()
{
    // The list is detached first, so destructors triggered by Stop cannot alter it during the
    // loop.
    auto tasks = std::move(m_tasks);
    m_tasks.clear();
    for (const auto& weak : tasks)
    {
        if (auto task = weak.lock())
        {
            task->Owner = nullptr;
            RoutineScheduler::Main().Stop(task);
        }
    }
}

std::size_t RoutineRunner::RunningCount() const
{
    std::size_t n = 0;
    for (const auto& weak : m_tasks)
    {
        const auto task = weak.lock();
        n += (task && !task->Done && !task->StopRequested) ? 1 : 0;
    }
    return n;
}

} // namespace Engine
