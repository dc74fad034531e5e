/*
 * Runs HttpClient against real HTTP and HTTPS servers on the loopback address and checks what its
 * callbacks are given. A request goes out through Send and its answer waits inside the client
 * until the test calls DispatchCompletions, which runs the callback; most tests leave that loop to
 * SendAndWait. The local server handles requests on threads of its own, so what it records is
 * shared with the test under a mutex or as an atomic. Servers and captured variables are declared
 * before the client that uses them, so they outlive it.
 */
#include "Engine/Platform/HttpClient.hpp"

#include "Engine/Platform/HttpClientTestSupport.hpp"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <optional>

namespace
{
using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResponse;

// Holds copies, because the httplib request it is taken from does not outlive the server's
// handling of it.
struct Seen
{
    std::string Method;
    std::string Path;
    std::string Body;
    httplib::Headers Headers;
};

// A real HTTP server on 127.0.0.1 that records what it was sent.
template <typename Server> class LocalServer
{
public:
    // The arguments go to the server type as they are: none for a plain httplib::Server, the
    // certificate and key paths for an SSLServer. The routes are registered before the listening
    // thread starts, and the constructor returns only once the server runs, so a test may send at
    // once.
    template <typename... Args> explicit LocalServer(Args&&... args) : m_server(std::forward<Args>(args)...)
    {
        m_server.set_tcp_nodelay(true);
        // One request per connection: idle keep-alive connections would pin the server's few threads.
        m_server.set_keep_alive_max_count(1);
        // Runs on the server's threads, hence the lock. The routes capture this lambda by value,
        // since the local itself is gone when the constructor returns; the copies hold only
        // `this`.
        auto record = [this](const httplib::Request& req)
        {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(Seen{req.method, req.path, req.body, req.headers});
        };
        m_server.Get("/ok",
                     [record](const httplib::Request& req, httplib::Response& res)
                     {
                         record(req);
                         res.set_content(R"({"hello":"world"})", "application/json");
                     });
        m_server.Post("/echo",
                      [record](const httplib::Request& req, httplib::Response& res)
                      {
                          record(req);
                          // Gives the request body back byte for byte, so one POST checks both
                          // directions.
                          res.set_content(req.body, "application/json");
                      });
        m_server.Get("/empty",
                     [record](const httplib::Request& req, httplib::Response& res)
                     {
                         record(req);
                         res.status = 204;
                     });
        m_server.Get("/missing",
                     [record](const httplib::Request& req, httplib::Response& res)
                     {
                         record(req);
                         res.status = 404;
                         res.set_content("no such thing", "text/plain");
                     });
        // `bytes` bytes of body made as they are sent, never held whole: declared with a Content-Length
        // ("/stream/sized") or chunked ("/stream/chunked"); `status` picks the status.
        m_server.Get(R"(/stream/(sized|chunked))",
                     [this](const httplib::Request& req, httplib::Response& res)
                     {
                         const std::size_t total = std::stoull(req.get_param_value("bytes"));
                         // Without a `status` parameter the answer goes out as 200, which the size
                         // tests rely on.
                         if (req.has_param("status"))
                             res.status = std::stoi(req.get_param_value("status"));
                         // httplib calls this again and again after the route handler has
                         // returned, so it owns `total` by value. `offset` is how much of the body
                         // has gone out so far, and each call adds one block at most.
                         auto provide = [this, total](std::size_t offset, httplib::DataSink& sink)
                         {
                             static const std::string block(64 * 1024, 'x');
                             if (offset >= total)
                             {
                                 // Ends a chunked body, whose length the connection does not know.
                                 // A sized body is over as soon as its declared length has been
                                 // sent.
                                 sink.done();
                                 return true;
                             }
                             // Cuts the last block to what is left: 262145 bytes go out as four
                             // blocks of 65536 and one of a single byte.
                             const std::size_t n = std::min(block.size(), total - offset);
                             // A failed write means that the client has closed the connection.
                             // Answering false makes httplib give up the transfer instead of
                             // producing the rest of the body.
                             if (!sink.write(block.data(), n))
                                 return false;
                             // Counted only after the write went through, and on a server thread
                             // while the test may be reading, so the counter is atomic.
                             m_produced += n;
                             return true;
                         };
                         // Group 1 of the route's pattern is the word after "/stream/"; group 0
                         // would be the whole path.
                         if (req.matches[1] == "sized")
                             res.set_content_provider(
                                 total, "application/octet-stream",
                                 [provide](std::size_t offset, std::size_t, httplib::DataSink& sink)
                                 { return provide(offset, sink); });
                         else
                             res.set_chunked_content_provider("application/octet-stream", provide);
                     });
        // The system picks a free port, so tests running side by side do not collide. Binding
        // happens before the thread starts, so the port is known without any handover between
        // threads.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Without this wait a short test could reach stop() before the server's loop has begun,
        // and the join in the destructor might then not return.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets the join finish. Both must come before the
    // members go: the handlers use the mutex and the list, and destroying a thread that was not
    // joined ends the program.
    ~LocalServer()
    {
        m_server.stop();
        m_thread.join();
    }
    int Port() const { return m_port; }
    // Body bytes the stream routes have handed to the connection, then zero again.
    std::size_t TakeProduced() { return m_produced.exchange(0); }
    // Answers a copy made under the lock, so the caller can walk it while the server goes on
    // recording.
    std::vector<Seen> Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::atomic<std::size_t> m_produced{0};
};

// The default timeout of 30 seconds is longer than the 10 that SendAndWait allows, so a request
// that hangs shows up there as a missing answer and not as a timeout reported by the client.
HttpRequest Make(std::string method, std::string url, Engine::HttpHeaders headers = {}, std::string body = {},
                 double timeout = 30.0, std::string caFile = {})
{
    HttpRequest r;
    r.Method = std::move(method);
    r.Url = std::move(url);
    r.Headers = std::move(headers);
    r.Body = std::move(body);
    r.TimeoutSeconds = timeout;
    r.CaFile = std::move(caFile);
    return r;
}

// Sends one request and pumps the client until its callback has run; empty when no answer came
// within `seconds`. The callback writes to a local of this function, so after an empty result the
// client must not be dispatched again. The tests keep to this by asserting on the result first.
std::optional<HttpResponse> SendAndWait(HttpClient& http, HttpRequest request, double seconds = 10.0)
{
    std::optional<HttpResponse> result;
    http.Send(std::move(request), [&](const HttpResponse& r) { result = r; });
    TumbleTest::PumpUntil(
        [&]
        {
            // Sleeps until something finishes, but only briefly, so that the loop neither spins
            // nor misses its deadline.
            http.WaitForCompletion(0.05);
            http.DispatchCompletions();
        },
        [&] { return result.has_value(); }, seconds);
    return result;
}

std::string Url(int port, const std::string& path, bool secure = false)
{
    return (secure ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port) + path;
}

TEST(HttpClientTest, AnswersAreHandedOverOnlyWhenDispatched)
{
    LocalServer<httplib::Server> server;
    HttpClient http;
    bool called = false;
    http.Send(Make("GET", Url(server.Port(), "/ok")), [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(http.WaitForCompletion(10.0));
    EXPECT_FALSE(called);
    // An answer that has arrived still counts as pending until its callback has been run.
    EXPECT_EQ(http.PendingCount(), 1u);
    EXPECT_EQ(http.DispatchCompletions(), 1u);
    EXPECT_TRUE(called);
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(HttpClientTest, GetAndPostCarryHeadersAndRawBodies)
{
    LocalServer<httplib::Server> server;
    HttpClient http;

    auto get =
        SendAndWait(http, Make("GET", Url(server.Port(), "/ok"),
                               {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}}));
    ASSERT_TRUE(get);
    EXPECT_TRUE(get->Succeeded);
    EXPECT_EQ(get->Code, 200);
    EXPECT_EQ(get->Body, R"({"hello":"world"})");
    EXPECT_TRUE(get->Error.empty());

    // The two escaped bytes are one UTF-8 character. The comparisons below fail if the client or
    // the echo re-encodes the body or changes its length.
    const std::string body = "{\"name\":\"caf\xc3\xa9\",\"n\":1}";
    auto post = SendAndWait(
        http, Make("POST", Url(server.Port(), "/echo"), {{"Content-Type", "application/json"}}, body));
    ASSERT_TRUE(post);
    EXPECT_TRUE(post->Succeeded);
    EXPECT_EQ(post->Body, body);

    // The order is certain here, because the second request was sent only after the first had been
    // answered.
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Method, "GET");
    EXPECT_EQ(seen[0].Headers.find("Authorization")->second, "Bearer abc");
    EXPECT_EQ(seen[1].Method, "POST");
    EXPECT_EQ(seen[1].Body, body);
    // With "Expect: 100-continue" a client holds its body back until the server sends an interim
    // answer, which costs a round trip.
    EXPECT_EQ(seen[1].Headers.count("Expect"), 0u);
}

TEST(HttpClientTest, FailuresCarryTheStatusAndTheTransportText)
{
    LocalServer<httplib::Server> server;
    TumbleTest::SilentServer silent;
    HttpClient http;

    // `Code` is 0 when no HTTP answer came at all. `ErrorContains` is searched for as a substring,
    // so an empty one matches any text, and "onnect" matches with either a capital or a small
    // first letter.
    struct Case
    {
        std::string Name;
        HttpRequest Request;
        bool Succeeded;
        std::int64_t Code;
        std::string ErrorContains;
    };
    const std::vector<Case> cases = {
        {"no content", Make("GET", Url(server.Port(), "/empty")), true, 204, ""},
        {"not found", Make("GET", Url(server.Port(), "/missing")), false, 404, "404 Not Found"},
        {"closed port", Make("GET", Url(TumbleTest::ClosedPort(), "/ok")), false, 0, "onnect"},
        {"never answers", Make("GET", Url(silent.Port(), "/ok"), {}, {}, 0.3), false, 0, "timed out"},
        {"not http", Make("GET", "file:///etc/passwd"), false, 0, ""},
        {"no host", Make("GET", "/v0/levels"), false, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto r = SendAndWait(http, c.Request);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Succeeded, c.Succeeded);
        EXPECT_EQ(r->Code, c.Code);
        if (!c.Succeeded)
        {
            EXPECT_FALSE(r->Error.empty());
            EXPECT_TRUE(r->Body.empty()); // a failed answer's body is not read
        }
        EXPECT_NE(r->Error.find(c.ErrorContains), std::string::npos) << r->Error;
    }
}

TEST(HttpClientTest, AnswersOverTheLimitFailAndTheirTransferStops)
{
    LocalServer<httplib::Server> server;
    HttpClient http;
    // 256 * 1024 is the 262144 written out in the expected error texts below; change them
    // together.
    constexpr std::size_t CT_LIMIT = 256 * 1024;
    constexpr std::size_t CT_HUGE = 200 * 1024 * 1024;
    struct Case
    {
        std::string Name;
        std::string Route;
        std::size_t Bytes;
        bool Succeeded;
        std::int64_t Code;
        std::string ErrorContains;
    };
    // The limit is inclusive: exactly 262144 bytes pass and 262145 fail. An answer refused for its
    // size still carries the status 200, which arrived ahead of the body.
    const std::vector<Case> cases = {
        {"chunked, at the limit", "chunked", CT_LIMIT, true, 200, ""},
        {"chunked, one byte over", "chunked", CT_LIMIT + 1, false, 200, "larger than 262144 bytes"},
        {"chunked, far over", "chunked", CT_HUGE, false, 200, "larger than 262144 bytes"},
        {"declared length, at the limit", "sized", CT_LIMIT, true, 200, ""},
        {"declared length, one byte over", "sized", CT_LIMIT + 1, false, 200, "larger than 262144 bytes"},
        {"declared length, far over", "sized", CT_HUGE, false, 200, "larger than 262144 bytes"},
        // An error's body is never read, so its size does not hide the status.
        {"error status with a large body", "sized", 4 * CT_LIMIT, false, 404, "404 Not Found"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::string url = Url(server.Port(), "/stream/" + c.Route + "?bytes=" + std::to_string(c.Bytes));
        if (c.Code != 200)
            url += "&status=" + std::to_string(c.Code);
        HttpRequest request = Make("GET", url);
        request.MaxAnswerBytes = CT_LIMIT;
        auto r = SendAndWait(http, request, 20.0);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Succeeded, c.Succeeded) << r->Error;
        EXPECT_EQ(r->Code, c.Code);
        EXPECT_NE(r->Error.find(c.ErrorContains), std::string::npos) << r->Error;
        // An answer over the limit is handed over with no body at all, not with one cut at the
        // limit.
        EXPECT_EQ(r->Body.size(), c.Succeeded ? c.Bytes : 0u);
        // Stopped early: the server got rid of little more than the socket buffers hold.
        const std::size_t produced = server.TakeProduced();
        if (c.Bytes == CT_HUGE)
        {
            // A quarter is 50 MiB, far above the limit of 256 KiB, so the check leaves ample room
            // for socket buffers and still fails if the whole body is transferred.
            EXPECT_LT(produced, CT_HUGE / 4);
        }
    }
}

TEST(HttpClientTest, TheDefaultLimitTakesSmallAnswersAndRefusesLargeOnes)
{
    LocalServer<httplib::Server> server;
    HttpClient http;
    for (const auto& [bytes, succeeded] :
         std::vector<std::pair<std::size_t, bool>>{{HttpClient::CT_DEFAULT_MAX_ANSWER_BYTES, true},
                                                   {HttpClient::CT_DEFAULT_MAX_ANSWER_BYTES + 1, false}})
    {
        // Sets no MaxAnswerBytes, so the client's default applies. The chunked route declares no
        // length, so the size shows only as the body arrives.
        auto r = SendAndWait(
            http, Make("GET", Url(server.Port(), "/stream/chunked?bytes=" + std::to_string(bytes))));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Succeeded, succeeded) << bytes << " " << r->Error;
    }
}

TEST(HttpClientTest, RequestsRunConcurrentlyOnTheWorker)
{
    TumbleTest::SilentServer silent;
    LocalServer<httplib::Server> server;
    HttpClient http;
    // A stuck request must not hold back the others.
    std::optional<HttpResponse> slow;
    // The timeout of 5 seconds is longer than the 4 the loop below may take, so this request is
    // still open when the others are done.
    http.Send(Make("GET", Url(silent.Port(), "/ok"), {}, {}, 5.0), [&](const HttpResponse& r) { slow = r; });
    int done = 0;
    for (int i = 0; i < 20; ++i)
        http.Send(Make("GET", Url(server.Port(), "/ok")),
                  [&](const HttpResponse& r)
                  {
                      // Callbacks run inside DispatchCompletions on the test's own thread, so a
                      // plain int is enough.
                      done += r.Succeeded ? 1 : 0;
                      if (!r.Succeeded)
                          ADD_FAILURE() << r.Code << " " << r.Error;
                  });
    ASSERT_TRUE(TumbleTest::PumpUntil([&] { http.DispatchCompletions(); }, [&] { return done == 20; }, 4.0));
    EXPECT_FALSE(slow.has_value());
}

TEST(HttpClientTest, ARequestSentByACallbackCompletesInALaterDispatch)
{
    LocalServer<httplib::Server> server;
    HttpClient http;
    bool second = false;
    http.Send(Make("GET", Url(server.Port(), "/ok")),
              [&](const HttpResponse&)
              {
                  http.Send(Make("GET", Url(server.Port(), "/ok")),
                            [&](const HttpResponse&) { second = true; });
                  // Finished while the first dispatch is still running.
                  ASSERT_TRUE(http.WaitForCompletion(10.0));
              });
    ASSERT_TRUE(http.WaitForCompletion(10.0));
    // A dispatch takes only what had finished when it began. Otherwise a callback that sends
    // again, like this one, could keep a single dispatch going without end.
    EXPECT_EQ(http.DispatchCompletions(), 1u);
    EXPECT_FALSE(second);
    EXPECT_EQ(http.DispatchCompletions(), 1u);
    EXPECT_TRUE(second);
}

TEST(HttpClientTest, ACallbackThatThrowsLeavesTheOtherCompletionsQueued)
{
    LocalServer<httplib::Server> server;
    HttpClient http;
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i)
        http.Send(Make("GET", Url(server.Port(), "/ok")),
                  [&ran, i](const HttpResponse&)
                  {
                      // Recorded before the throw, so the callback that fails counts as having run
                      // and must not be run again. Whichever answer is dispatched first throws,
                      // which is why the list is sorted before it is compared.
                      ran.push_back(i);
                      if (ran.size() == 1)
                          throw std::runtime_error("listener failed");
                  });
    // Let all three finish before the dispatch, so that the two after the throw were taken with it.
    ASSERT_TRUE(TumbleTest::PumpUntil([] {}, [&] { return server.Requests().size() == 3; }));
    // The server records a request before its answer is sent, so three records do not yet mean
    // that the client has three answers.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_THROW(http.DispatchCompletions(), std::runtime_error);
    EXPECT_EQ(ran.size(), 1u);
    ASSERT_TRUE(TumbleTest::PumpUntil([&] { http.DispatchCompletions(); }, [&] { return ran.size() == 3; }));
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2})); // each ran once
}

TEST(HttpClientTest, CancelledAndAbandonedRequestsRunNoCallback)
{
    TumbleTest::SilentServer silent;
    LocalServer<httplib::Server> server;
    bool called = false;
    {
        // The inner block destroys the client while the second request is unanswered, so the final
        // check also covers callbacks run by its destructor.
        HttpClient http;
        auto id =
            http.Send(Make("GET", Url(server.Port(), "/ok")), [&](const HttpResponse&) { called = true; });
        http.Cancel(id);
        EXPECT_EQ(http.PendingCount(), 0u);
        // Gives the cancelled request time to be answered, so the dispatch would find a completion
        // if cancelling had only hidden it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(http.DispatchCompletions(), 0u);
        // Left in flight when the client goes away.
        http.Send(Make("GET", Url(silent.Port(), "/ok")), [&](const HttpResponse&) { called = true; });
    }
    EXPECT_FALSE(called);
}

TEST(HttpClientTest, HttpsVerifiesTheServerAgainstTheTrustedCa)
{
    TumbleTest::TempDir dir;
    const auto certs = TumbleTest::Certificates::Make(dir.Path());
    LocalServer<httplib::SSLServer> server(certs.ServerCert.c_str(), certs.ServerKey.c_str());
    HttpClient http;

    auto trusted =
        SendAndWait(http, Make("GET", Url(server.Port(), "/ok", true), {}, {}, 30.0, certs.CaCert.string()));
    ASSERT_TRUE(trusted);
    EXPECT_TRUE(trusted->Succeeded) << trusted->Error;
    EXPECT_EQ(trusted->Body, R"({"hello":"world"})");

    // Without the private CA the certificate is refused: verification is never turned off.
    auto untrusted = SendAndWait(http, Make("GET", Url(server.Port(), "/ok", true)));
    ASSERT_TRUE(untrusted);
    EXPECT_FALSE(untrusted->Succeeded);
    // The handshake fails before any HTTP is exchanged, so there is no status to report.
    EXPECT_EQ(untrusted->Code, 0);
    EXPECT_NE(untrusted->Error.find("certificate"), std::string::npos) << untrusted->Error;
}

// A shipped bundle stands in for the system's CA folder: the server is trusted when the bundle (or
// the private CA beside it) holds its CA, and refused when neither does.
TEST(HttpClientTest, AShippedCaBundleReplacesTheSystemFolder)
{
    TumbleTest::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "other");
    const auto certs = TumbleTest::Certificates::Make(dir.Path());
    // A second, unrelated CA. It needs a folder of its own so that its files do not replace those
    // of the first.
    const auto other = TumbleTest::Certificates::Make(dir.Path() / "other");
    LocalServer<httplib::SSLServer> server(certs.ServerCert.c_str(), certs.ServerKey.c_str());
    HttpClient http;
    const struct
    {
        const char* Name;
        std::string Bundle, Extra;
        bool Trusted;
    } cases[] = {
        {"the bundle holds the CA", certs.CaCert.string(), "", true},
        {"another bundle", other.CaCert.string(), "", false},
        {"another bundle with the private CA", other.CaCert.string(), certs.CaCert.string(), true},
        {"the private CA with another bundle", certs.CaCert.string(), other.CaCert.string(), true},
    };
    // One client serves all the cases, and a refused one stands between trusted ones, so trust
    // gained by one request must not carry over to the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        HttpRequest request = Make("GET", Url(server.Port(), "/ok", true), {}, {}, 30.0, c.Extra);
        request.CaBundle = c.Bundle;
        auto answer = SendAndWait(http, std::move(request));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Succeeded, c.Trusted) << answer->Error;
        if (!c.Trusted)
        {
            EXPECT_NE(answer->Error.find("certificate"), std::string::npos) << answer->Error;
        }
    }
    // A bundle that is not there fails the request before it is sent, with or without the private CA.
    for (const std::string& extra : {certs.CaCert.string(), std::string()})
    {
        SCOPED_TRACE(extra.empty() ? "the bundle alone" : "the bundle and the private CA");
        HttpRequest unreadable = Make("GET", Url(server.Port(), "/ok", true), {}, {}, 30.0, extra);
        unreadable.CaBundle = (dir.Path() / "missing.pem").string();
        auto answer = SendAndWait(http, std::move(unreadable));
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->Succeeded);
        // The exact text tells this failure apart from a refused certificate, which would also
        // leave the request unsuccessful.
        EXPECT_EQ(answer->Error, "The CA bundle cannot be read.");
    }
}

} // namespace
