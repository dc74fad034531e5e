/*
 * Tests the splitting of WebSocket addresses and then live connections to an echo server, with and
 * without TLS. The connection tests share one helper that turns socket events into lines of text,
 * "open", the message itself, "error ..." or "close ...", and pumps the socket until a condition
 * on those lines holds. The tests then compare the lines and the socket's state. Certificates are
 * made afresh in a temporary folder, so trust depends only on the CA files handed to each socket.
 */
#include "Engine/Platform/WebSocket.hpp"

#include "Engine/Platform/WebSocketTestServer.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string_view>

namespace
{
using Engine::WebSocket;

TEST(WebSocketAddressTest, ParsesWsAndWssAddresses)
{
    // The defaults let a refused address be written with just its text and false.
    struct Case
    {
        std::string Url;
        bool Ok;
        bool Secure = false;
        std::string Host = {};
        std::string Port = {};
        std::string Target = {};
    };
    // A missing port becomes 443 for wss and 80 for ws, and a missing path becomes "/". The query
    // stays in the target, and the brackets around an IPv6 host are removed. Refused are other
    // schemes, an empty host, a user part, and ports that are not numbers or exceed 65535.
    const std::vector<Case> cases = {
        {"ws://127.0.0.1:9000/echo?x=1", true, false, "127.0.0.1", "9000", "/echo?x=1"},
        {"wss://example.org", true, true, "example.org", "443", "/"},
        {"ws://host", true, false, "host", "80", "/"},
        {"ws://[::1]:81/a", true, false, "::1", "81", "/a"},
        {"http://host/", false},
        {"ws://", false},
        {"ws://:80/", false},
        {"ws://user@host/", false},
        {"ws://host:99999/", false},
        {"ws://host:8x/", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Url);
        std::optional<WebSocket::Address> a;
        // ASSERT leaves the test on a mismatch, so the address is not read below when parsing
        // failed unexpectedly.
        ASSERT_EQ(WebSocket::Address::TryParse(c.Url, a), c.Ok);
        if (!c.Ok)
            continue;
        EXPECT_EQ(a->Secure, c.Secure);
        EXPECT_EQ(a->Host, c.Host);
        EXPECT_EQ(a->Port, c.Port);
        EXPECT_EQ(a->Target, c.Target);
    }
}

// Runs one connection until `done`; answers what happened, in order.
std::vector<std::string> Converse(WebSocket& socket, const std::vector<std::string>& send,
                                  const std::function<bool(const std::vector<std::string>&)>& done)
{
    std::vector<std::string> log;
    // Sending starts here, after "open" is logged, so no echo can come before it in the log.
    socket.Handlers.OnOpen = [&]
    {
        log.push_back("open");
        for (const auto& s : send)
            socket.Send(s);
    };
    socket.Handlers.OnMessage = [&](const std::vector<std::uint8_t>& d)
    { log.push_back(std::string(d.begin(), d.end())); };
    socket.Handlers.OnError = [&](const std::string& e) { log.push_back("error " + e); };
    socket.Handlers.OnClose = [&](std::uint16_t code) { log.push_back("close " + std::to_string(code)); };
    // The handlers are set before connecting so that the first event already finds them.
    socket.Connect();
    TumbleTest::PumpUntil(
        [&]
        {
            // The short wait keeps the loop from spinning while nothing has arrived.
            socket.WaitForEvent(0.05);
            socket.DispatchEvents();
        },
        [&] { return done(log); });
    return log;
}

TEST(WebSocketTest, SecureEchoWithThePrivateCaAndOrderedMessages)
{
    // Locals are destroyed in reverse order, so the socket and the server are gone before the
    // folder with their certificates.
    TumbleTest::TempDir dir;
    const auto certs = TumbleTest::Certificates::Make(dir.Path());
    TumbleTest::EchoServer server(&certs);
    WebSocket socket(server.Url(), certs.CaCert.string());
    // Four lines are "open" and the three echoes.
    auto log = Converse(socket, {"one", "two", "three"}, [](const auto& l) { return l.size() >= 4; });
    EXPECT_EQ(log, (std::vector<std::string>{"open", "one", "two", "three"}));
    EXPECT_EQ(socket.State(), Engine::WebSocketState::Open);
    EXPECT_TRUE(socket.CloseAndWait(5.0));
    socket.DispatchEvents();
    EXPECT_EQ(log.back(), "close 1000");
    EXPECT_EQ(socket.State(), Engine::WebSocketState::Closed);
}

TEST(WebSocketTest, AnUntrustedCertificateIsRefused)
{
    TumbleTest::TempDir dir;
    const auto certs = TumbleTest::Certificates::Make(dir.Path());
    TumbleTest::EchoServer server(&certs);
    // No CA is passed, so nothing vouches for the server's freshly made certificate.
    WebSocket socket(server.Url());
    auto log = Converse(socket, {}, [](const auto& l) { return !l.empty(); });
    ASSERT_FALSE(log.empty());
    // rfind with position 0 matches only at the start of the line.
    EXPECT_EQ(log.front().rfind("error ", 0), 0u) << log.front();
    EXPECT_NE(socket.State(), Engine::WebSocketState::Open);
}

// The shipped bundle stands in for the system's CA folder as it does for HTTP: the server is trusted
// when the bundle (or the private CA beside it) holds its CA, refused when neither does, and a bundle
// that cannot be read stops the connection before it starts.
TEST(WebSocketTest, AShippedCaBundleReplacesTheSystemsCertificates)
{
    TumbleTest::TempDir dir;
    // A folder of its own keeps the second set of certificates apart from the server's.
    std::filesystem::create_directories(dir.Path() / "other");
    const auto certs = TumbleTest::Certificates::Make(dir.Path());
    // This CA did not sign the server's certificate, so on its own it must lead to a refusal.
    const auto other = TumbleTest::Certificates::Make(dir.Path() / "other");
    TumbleTest::EchoServer server(&certs);
    const std::string missing = (dir.Path() / "missing.pem").string();
    const struct
    {
        const char* Name;
        // The table lists the bundle first, but the socket's constructor takes the private CA
        // before the bundle.
        std::string Bundle, Extra;
        const char* First; // the first event ("open"), or a part of the error that comes instead
    } cases[] = {
        {"the bundle holds the CA", certs.CaCert.string(), "", "open"},
        {"another bundle", other.CaCert.string(), "", "certificate"},
        {"another bundle with the private CA", other.CaCert.string(), certs.CaCert.string(), "open"},
        {"the private CA with another bundle", certs.CaCert.string(), other.CaCert.string(), "open"},
        {"a bundle that is not there", missing, "", "The CA bundle cannot be read."},
        {"a private CA that is not there", certs.CaCert.string(), missing, "The CA bundle cannot be read."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        WebSocket socket(server.Url(), c.Extra, c.Bundle);
        auto log = Converse(socket, {}, [](const auto& l) { return !l.empty(); });
        ASSERT_FALSE(log.empty());
        // Comparing through string_view compares the text; two plain char pointers would be
        // compared by address.
        const bool opens = std::string_view(c.First) == "open";
        if (opens)
            EXPECT_EQ(log.front(), "open");
        else
            EXPECT_TRUE(log.front().starts_with("error ") && log.front().find(c.First) != std::string::npos)
                << log.front();
        // Checks both directions: open where expected, and not open after any of the errors.
        EXPECT_EQ(socket.State() == Engine::WebSocketState::Open, opens);
    }
}

TEST(WebSocketTest, DestroyingAnOpenSocketIsQuickAndSilent)
{
    TumbleTest::EchoServer server;
    // Taken before the connection is made, so the two seconds cover connecting as well as
    // destroying the socket.
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope destroys the socket while it is still open, with no close call before
        // it, so its destructor runs before the time is checked.
        WebSocket socket(server.Url());
        auto log = Converse(socket, {}, [](const auto& l) { return !l.empty(); });
        ASSERT_EQ(log, std::vector<std::string>{"open"});
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

} // namespace
