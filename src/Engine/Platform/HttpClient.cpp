/*
 * Runs HTTP requests on one worker thread through a libcurl multi handle and gives the answers
 * back to the thread that dispatches them. Send queues a Transfer and wakes the worker; Run
 * prepares and drives it, then queues the response; DispatchCompletions takes that queue and runs
 * the callbacks. The three queues between the threads are guarded by m_mutex, but m_callbacks has
 * no lock, so Send, Cancel, PendingCount and DispatchCompletions must be called from one thread.
 * An answer is delivered only if its callback is still in m_callbacks.
 */
#include "Engine/Platform/HttpClient.hpp"

#include "Engine/Core/Assets.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <iterator>
#include <mutex>
#include <optional>

namespace Engine
{
namespace
{
// libcurl's global setup is per process, so all clients share this flag.
std::once_flag g_curlInit;

std::string Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end &&
           (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r' || text[begin] == '\n'))
        ++begin;
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // std::tolower is undefined for negative values,
                                                  // which a plain char can hold, hence the casts.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// The number of a status line ("HTTP/1.1 404 Not Found"), 0 when there is none.
long StatusOf(std::string_view line)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return 0;
    long status = 0;
    const char* begin = line.data() + space + 1;
    // Reading stops at the first character that is no digit, so "HTTP/1.1 404 Not Found" gives
    // 404. With no digits after the space, status stays 0.
    std::from_chars(begin, line.data() + line.size(), status);
    return status;
}
} // namespace

// One request from Send to its answer. It is owned by one thread at a time: the sender, then the
// submitted queue, then the worker. libcurl keeps pointers to this object and its buffers, so it
// must not move in memory once prepared; that is why it is passed around in a unique_ptr.
struct HttpClient::Transfer
{
    RequestId Id = 0;
    HttpRequest Request;
    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    std::string StatusLine;
    long Status = 0;
    HttpHeaders ResponseHeaders;
    std::string ResponseBody;
    std::size_t MaxAnswerBytes = HttpClient::CT_DEFAULT_MAX_ANSWER_BYTES;
    bool TooLarge = false;

    // The easy handle goes first because it still refers to the header list, which libcurl does
    // not copy. The handle must already be out of the multi handle by now.
    ~Transfer()
    {
        if (Easy)
            curl_easy_cleanup(Easy);
        if (HeaderList)
            curl_slist_free_all(HeaderList);
    }

    // Answering anything but the size handed in makes libcurl stop the transfer.
    static constexpr std::size_t CT_ABORT = 0;

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // The body of an error status is never read: drop it instead of holding it.
        if (transfer->Status >= 400)
            return bytes;
        // Subtracting avoids the overflow that adding could cause, and it cannot wrap because the
        // body never grows past the limit. With a limit of 100 and 90 bytes held, a piece of 10
        // fits and one of 11 stops the transfer.
        if (bytes > transfer->MaxAnswerBytes - transfer->ResponseBody.size())
        {
            transfer->TooLarge = true;
            return CT_ABORT;
        }
        transfer->ResponseBody.append(data, bytes);
        return bytes;
    }

    // libcurl calls this once for each header line, line ending included. The blank line that
    // closes a block has no colon and is passed over.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/"))
        {
            // A new status line (after a 100 Continue) starts a new header block.
            transfer->StatusLine = Trim(line);
            transfer->Status = StatusOf(transfer->StatusLine);
            transfer->ResponseHeaders.clear();
        }
        else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos)
        {
            std::string name = Trim(line.substr(0, colon));
            std::string value = Trim(line.substr(colon + 1));
            // A declared length over the limit is refused before any of the body arrives.
            if (transfer->Status < 400 && EqualsIgnoringCase(name, "Content-Length"))
            {
                std::uint64_t length = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
                // A number too big for 64 bits counts as too large as well. A value that is no
                // number is let through here, and OnBody still enforces the limit as the bytes
                // arrive.
                if (ec == std::errc::result_out_of_range ||
                    (ec == std::errc() && length > transfer->MaxAnswerBytes))
                {
                    transfer->TooLarge = true;
                    return CT_ABORT;
                }
            }
            transfer->ResponseHeaders.emplace_back(std::move(name), std::move(value));
        }
        return size * count;
    }

    // Builds the easy handle; false with a reason when libcurl refuses an option.
    bool Prepare(std::string& error)
    {
        Easy = curl_easy_init();
        if (!Easy)
        {
            error = "Cannot create the transfer.";
            return false;
        }
        if (Request.MaxAnswerBytes > 0)
            MaxAnswerBytes = Request.MaxAnswerBytes;
        // Never below 1 ms, because libcurl takes 0 as no timeout at all: 0.25 seconds gives 250,
        // while 0 or a negative value gives 1.
        const auto timeoutMs = static_cast<long>(std::max(1.0, Request.TimeoutSeconds * 1000.0));
        curl_easy_setopt(Easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(Easy, CURLOPT_ERRORBUFFER, ErrorBuffer);
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process
        // and not just this worker thread.
        curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(Easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(Easy, CURLOPT_HEADERDATA, this);
        // The address comes from a settings file: refuse anything but HTTP(S) (file://, gopher:// ...).
        curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!Request.CaBundle.empty())
        {
            // The shipped bundle alone, with the private CA beside it when there is one. Read as the
            // assets are: on a phone it lies inside the app package, where curl cannot open it by path.
            curl_easy_setopt(Easy, CURLOPT_CAPATH, nullptr);
            // With no CaFile an empty string stands in for it, so an empty optional below means
            // that a named file could not be read.
            const auto bundle = Assets::ReadFile(Request.CaBundle);
            const auto extra =
                Request.CaFile.empty() ? std::optional<std::string>("") : Assets::ReadFile(Request.CaFile);
            if (!bundle || !extra)
            {
                error = "The CA bundle cannot be read.";
                return false;
            }
            // The line break keeps the last line of the bundle apart from the first line of the
            // extra file when the bundle does not end with one.
            std::string trusted = *bundle + "\n" + *extra;
            // The copy flag is needed because `trusted` dies with this block, long before the
            // connection is made.
            curl_blob blob{trusted.data(), trusted.size(), CURL_BLOB_COPY};
            curl_easy_setopt(Easy, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(Easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        else if (!Request.CaFile.empty())
        {
            // CAINFO replaces the default bundle, so keep the system folder as well.
            curl_easy_setopt(Easy, CURLOPT_CAINFO, Request.CaFile.c_str());
            curl_easy_setopt(Easy, CURLOPT_CAPATH, "/etc/ssl/certs");
        }
        if (curl_easy_setopt(Easy, CURLOPT_URL, Request.Url.c_str()) != CURLE_OK)
        {
            error = "Invalid URL.";
            return false;
        }

        if (Request.Method == "GET")
        {
            curl_easy_setopt(Easy, CURLOPT_HTTPGET, 1L);
        }
        else
        {
            // CUSTOMREQUEST changes only the method word, while the POST option below makes
            // libcurl send the body. A PUT or DELETE therefore carries Request.Body just as a POST
            // does.
            if (Request.Method != "POST")
                curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, Request.Method.c_str());
            curl_easy_setopt(Easy, CURLOPT_POST, 1L);
            // libcurl keeps this pointer without copying, so Request.Body must stay unchanged
            // until the transfer ends. The explicit size lets a body contain zero bytes.
            curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, Request.Body.data());
            curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request.Body.size()));
        }

        for (const auto& [name, value] : Request.Headers)
        {
            // "Name;" is libcurl's way to send a header whose value is empty.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // The list makes its own copy of the line, so the local string may go.
            HeaderList = curl_slist_append(HeaderList, line.c_str());
        }
        // libcurl would otherwise add "Expect: 100-continue" to larger POST bodies.
        HeaderList = curl_slist_append(HeaderList, "Expect:");
        curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, HeaderList);
        return true;
    }

    // Turns the outcome into a response, with the code and any headers received filled in even on
    // failure. The order of the tests matters: stopping an oversized answer also makes libcurl
    // report an error, so TooLarge is tested first to give the real reason.
    HttpResponse Complete(CURLcode result)
    {
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &status);
        response.Code = status;
        response.Headers = std::move(ResponseHeaders);
        if (TooLarge)
        {
            response.Error = "The answer is larger than " + std::to_string(MaxAnswerBytes) + " bytes.";
            return response;
        }
        if (result != CURLE_OK)
        {
            response.Error = ErrorBuffer[0] != '\0' ? std::string(ErrorBuffer) : curl_easy_strerror(result);
            return response;
        }
        // Redirects are not followed, so a 301 comes back as an ordinary answer and counts as a
        // success.
        if (status >= 400)
        {
            response.Error = StatusLine.empty() ? "HTTP " + std::to_string(status) : StatusLine;
            return response;
        }
        response.Succeeded = true;
        response.Body = std::move(ResponseBody);
        return response;
    }
};

HttpClient::HttpClient()
{
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Must exist before the thread starts, since Run reads it at once.
    m_multi = curl_multi_init();
    m_worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient()
{
    // The flag is set before the wake, so the worker sees it when its poll returns. The multi
    // handle is freed only after the join, because the worker uses it until then.
    m_stop = true;
    Wake();
    if (m_worker.joinable())
        m_worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

// This libcurl call may be made from any thread. If the worker is not polling at that moment, its
// next poll returns at once, so no wake is lost.
void HttpClient::Wake()
{
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Completion onComplete)
{
    auto transfer = std::make_unique<Transfer>();
    {
        std::lock_guard lock(m_mutex);
        transfer->Id = m_nextId++;
    }
    // Read now, because the transfer is moved away below and then belongs to the worker.
    const RequestId id = transfer->Id;
    transfer->Request = std::move(request);
    m_callbacks.emplace_back(id, std::move(onComplete));
    {
        std::lock_guard lock(m_mutex);
        m_submitted.push_back(std::move(transfer));
    }
    Wake();
    return id;
}

// Removing the callback is what keeps it from running; the message to the worker only ends the
// transfer early. An id that is unknown or already finished matches nothing in either place.
void HttpClient::Cancel(RequestId id)
{
    std::erase_if(m_callbacks, [id](const auto& entry) { return entry.first == id; });
    {
        std::lock_guard lock(m_mutex);
        m_cancelled.push_back(id);
    }
    Wake();
}

std::size_t HttpClient::DispatchCompletions()
{
    // Only what had finished when the call began: a request sent by a callback completes in a later
    // call even when the worker is quick enough to finish it meanwhile.
    std::deque<Finished> batch;
    {
        std::lock_guard lock(m_mutex);
        // The swap keeps the lock short. The callbacks run without it, since they may call Send or
        // Cancel, which take the same mutex.
        batch.swap(m_finished);
    }
    std::size_t ran = 0;
    while (!batch.empty())
    {
        Finished finished = std::move(batch.front());
        batch.pop_front();
        // Looked up afresh for each answer, because an earlier callback in this batch may have
        // cancelled this request or changed the vector.
        auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                               [&](const auto& entry) { return entry.first == finished.Id; });
        if (it == m_callbacks.end())
            continue; // cancelled
        // Taken out before the call: a callback that sends a request can make the vector
        // reallocate, which would leave `it` dangling. It also means a callback that throws is not
        // run a second time.
        Completion completion = std::move(it->second);
        m_callbacks.erase(it);
        ++ran;
        if (!completion)
            continue;
        try
        {
            completion(finished.Response);
        }
        catch (...)
        {
            // The rest of the batch stays queued, ahead of anything finished since.
            std::lock_guard lock(m_mutex);
            // If answers 3, 4 and 5 are in the batch and the callback of 4 throws, 5 goes back to
            // the front for the next call.
            m_finished.insert(m_finished.begin(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return ran;
}

std::size_t HttpClient::PendingCount() const
{
    return m_callbacks.size();
}

bool HttpClient::WaitForCompletion(double seconds)
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before waiting, so an answer already queued returns true at once.
    // The answer of a cancelled request counts too, though no callback will run for it.
    return m_finishedSignal.wait_for(lock, std::chrono::duration<double>(seconds),
                                     [this] { return !m_finished.empty(); });
}

// The worker's loop: take new and cancelled requests, let libcurl move data, collect what has
// finished, then sleep until there is more to do. `running` is used by this thread alone and needs
// no lock.
void HttpClient::Run()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    std::vector<std::unique_ptr<Transfer>> running;

    auto finish = [&](Transfer& transfer, HttpResponse response)
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished.push_back(Finished{transfer.Id, std::move(response)});
        }
        // Signalled after the lock is released, so a waiting thread does not wake only to block on
        // the mutex.
        m_finishedSignal.notify_all();
    };

    while (!m_stop)
    {
        std::deque<std::unique_ptr<Transfer>> submitted;
        std::vector<RequestId> cancelled;
        {
            std::lock_guard lock(m_mutex);
            submitted.swap(m_submitted);
            cancelled.swap(m_cancelled);
        }
        for (auto& transfer : submitted)
        {
            std::string error;
            // A transfer that cannot be prepared never joins the multi handle. Its error is
            // reported like any other answer, and the transfer is freed with `submitted`.
            if (!transfer->Prepare(error))
            {
                HttpResponse response;
                response.Error = error;
                finish(*transfer, std::move(response));
                continue;
            }
            curl_multi_add_handle(multi, transfer->Easy);
            running.push_back(std::move(transfer));
        }
        // Handled after the new requests: one sent and cancelled between two passes is in both
        // lists, and it must be in `running` to be found here.
        for (RequestId id : cancelled)
        {
            auto it =
                std::find_if(running.begin(), running.end(), [id](const auto& t) { return t->Id == id; });
            if (it != running.end())
            {
                // The handle leaves the multi handle before erase destroys the transfer and cleans
                // it up.
                curl_multi_remove_handle(multi, (*it)->Easy);
                running.erase(it);
            }
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);

        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            // Copied before the handle is removed, because the message is no longer valid after
            // that.
            const CURLcode result = message->data.result;
            auto it = std::find_if(running.begin(), running.end(),
                                   [easy](const auto& t) { return t->Easy == easy; });
            curl_multi_remove_handle(multi, easy);
            if (it == running.end())
                continue;
            std::unique_ptr<Transfer> transfer = std::move(*it);
            running.erase(it);
            finish(*transfer, transfer->Complete(result));
        }

        // Sleeps for at most a second; network activity or Wake ends it sooner. If m_stop is set
        // just after this test, the destructor's Wake still cuts the poll short.
        if (!m_stop)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Detaches what is still running before the vector destroys the easy handles. Nothing is
    // queued for these transfers.
    for (auto& transfer : running)
        curl_multi_remove_handle(multi, transfer->Easy);
}

} // namespace Engine
