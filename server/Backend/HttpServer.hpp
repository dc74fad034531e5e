#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace Backend
{

// cpp-httplib's router and request parser behind our own accept loop, workers and socket stream,
// so that a client cannot hold a worker for long: reading one request (headers and body) has one
// deadline, idle keep-alive connections are closed, each connection serves a bounded number of
// requests and reads a bounded number of bytes per request, and workers are started as connections
// need them up to a cap, with a bounded queue of waiting connections behind them.
class HttpServer : public httplib::Server
{
public:
    struct Limits
    {
        std::size_t Workers = 64;     // started at once
        std::size_t MaxWorkers = 512; // started as connections need them
        std::size_t MaxWaiting = 256; // accepted connections waiting for a worker; more are turned away
        std::chrono::milliseconds RequestDeadline{10000};
        std::chrono::milliseconds KeepAliveIdle{5000};
        std::chrono::milliseconds WriteTimeout{10000};
        std::size_t MaxRequestsPerConnection = 100;
        // Raw bytes one request may send, headers and framing included.
        std::size_t MaxRequestBytes = 256 * 1024;
    };

    static constexpr int CT_LISTEN_BACKLOG = 1024;

    explicit HttpServer(Limits limits);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves HTTPS with this certificate chain and key. False with `error` set when they cannot be used.
    [[nodiscard]] bool TryUseTls(const std::string& certificateFile, const std::string& keyFile,
                                 std::string& error);

    // After bind_to_port or bind_to_any_port: serves until Stop. False when the socket was not bound.
    bool Serve();
    // Stops accepting, ends idle connections and lets requests being answered finish. Any thread.
    void Stop();

    // From a handler: the connection closes once this answer is written, e.g. when the rest of the
    // request body was left unread.
    static void CloseAfterAnswer();

private:
    struct Connection;
    void ServeConnection(int socket);
    void WorkerLoop();
    void TurnAway(int socket) const;
    void Track(Connection* connection, bool add);

    Limits m_limits;
    SSL_CTX* m_tls = nullptr;
    std::atomic<bool> m_stopping{false};

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<int> m_waiting;
    std::size_t m_idleWorkers = 0;
    std::vector<std::thread> m_workers;
    std::set<Connection*> m_live;
};

} // namespace Backend
