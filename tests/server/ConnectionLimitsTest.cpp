/*
 * Checks the limits the server puts on a connection: body size, time, number of requests, and how
 * far slow clients can hold up others. RawConnection sends exactly the bytes it is given, so a
 * test can write chunks by hand, stop in the middle of a request or send many requests at once;
 * RequestHead and Chunk build those bytes. The end of a stream is reported through a flag that the
 * test owns and passes to each Read. Some tests finish with an ordinary request to see that the
 * server still answers.
 */
#include "ServerFixture.hpp"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A bare TCP connection to the server on 127.0.0.1, for clients no HTTP library would be.
class RawConnection
{
public:
    // A failed connect does not throw; it is only recorded, so tests assert Connected() before
    // they send.
    explicit RawConnection(int port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        // Set after connect, so it bounds the sends and not the connection attempt. A send that
        // can place no byte for 2 s fails, which keeps Send from blocking for ever on a server
        // that stopped reading.
        timeval timeout{2, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    }
    ~RawConnection() { ::close(m_socket); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return m_connected; }

    // False once the server no longer takes bytes (closed, reset, or not reading for 2 s).
    bool Send(std::string_view data)
    {
        while (!data.empty())
        {
            // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise
            // SIGPIPE and end the whole test process. The call may take just part of the data,
            // hence the loop.
            const ssize_t sent = ::send(m_socket, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0)
            {
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Reads what arrives within `wait`; `closed` turns true at the end of the stream or a reset.
    std::string Read(std::chrono::milliseconds wait, bool& closed)
    {
        std::string out;
        const auto until = Clock::now() + wait;
        // Reading goes on until the time is up or the stream ends, not just until the first bytes
        // arrive. With a wait of 0 it collects what is already there; with `closed` true on entry
        // it returns an empty string at once.
        while (!closed)
        {
            // This goes negative once the deadline has passed. It is clamped to 0 below because a
            // negative timeout makes poll wait without end.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd entry{m_socket, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0)
            {
                break;
            }
            char buffer[16384];
            const ssize_t n = ::recv(m_socket, buffer, sizeof(buffer), 0);
            if (n <= 0)
            {
                closed = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    // Takes nothing from the stream. It is also true when the server has closed or reset the
    // connection, since poll reports that as well.
    bool Readable() const
    {
        pollfd entry{m_socket, POLLIN, 0};
        return ::poll(&entry, 1, 0) > 0;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
};

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++count;
    }
    return count;
}

// The size is in hex, so 16384 bytes give "4000". Empty data would give "0\r\n\r\n", which ends
// the body, so it must not be used between chunks.
std::string Chunk(std::string_view data)
{
    char size[32];
    std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}
} // namespace

class ConnectionLimitsTest : public ServerFixture
{
protected:
    // The head is left open: `extra` has to end with an empty line to complete it. With "\r\n"
    // alone, the request has no further headers and no body.
    std::string RequestHead(const std::string& method, const std::string& path,
                            const std::string& extra = "") const
    {
        return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + CT_TOKEN +
               "\r\n" + extra;
    }
};

TEST_F(ConnectionLimitsTest, ChunkedBodiesAreHeldToTheBodyLimitAsTheyArrive)
{
    const std::string head = RequestHead(
        "POST", "/v0/players", "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    {
        RawConnection small(m_server->Port());
        ASSERT_TRUE(small.Connected());
        // The JSON is split across two chunks, so a 201 shows that they were joined before
        // parsing.
        ASSERT_TRUE(small.Send(head + Chunk(R"({"userId": )") + Chunk(R"("chunked-1"})") + "0\r\n\r\n"));
        bool closed = false;
        const std::string answer = small.Read(3s, closed);
        EXPECT_EQ(answer.rfind("HTTP/1.1 201", 0), 0u) << answer;
    }

    RawConnection upload(m_server->Port());
    ASSERT_TRUE(upload.Connected());
    // The name string is opened here and never closed, so the pieces that follow only make it
    // longer. No Content-Length is sent either, which leaves the server to count bytes as they
    // arrive.
    ASSERT_TRUE(upload.Send(head + Chunk(R"({"userId": "chunked-2", "name": ")")));
    // One piece is 16392 bytes on the wire: 6 for the size line, 16384 of data and 2 for the line
    // end. `sent` counts all of them.
    const std::string piece = Chunk(std::string(16 * 1024, 'n'));
    std::size_t sent = 0;
    // Up to 64 MB, stopping as soon as the server answers or stops taking bytes.
    while (sent < 64u * 1024 * 1024 && !upload.Readable() && upload.Send(piece))
    {
        sent += piece.size();
    }
    bool closed = false;
    const std::string answer = upload.Read(3s, closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find("body too large"), std::string::npos);
    // The refusal came within the first few socket buffers, not after the whole upload.
    EXPECT_LT(sent, 16u * 1024 * 1024);
    // The first Read may have run out of time before the close, so this gives it 3 s more. If the
    // close was already seen, it returns at once.
    upload.Read(3s, closed);
    EXPECT_TRUE(closed) << "the connection with the unread rest of the body must close";

    EXPECT_EQ(Get("/v0/players/chunked-1")->status, 200);
    EXPECT_EQ(Get("/v0/players/chunked-2")->status, 404);
}

TEST_F(ConnectionLimitsTest, SlowOrIdleConnectionsAreClosedAtTheirDeadline)
{
    struct Case
    {
        const char* Name;
        std::string First;   // sent at once
        std::string Dribble; // then one byte every 250 ms
        // Expected age at closing, checked with a margin of 1 s below and 2 s above: 5 s allows 4
        // to 7, and 10 s allows 9 to 12. Both windows end before the 16 s loop does.
        std::chrono::seconds Limit;
    } cases[] = {
        {"idle after an answer", RequestHead("GET", "/v0/levels/rank/1?version=1", "\r\n"), "", 5s},
        {"headers a byte at a time", "GET /v0/levels/rank/1?version=1 HTTP/1.1\r\n",
         "X-Padding: " + std::string(200, 'p'), 10s},
        {"body a byte at a time",
         RequestHead("POST", "/v0/feedbacks/level",
                     "Content-Type: application/json\r\nContent-Length: 200\r\n\r\n"),
         std::string(200, ' '), 10s},
    };
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const auto& c : cases)
    {
        connections.push_back(std::make_unique<RawConnection>(m_server->Port()));
        ASSERT_TRUE(connections.back()->Connected());
        ASSERT_TRUE(connections.back()->Send(c.First)) << c.Name;
    }
    const auto start = Clock::now();
    std::vector<std::optional<Clock::duration>> closedAfter(std::size(cases));
    std::vector<bool> closed(std::size(cases), false);
    // At one byte per 250 ms, the 200 body bytes would take 50 s, so no dribbled request completes
    // within the loop. A timeout that restarts with each byte would never fire here; the deadline
    // has to cover the whole request.
    for (std::size_t tick = 0; Clock::now() - start < 16s; ++tick)
    {
        bool allClosed = true;
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            bool isClosed = closed[i];
            connections[i]->Read(0ms, isClosed);
            // A failed send counts as a close too. Closed connections and used-up dribbles are
            // skipped, and the idle case has nothing to dribble from the start.
            if (!closed[i] && tick < cases[i].Dribble.size() &&
                !connections[i]->Send(cases[i].Dribble.substr(tick, 1)))
            {
                isClosed = true;
            }
            if (isClosed && !closed[i])
            {
                closed[i] = true;
                closedAfter[i] = Clock::now() - start;
            }
            allClosed = allClosed && closed[i];
        }
        if (allClosed)
        {
            break;
        }
        std::this_thread::sleep_for(250ms);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        ASSERT_TRUE(closedAfter[i].has_value()) << cases[i].Name << " was still open after 16 s";
        EXPECT_LE(*closedAfter[i], cases[i].Limit + 2s) << cases[i].Name;
        EXPECT_GE(*closedAfter[i], cases[i].Limit - 1s) << cases[i].Name;
    }
    EXPECT_EQ(Get("/v0/levels/rank/1?version=1")->status, 200);
}

TEST_F(ConnectionLimitsTest, AConnectionServesABoundedNumberOfRequests)
{
    RawConnection connection(m_server->Port());
    ASSERT_TRUE(connection.Connected());
    std::string requests;
    // One request more than the limit is sent in one go: 100 must be answered, the last of them
    // announcing the close, and the 101st must get nothing.
    for (int i = 0; i < 101; ++i)
    {
        requests += RequestHead("GET", "/v0/levels/rank/1?version=1", "\r\n");
    }
    ASSERT_TRUE(connection.Send(requests));
    bool closed = false;
    std::string answers;
    // These 4 s are shorter than the 5 s idle limit tested above, so the close has to come from
    // the request count.
    const auto until = Clock::now() + 4s;
    while (!closed && Clock::now() < until)
    {
        answers += connection.Read(200ms, closed);
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(Count(answers, "HTTP/1.1 200"), 100u);
    const auto last = answers.rfind("HTTP/1.1 200");
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(answers.find("Connection: close", last), std::string::npos);
}

// If a worker were tied to its connection until the request is complete, the first eight slow
// clients would occupy them all and the ordinary client would time out.
TEST_F(ConnectionLimitsTest, ACrowdOfSlowClientsDoesNotStopAnswersToOthers)
{
    // Eight workers are started; 64 clients each send a request one byte a second.
    constexpr int CT_SLOW_CLIENTS = 64;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < CT_SLOW_CLIENTS; ++i)
    {
        slow.push_back(std::make_unique<RawConnection>(m_server->Port()));
        ASSERT_TRUE(slow.back()->Connected());
        ASSERT_TRUE(slow.back()->Send("G"));
    }
    std::atomic<bool> done{false};
    std::thread dribble(
        [&]
        {
            // Continues the "G" already sent. These 41 bytes end after the request line without
            // the empty line, so the slow requests stay incomplete even if all of them go out.
            const std::string rest = "ET /v0/levels/rank/1?version=1 HTTP/1.1\r\n";
            for (std::size_t i = 0; i < rest.size() && !done; ++i)
            {
                // The one-second pause is cut into tenths so that the thread notices `done` soon
                // and join does not wait long.
                for (int tenth = 0; tenth < 10 && !done; ++tenth)
                {
                    std::this_thread::sleep_for(100ms);
                }
                for (auto& connection : slow)
                {
                    connection->Send(rest.substr(i, 1));
                }
            }
        });
    std::this_thread::sleep_for(300ms);

    httplib::Client client("127.0.0.1", m_server->Port());
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    const httplib::Headers headers = {{"Authorization", std::string("Bearer ") + CT_TOKEN}};
    int answered = 0;
    const auto start = Clock::now();
    for (int i = 0; i < 30; ++i)
    {
        auto result = client.Get("/v0/levels/rank/1?version=1", headers);
        // Failures are counted, not asserted. An ASSERT would return while `dribble` is still
        // joinable, and destroying it then calls std::terminate; `slow` must also outlive the
        // thread.
        answered += result && result->status == 200 ? 1 : 0;
    }
    const auto elapsed = Clock::now() - start;
    done = true;
    dribble.join();
    EXPECT_EQ(answered, 30);
    EXPECT_LT(elapsed, 5s);
}
