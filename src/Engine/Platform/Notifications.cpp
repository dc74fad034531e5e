/*
 * Runs libnotify calls on one worker thread fed by a queue of closures. Start launches the worker
 * and queues the connection; Show and Close queue their work, and Stop queues a final cleanup
 * before joining. Results travel back through one mutex-guarded State, which the getters read
 * without waiting for the service. Since tasks run one at a time in the order posted, a Show is
 * finished before a Close posted after it begins.
 */
#include "Engine/Platform/Notifications.hpp"

#include "Engine/Core/Log.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <libnotify/notify.h>
#include <map>
#include <mutex>
#include <thread>

namespace Engine::Platform
{
namespace
{
constexpr std::string_view CT_TAG = "[FCM]";

// Mutex guards the queue, the flags and the answers callers read. Work wakes the worker, Idle
// wakes WaitIdle.
struct State
{
    std::mutex Mutex;
    std::condition_variable Work;
    std::condition_variable Idle;
    std::deque<std::function<void()>> Tasks;
    bool Busy = false;
    bool Stopping = false;
    std::thread Worker;
    Notifications::Availability Availability = Notifications::Availability::Unknown;
    std::string Reason;
    std::string Server;
    // Worker thread only.
    std::map<std::string, NotifyNotification*> Shown;
    // Copy of the map's size kept under Mutex, so callers can read a count without touching the
    // worker's map.
    std::size_t ShownCount = 0;
};

State& S()
{
    static State state;
    return state;
}

// Drops the task when no worker runs or Stop has set Stopping, so Show and Close do nothing before
// Start.
void Post(std::function<void()> task)
{
    State& s = S();
    {
        std::lock_guard lock(s.Mutex);
        if (!s.Worker.joinable() || s.Stopping)
            return;
        s.Tasks.push_back(std::move(task));
    }
    s.Work.notify_one();
}

void WorkerLoop()
{
    State& s = S();
    for (;;)
    {
        std::function<void()> task;
        {
            std::unique_lock lock(s.Mutex);
            s.Work.wait(lock, [&] { return s.Stopping || !s.Tasks.empty(); });
            // Stopping alone does not end the loop: it returns only once the queue is empty, so
            // the cleanup task Stop posted still runs.
            if (s.Tasks.empty())
                return;
            task = std::move(s.Tasks.front());
            s.Tasks.pop_front();
            // Set under the same lock as the pop, so WaitIdle cannot see an empty queue and an
            // idle worker while this task has yet to run.
            s.Busy = true;
        }
        // Runs unlocked: tasks lock Mutex themselves, and callers must be able to post while the
        // service is slow to answer.
        task();
        {
            std::lock_guard lock(s.Mutex);
            s.Busy = false;
        }
        s.Idle.notify_all();
    }
}

// Asks the service before taking the lock, so getters are not held up meanwhile. An empty `reason`
// means both steps succeeded.
void Connect(const std::string& appName)
{
    State& s = S();
    std::string reason;
    char* name = nullptr;
    char* vendor = nullptr;
    if (!notify_init(appName.c_str()))
        reason = "the notification library could not start";
    else if (!notify_get_server_info(&name, &vendor, nullptr, nullptr))
        reason = "no notification service answers on the session bus";
    std::lock_guard lock(s.Mutex);
    if (reason.empty())
    {
        s.Availability = Notifications::Availability::Available;
        s.Server = std::string(name != nullptr ? name : "?") + " / " + (vendor != nullptr ? vendor : "?");
    }
    else
    {
        s.Availability = Notifications::Availability::Unavailable;
        s.Reason = reason;
    }
    // The caller owns the strings from notify_get_server_info; g_free accepts null, as when
    // notify_init failed and they were never filled.
    g_free(name);
    g_free(vendor);
}

bool Available()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    return s.Availability == Notifications::Availability::Available;
}
} // namespace

void Notifications::Start(const std::string& appName)
{
    State& s = S();
    {
        std::lock_guard lock(s.Mutex);
        if (s.Worker.joinable())
            return;
        s.Stopping = false;
        s.Availability = Availability::Unknown;
        s.Reason.clear();
        s.Worker = std::thread(&WorkerLoop);
    }
    // Must come after the block above has released Mutex, because Post locks it again. A Show
    // posted after this task finds the availability settled.
    Post(
        [appName]
        {
            Connect(appName);
            State& st = S();
            std::lock_guard lock(st.Mutex);
            // Expected on a machine without a desktop: said once, never as a problem.
            if (st.Availability == Availability::Unavailable)
                Engine::Log::Info(CT_TAG, "desktop notifications are off: " + st.Reason);
            else
                Engine::Log::Debug(CT_TAG, "desktop notifications through " + st.Server);
        });
}

void Notifications::Stop()
{
    State& s = S();
    // Posted before Stopping is set, since Post refuses tasks from then on.
    Post(
        []
        {
            State& st = S();
            for (auto& [id, notification] : st.Shown)
            {
                notify_notification_close(notification, nullptr);
                g_object_unref(notification);
            }
            st.Shown.clear();
            // False when notify_init failed or never ran, in which case there is nothing to shut
            // down.
            if (notify_is_initted())
                notify_uninit();
        });
    {
        std::lock_guard lock(s.Mutex);
        if (!s.Worker.joinable())
            return;
        s.Stopping = true;
    }
    s.Work.notify_one();
    // Joined without holding Mutex, which the worker needs to drain the queue. Afterwards Worker
    // is no longer joinable, so Start can launch a new one.
    s.Worker.join();
    std::lock_guard lock(s.Mutex);
    s.Tasks.clear();
    s.Availability = Availability::Unknown;
    s.ShownCount = 0;
}

Notifications::Availability Notifications::GetAvailability()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    return s.Availability;
}

std::string Notifications::UnavailableReason()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    return s.Reason;
}

std::string Notifications::ServerName()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    return s.Server;
}

void Notifications::Show(const std::string& id, const std::string& title, const std::string& body)
{
    Post(
        [id, title, body]
        {
            if (!Available())
                return;
            State& s = S();
            NotifyNotification* notification = nullptr;
            if (auto it = s.Shown.find(id); it != s.Shown.end())
            {
                notification = it->second;
                // Changes only the local object; the show call below sends it. Reusing the object
                // replaces the notification instead of adding another.
                notify_notification_update(notification, title.c_str(), body.c_str(), nullptr);
            }
            else
            {
                notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
                s.Shown[id] = notification;
            }
            GError* error = nullptr;
            if (!notify_notification_show(notification, &error))
            {
                Engine::Log::Warning(CT_TAG, std::string("a notification could not be shown: ") +
                                                 (error != nullptr ? error->message : "?"));
                g_clear_error(&error);
                return;
            }
            std::lock_guard lock(s.Mutex);
            // Taken from the map's size rather than incremented, so showing "a", "a" and "b"
            // counts 2.
            s.ShownCount = s.Shown.size();
        });
}

void Notifications::Close(const std::string& id)
{
    Post(
        [id]
        {
            State& s = S();
            const auto it = s.Shown.find(id);
            if (it == s.Shown.end())
                return;
            // A notification the player dismissed already is gone: that answer is no failure.
            notify_notification_close(it->second, nullptr);
            // Gives back the reference held since notify_notification_new; it has to come before
            // the erase, which invalidates the iterator.
            g_object_unref(it->second);
            s.Shown.erase(it);
            std::lock_guard lock(s.Mutex);
            s.ShownCount = s.Shown.size();
        });
}

std::size_t Notifications::ShownCount()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    return s.ShownCount;
}

bool Notifications::WaitIdle(double seconds)
{
    State& s = S();
    std::unique_lock lock(s.Mutex);
    // Busy is tested too because a running task has already left the queue. The result is false if
    // the time runs out first.
    return s.Idle.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return !s.Busy && s.Tasks.empty(); });
}

} // namespace Engine::Platform
