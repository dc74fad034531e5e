/*
 * Accepts connections on one thread and queues their descriptors for a growing set of worker
 * threads, each of which carries one connection through all its requests. Serve polls, accepts and
 * queues; WorkerLoop takes a descriptor and hands it to ServeConnection, which wraps it in a
 * ConnectionStream and lets the library parse and answer through that stream. The queue, the idle
 * count, the worker list and the set of live connections share m_mutex. A port must be bound
 * before Serve runs, and Serve is what joins the workers after Stop has raised the flag.
 */
#include "Backend/HttpServer.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Backend
{
namespace
{
using Clock = std::chrono::steady_clock;

// Set by a handler and read by ServeConnection after process_request returns. This works because
// both run on the same worker thread; setting it from another thread has no effect on the
// connection.
thread_local bool t_closeAfterAnswer = false;

// Milliseconds left until `deadline`, for poll: 0 once it has passed.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The cap keeps the value within int. A deadline 90 seconds away gives 60000 first, and
    // WaitFor then asks again for the rest.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60 * 1000));
}

// Waits for `events` on `socket` until `deadline`; false on time-out.
bool WaitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;)
    {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
        // A hang-up or socket error also counts as ready; the read or write that follows reports
        // it.
        if (ready > 0)
        {
            return true;
        }
        if (ready == 0)
        {
            // A poll that times out does not prove the deadline has passed, as its wait may have
            // been capped at a minute or rounded down to whole milliseconds, so the clock decides.
            if (Clock::now() >= deadline)
            {
                return false;
            }
            continue;
        }
        // An interrupted poll starts again with only the time that is left. Other poll failures
        // look like a time-out to the caller.
        if (errno != EINTR)
        {
            return false;
        }
    }
}

// Leaves both outputs untouched when the lookup fails. For a family other than IPv4 and IPv6, ip
// becomes empty and port keeps its value.
void AddressOf(int socket, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int result = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                            : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    if (result != 0)
    {
        return;
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
    {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        port = ntohs(in->sin_port);
    }
    else if (address.ss_family == AF_INET6)
    {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof(text));
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// One connection's bytes, plain or TLS, on a non-blocking socket. Every read of a request waits
// at most until that request's deadline and stops at its byte budget; every write waits at most
// the write time-out.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(int socket, SSL* tls, std::chrono::milliseconds writeTimeout)
        : m_socket(socket), m_tls(tls), m_writeTimeout(writeTimeout)
    {
    }

    // Bytes already buffered are kept, since they may be the start of this request. They count
    // against the new budget when read() hands them out.
    void BeginRequest(Clock::time_point deadline, std::size_t budget)
    {
        m_deadline = deadline;
        m_budget = budget;
    }

    // SSL_accept returns early on a non-blocking socket, so it is repeated each time the socket is
    // ready in the direction TLS asked for, until one deadline shared by all the rounds.
    bool Handshake(Clock::time_point deadline)
    {
        for (;;)
        {
            const int result = SSL_accept(m_tls);
            if (result == 1)
            {
                return true;
            }
            const int error = SSL_get_error(m_tls, result);
            if (error == SSL_ERROR_WANT_READ && WaitFor(m_socket, POLLIN, deadline))
                continue;
            if (error == SSL_ERROR_WANT_WRITE && WaitFor(m_socket, POLLOUT, deadline))
                continue;
            return false;
        }
    }

    // True when another request starts within `idle`.
    bool WaitForRequest(std::chrono::milliseconds idle)
    {
        // Bytes already in the buffer or decrypted inside the TLS object no longer show up in
        // poll, so without this check a request that had arrived in full could be waited for in
        // vain.
        if (m_begin < m_end || (m_tls && SSL_pending(m_tls) > 0))
        {
            return true;
        }
        return WaitFor(m_socket, POLLIN, Clock::now() + idle);
    }

    bool is_readable() const override
    {
        return m_begin < m_end || (m_tls && SSL_pending(m_tls) > 0) || WaitFor(m_socket, POLLIN, m_deadline);
    }

    bool is_writable() const override { return WaitFor(m_socket, POLLOUT, Clock::now() + m_writeTimeout); }

    // Hands out buffered bytes and refills only when none are left, so a call may return fewer
    // bytes than asked for. It returns 0 at the end of the stream and -1 on an error, a passed
    // deadline or a spent budget.
    ssize_t read(char* out, std::size_t size) override
    {
        if (size == 0)
        {
            return 0;
        }
        if (m_budget == 0)
        {
            // The socket may still be healthy, but the rest of this request lies unread on it and
            // would be taken for the start of the next one.
            m_broken = true;
            return -1;
        }
        if (m_begin == m_end)
        {
            const ssize_t filled = Fill();
            if (filled <= 0)
            {
                m_broken = true;
                return filled;
            }
        }
        // With 4096 bytes asked for, 1000 buffered and 300 left in the budget, 300 are copied; the
        // budget is then 0 and the next read fails.
        const std::size_t count = std::min({size, m_end - m_begin, m_budget});
        std::memcpy(out, m_buffer + m_begin, count);
        m_begin += count;
        m_budget -= count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, std::size_t size) override
    {
        // One deadline covers the whole call, so a peer that takes a few bytes at a time cannot
        // extend it.
        const auto deadline = Clock::now() + m_writeTimeout;
        std::size_t written = 0;
        while (written < size)
        {
            const ssize_t sent = WriteSome(data + written, size - written, deadline);
            if (sent < 0)
            {
                m_broken = true;
                return written > 0 ? static_cast<ssize_t>(written) : -1;
            }
            written += static_cast<std::size_t>(sent);
        }
        return static_cast<ssize_t>(written);
    }

    // True once a read ended the stream: end of data, an error, the deadline or the byte budget.
    // The request in progress was then cut short, so the connection must not carry another.
    bool Broken() const { return m_broken; }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        AddressOf(m_socket, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        AddressOf(m_socket, false, ip, port);
    }
    socket_t socket() const override { return m_socket; }

    // Sends what is queued, then reads and drops what the peer still sends for a moment, so that an
    // answer given before the end of an upload reaches the client instead of being lost to a reset.
    void Close()
    {
        if (m_tls)
        {
            // Sends the TLS closing alert, which has to go out before the write side of the socket
            // is shut. The peer's own alert is not waited for.
            SSL_shutdown(m_tls);
        }
        ::shutdown(m_socket, SHUT_WR);
        // Fixed once, so the draining lasts about half a second in total however often data
        // arrives; the 4 MiB limit ends it sooner for a fast sender.
        const auto until = Clock::now() + std::chrono::milliseconds(500);
        std::size_t drained = 0;
        char scrap[16 * 1024];
        while (drained < 4 * 1024 * 1024 && WaitFor(m_socket, POLLIN, until))
        {
            // Read straight from the socket even under TLS, as the bytes are thrown away and need
            // no decrypting.
            const ssize_t n = ::recv(m_socket, scrap, sizeof(scrap), 0);
            if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR)))
            {
                break;
            }
            drained += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    }

private:
    // Overwrites the buffer from its start, so it may be called only when m_begin equals m_end.
    // Returns the byte count, 0 when the peer has ended the stream, or -1 on an error or the
    // deadline.
    ssize_t Fill()
    {
        const std::size_t want = sizeof(m_buffer);
        for (;;)
        {
            // Checked before every read, as a client sending a byte at a time is never waited for.
            if (Clock::now() >= m_deadline)
            {
                return -1;
            }
            ssize_t n = 0;
            short waitFor = POLLIN;
            if (m_tls)
            {
                const int result = SSL_read(m_tls, m_buffer, static_cast<int>(want));
                if (result > 0)
                {
                    n = result;
                }
                else
                {
                    const int error = SSL_get_error(m_tls, result);
                    if (error == SSL_ERROR_ZERO_RETURN)
                        return 0;
                    // TLS may have to send protocol data before it can go on reading; waiting for
                    // input here could then stall until the deadline.
                    if (error == SSL_ERROR_WANT_WRITE)
                        waitFor = POLLOUT;
                    else if (error != SSL_ERROR_WANT_READ)
                        return -1;
                    n = -1;
                }
            }
            else
            {
                n = ::recv(m_socket, m_buffer, want, 0);
                if (n == 0)
                {
                    return 0;
                }
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                {
                    return -1;
                }
            }
            if (n > 0)
            {
                m_begin = 0;
                m_end = static_cast<std::size_t>(n);
                return n;
            }
            if (!WaitFor(m_socket, waitFor, m_deadline))
            {
                return -1;
            }
        }
    }

    ssize_t WriteSome(const char* data, std::size_t size, Clock::time_point deadline)
    {
        for (;;)
        {
            short waitFor = POLLOUT;
            if (m_tls)
            {
                // The cap keeps the length within int; write() loops over what remains.
                const int result =
                    SSL_write(m_tls, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
                if (result > 0)
                {
                    return result;
                }
                const int error = SSL_get_error(m_tls, result);
                if (error == SSL_ERROR_WANT_READ)
                    waitFor = POLLIN;
                else if (error != SSL_ERROR_WANT_WRITE)
                    return -1;
            }
            else
            {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return instead
                // of a SIGPIPE.
                const ssize_t sent = ::send(m_socket, data, size, MSG_NOSIGNAL);
                if (sent >= 0)
                {
                    return sent;
                }
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                {
                    return -1;
                }
            }
            if (!WaitFor(m_socket, waitFor, deadline))
            {
                return -1;
            }
        }
    }

    // The descriptor and the TLS object are borrowed: ServeConnection frees both after the stream
    // is gone.
    int m_socket;
    SSL* m_tls;
    std::chrono::milliseconds m_writeTimeout;
    // With this start value and a zero budget, reads fail until BeginRequest has been called.
    Clock::time_point m_deadline = Clock::now();
    std::size_t m_budget = 0;
    char m_buffer[16 * 1024];
    // Unread bytes are those from m_begin up to, but not including, m_end; the buffer is empty
    // when the two are equal.
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_broken = false;
};
} // namespace

// Lives in ServeConnection's frame; m_live holds a pointer to it only between the two Track calls
// there.
struct HttpServer::Connection
{
    int Socket;
};

HttpServer::HttpServer(Limits limits) : m_limits(limits)
{
    // Raises a cap set below the starting number: 64 workers with a cap of 16 gives a cap of 64.
    m_limits.MaxWorkers = std::max(m_limits.MaxWorkers, m_limits.Workers);
    // Only for the Keep-Alive header of the answers; the loop below enforces both.
    set_keep_alive_max_count(m_limits.MaxRequestsPerConnection);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(m_limits.KeepAliveIdle).count());
}

HttpServer::~HttpServer()
{
    // Stop only signals. Serve must have returned before the object is destroyed, as the workers
    // use its members and the TLS context.
    Stop();
    if (m_tls)
    {
        SSL_CTX_free(m_tls);
    }
}

// Builds a new context completely before replacing the old one, so a failure leaves the current
// setting as it was. Workers read m_tls without a lock, so this belongs before Serve.
bool HttpServer::TryUseTls(const std::string& certificateFile, const std::string& keyFile, std::string& error)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context)
    {
        error = "cannot create a TLS context";
        return false;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    // With partial writes SSL_write may return after part of the data, which lets write() advance
    // step by step.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1)
    {
        ERR_clear_error();
        SSL_CTX_free(context);
        error = "cannot load the TLS certificate or key";
        return false;
    }
    if (m_tls)
    {
        SSL_CTX_free(m_tls);
    }
    m_tls = context;
    return true;
}

void HttpServer::CloseAfterAnswer()
{
    t_closeAfterAnswer = true;
}

bool HttpServer::Serve()
{
    const int listener = svr_sock_;
    if (listener == INVALID_SOCKET)
    {
        return false;
    }
    // The library listens with a backlog of 5: a burst of new connections (clients come back every
    // hundred requests) would have its handshakes dropped and retried a second later.
    ::listen(listener, CT_LISTEN_BACKLOG);
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_limits.Workers; ++i)
        {
            m_workers.emplace_back([this] { WorkerLoop(); });
        }
    }
    while (!m_stopping)
    {
        // The short wait is what makes the loop notice m_stopping, since Stop does not wake this
        // poll.
        if (!WaitFor(listener, POLLIN, Clock::now() + std::chrono::milliseconds(200)))
        {
            continue;
        }
        // accept4 sets non-blocking mode at once; ConnectionStream needs it, or a recv could block
        // past its deadline.
        const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0)
        {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            {
                // Out of descriptors: give the workers a moment to close some.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            continue;
        }
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        std::unique_lock lock(m_mutex);
        if (m_waiting.size() >= m_limits.MaxWaiting)
        {
            // Turning a client away needs no shared state, so the workers are not held up
            // meanwhile.
            lock.unlock();
            TurnAway(socket);
            continue;
        }
        m_waiting.push_back(socket);
        // A worker that was notified but has not woken still counts as idle, and its connection
        // still counts as waiting, so the comparison holds. With 2 idle and 3 waiting, one more
        // worker starts.
        if (m_idleWorkers < m_waiting.size() && m_workers.size() < m_limits.MaxWorkers)
        {
            m_workers.emplace_back([this] { WorkerLoop(); });
        }
        lock.unlock();
        m_work.notify_one();
    }
    ::close(listener);
    svr_sock_ = INVALID_SOCKET;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        for (auto* connection : m_live)
        {
            ::shutdown(connection->Socket, SHUT_RD);
        }
        // The threads are moved out so that they can be joined without the lock: a finishing
        // worker needs m_mutex in Track and WorkerLoop, and joining under it would deadlock.
        workers.swap(m_workers);
    }
    m_work.notify_all();
    for (auto& worker : workers)
    {
        worker.join();
    }
    return true;
}

void HttpServer::Stop()
{
    std::lock_guard lock(m_mutex);
    // Set under the mutex so that a worker cannot check the flag, miss the change and then sleep
    // through the notification.
    m_stopping = true;
    // Idle keep-alive connections end at once; a request being answered still gets its answer.
    for (auto* connection : m_live)
    {
        ::shutdown(connection->Socket, SHUT_RD);
    }
    m_work.notify_all();
}

void HttpServer::WorkerLoop()
{
    for (;;)
    {
        int socket = -1;
        {
            std::unique_lock lock(m_mutex);
            ++m_idleWorkers;
            m_work.wait(lock, [this] { return !m_waiting.empty() || m_stopping; });
            --m_idleWorkers;
            // Stopping takes precedence over queued connections. The first worker to get here
            // closes them unanswered, and clearing the queue keeps the next one from closing the
            // same descriptors again.
            if (m_stopping)
            {
                for (int waiting : m_waiting)
                {
                    ::close(waiting);
                }
                m_waiting.clear();
                return;
            }
            socket = m_waiting.front();
            m_waiting.pop_front();
        }
        ServeConnection(socket);
    }
}

void HttpServer::TurnAway(int socket) const
{
    // A TLS client has not shaken hands yet and could not read a plain answer, so it only sees the
    // connection close.
    if (!m_tls)
    {
        // Content-Length must match the body, here 26 bytes; change them together. The send below
        // leaves out the terminating zero and does not block, as it runs on the accept thread.
        static constexpr char CT_BUSY[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
            "Content-Length: 26\r\nConnection: close\r\n\r\n{\"error\":\"server is busy\"}";
        [[maybe_unused]] const auto sent =
            ::send(socket, CT_BUSY, sizeof(CT_BUSY) - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::close(socket);
}

void HttpServer::Track(Connection* connection, bool add)
{
    std::lock_guard lock(m_mutex);
    if (add)
    {
        m_live.insert(connection);
        // Catches a connection taken from the queue before Stop but registered after Stop went
        // through m_live.
        if (m_stopping)
        {
            ::shutdown(connection->Socket, SHUT_RD);
        }
    }
    else
    {
        m_live.erase(connection);
    }
}

void HttpServer::ServeConnection(int socket)
{
    Connection connection{socket};
    Track(&connection, true);
    SSL* tls = nullptr;
    if (m_tls)
    {
        tls = SSL_new(m_tls);
        if (tls)
        {
            SSL_set_fd(tls, socket);
        }
    }
    // The first request's deadline counts from the accept, so a TLS handshake spends from it too.
    const auto firstDeadline = Clock::now() + m_limits.RequestDeadline;
    {
        ConnectionStream stream(socket, tls, m_limits.WriteTimeout);
        const bool ready = !m_tls || (tls && stream.Handshake(firstDeadline));
        for (std::size_t served = 0; ready && served < m_limits.MaxRequestsPerConnection && !m_stopping;
             ++served)
        {
            // The first request skips the idle wait, as its own deadline is already running.
            if (served > 0 && !stream.WaitForRequest(m_limits.KeepAliveIdle))
            {
                break;
            }
            stream.BeginRequest(served == 0 ? firstDeadline : Clock::now() + m_limits.RequestDeadline,
                                m_limits.MaxRequestBytes);
            // The worker thread is reused, so a flag left from an earlier request would close this
            // connection too.
            t_closeAfterAnswer = false;
            bool closed = false;
            // Decided before the request is processed so that the answer can announce the close.
            // With a limit of 100, this is true at served == 99.
            const bool last = served + 1 == m_limits.MaxRequestsPerConnection || m_stopping;
            const bool ok = process_request(stream, last, closed,
                                            [tls](httplib::Request& request) { request.ssl = tls; });
            if (!ok || closed || last || t_closeAfterAnswer || stream.Broken())
            {
                break;
            }
        }
        // Must come before SSL_free, as it still sends through the TLS object.
        stream.Close();
    }
    if (tls)
    {
        SSL_free(tls);
    }
    // Removed before the descriptor is closed. Otherwise the system could give the same number to
    // a new connection, and Stop would shut that one down through the stale entry.
    Track(&connection, false);
    ::close(socket);
}

} // namespace Backend
