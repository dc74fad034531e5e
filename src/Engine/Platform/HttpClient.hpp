#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Engine
{

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest
{
    std::string Method = "GET";
    std::string Url;
    // Sent in this order.
    HttpHeaders Headers;
    std::string Body;
    double TimeoutSeconds = 30.0;
    // A PEM bundle trusted in addition to the system's (a private server's CA). Verification stays on.
    std::string CaFile;
    // The most bytes of answer body kept in memory; a larger answer fails the request and its
    // transfer stops there (at once when the server declares the length). 0 means the default.
    std::size_t MaxAnswerBytes = 0;
    // A PEM bundle trusted in place of the system's CA folder: a phone has no /etc/ssl/certs and
    // ships its own. CaFile, when also set, is trusted with it.
    std::string CaBundle;
};

struct HttpResponse
{
    // True when an answer came and its status is below 400.
    bool Succeeded = false;
    // The HTTP status; 0 when no answer came.
    std::int64_t Code = 0;
    // Why it failed: the transport's text, or the status line ("HTTP/1.1 404 Not Found"). Empty on success.
    std::string Error;
    // Only kept for a successful answer.
    std::string Body;
    HttpHeaders Headers;
};

// HTTP(S) on libcurl: one worker thread drives every transfer through a multi handle; completions are
// queued and their callbacks run on the thread that calls DispatchCompletions (the main thread, once
// per frame). Nothing throws: every failure arrives as a response with Succeeded false.
//
//   Engine::HttpClient http;
//   http.Send({.Method = "GET", .Url = url}, [](const Engine::HttpResponse& r) { ... });
//   while (app runs) { http.DispatchCompletions(); ... }
class HttpClient
{
public:
    // Backend answers are a few kilobytes; this bounds what a broken or hostile server can make us hold.
    static constexpr std::size_t CT_DEFAULT_MAX_ANSWER_BYTES = 4 * 1024 * 1024;

    using Completion = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    HttpClient();
    // Stops the worker; transfers still running are abandoned and their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId Send(HttpRequest request, Completion onComplete);
    // The callback of a request not yet dispatched will not run.
    void Cancel(RequestId id);

    // Runs the callbacks of the requests finished since the last call, in completion order, and
    // answers how many ran. A callback may send new requests; those complete in a later call.
    std::size_t DispatchCompletions();

    // Requests sent whose callbacks have not run yet.
    std::size_t PendingCount() const;
    // Blocks until a completion is waiting to be dispatched or `seconds` pass (tools and tests).
    bool WaitForCompletion(double seconds);

private:
    struct Transfer;
    struct Finished
    {
        RequestId Id;
        HttpResponse Response;
    };

    void Run();
    void Wake();

    void* m_multi = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    std::condition_variable m_finishedSignal;
    std::deque<std::unique_ptr<Transfer>> m_submitted;
    std::vector<RequestId> m_cancelled;
    std::deque<Finished> m_finished;
    // Main-thread side: the callbacks of requests that have not been dispatched yet.
    std::vector<std::pair<RequestId, Completion>> m_callbacks;
    RequestId m_nextId = 1;
};

} // namespace Engine
