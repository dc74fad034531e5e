/*
 * Runs the socket manager against small local servers and checks which events it raises, and in
 * what order, for messages, closes, failures, cancelled attempts and reconnects. The fixture turns
 * each event into a short text in m_log. Network events are queued and delivered by Update, which
 * the tests call through FrameUntil in place of the game's frame. Disconnect on an open socket
 * reports the close before it returns, without a further Update. The last test uses no connection
 * and checks how bytes become text.
 */
#include "Appendix/SocketManager.hpp"

#include "Engine/Platform/Settings.hpp"
#include "Engine/Platform/WebSocketTestServer.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Appendix::SocketManager;

// Records the manager's four events in order.
class SocketManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tokens.push_back(SocketManager::OnSocketConnected.Subscribe([this] { m_log.push_back("open"); }));
        m_tokens.push_back(SocketManager::OnSocketClosed.Subscribe(
            [this](std::uint16_t code)
            { m_log.push_back("closed " + Engine::WebSocket::CloseCodeName(code)); }));
        // The error text is left out, so the tests do not depend on its wording.
        m_tokens.push_back(SocketManager::OnSocketFailed.Subscribe([this](const std::string&)
                                                                   { m_log.push_back("failed"); }));
        m_tokens.push_back(SocketManager::OnSocketMessageReceived.Subscribe(
            [this](const std::string& text) { m_log.push_back("message " + text); }));
    }

    // Runs frames until the condition holds or the time is up, and callers assert the result so
    // that a missing event ends the test.
    bool FrameUntil(SocketManager& manager, const std::function<bool()>& done, double seconds = 10.0)
    {
        return TumbleTest::PumpUntil([&] { manager.Update(); }, done, seconds);
    }
    bool Logged(const std::string& entry) const
    {
        return std::find(m_log.begin(), m_log.end(), entry) != m_log.end();
    }

    std::vector<std::string> m_log;
    // Declared after the log, so the subscriptions are released before the log their handlers
    // write to.
    std::vector<Engine::EventToken> m_tokens;
};

TEST_F(SocketManagerTest, EchoesPingAndReportsTheCloseOnDisconnect)
{
    TumbleTest::EchoServer server;
    Engine::Settings settings;
    settings.SocketUrl = server.Url();
    // Put in force before the manager is built, because this test expects it to take its address
    // from the settings. The others set the address themselves.
    Engine::ScopedSettings scoped(settings);
    SocketManager manager;
    EXPECT_EQ(manager.SocketURL(), server.Url());

    manager.Connect();
    EXPECT_TRUE(manager.HasSocket());
    manager.Send("too early"); // not open yet: dropped
    ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("open"); }));
    manager.Send("Ping!");
    ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("message Ping!"); }));
    manager.Disconnect();
    EXPECT_FALSE(manager.HasSocket());
    // Comparing the whole log also shows that the early message was not held back and sent once
    // the socket opened, as its echo would appear here.
    EXPECT_EQ(m_log, (std::vector<std::string>{"open", "message Ping!", "closed Normal"}));
    manager.Disconnect(); // nothing left to do
    manager.Send("after");
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(SocketManagerTest, EventsWaitForTheFrame)
{
    TumbleTest::EchoServer server;
    SocketManager manager;
    manager.SetSocketURL(server.Url());
    manager.Connect();
    ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("open"); }));
    manager.Send("héllo");
    // Gives the echo time to come back while no frame runs. The accented letter takes two bytes in
    // UTF-8, so the round trip covers more than ASCII.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(Logged("message héllo")); // arrived, but queued until the next frame
    manager.Update();
    EXPECT_TRUE(Logged("message héllo"));
}

TEST_F(SocketManagerTest, DisconnectDuringTheAttemptCancelsIt)
{
    TumbleTest::SilentServer silent; // takes the connection, never answers the upgrade
    SocketManager manager;
    manager.SetSocketURL("ws://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    manager.Connect();
    // Lets the attempt reach the server, so that the cancellation meets a handshake in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    manager.Update();
    EXPECT_EQ(manager.State(), Engine::WebSocketState::Connecting);
    manager.Disconnect();
    EXPECT_FALSE(manager.HasSocket());
    // One more frame would deliver anything still queued. A cancelled attempt reports neither a
    // close nor a failure.
    manager.Update();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SocketManagerTest, FailuresAndServerClosesAreReported)
{
    {
        SocketManager manager;
        manager.SetSocketURL("ws://127.0.0.1:" + std::to_string(TumbleTest::ClosedPort()) + "/");
        manager.Connect();
        ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("failed"); }));
        // The failure is the first event, so no open was reported before it.
        EXPECT_EQ(m_log.front(), "failed");
    }
    // Cleared after the manager's scope has ended, so the next part starts with an empty log.
    m_log.clear();
    {
        SocketManager manager;
        // An address with the wrong scheme is reported through the same failure event as a refused
        // connection.
        manager.SetSocketURL("http://not-a-socket/");
        manager.Connect();
        ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("failed"); }));
    }
    m_log.clear();
    {
        TumbleTest::EchoServer server;
        SocketManager manager;
        manager.SetSocketURL(server.Url());
        manager.Connect();
        ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("open"); }));
        // The test server responds to this text by closing the connection, which must count as a
        // close and not as a failure.
        manager.Send("bye");
        ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("closed Away"); }));
        EXPECT_FALSE(Logged("failed"));
    }
}

TEST_F(SocketManagerTest, ASecondConnectReplacesTheFirst)
{
    TumbleTest::EchoServer server;
    SocketManager manager;
    manager.SetSocketURL(server.Url());
    manager.Connect();
    ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("open"); }));
    // Called while the first connection is open. The second "open" and the server's count of two
    // show that a new connection was made.
    manager.Connect();
    ASSERT_TRUE(FrameUntil(manager, [&] { return std::count(m_log.begin(), m_log.end(), "open") == 2; }));
    EXPECT_EQ(server.Accepted(), 2);
    manager.Send("Ping!");
    ASSERT_TRUE(FrameUntil(manager, [&] { return Logged("message Ping!"); }));
    // A first connection that was still in use could have echoed the text as well.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "message Ping!"), 1);
}

TEST(SocketManagerDecodeTest, BytesBecomeUtf8TextWithReplacements)
{
    struct Case
    {
        std::vector<std::uint8_t> Bytes;
        std::string Text;
    };
    // Valid sequences pass unchanged, and each bad byte becomes one replacement character, EF BF
    // BD: the overlong pair gives two and the three surrogate bytes give three. The text with "b"
    // is split in two because b is a hex digit and would otherwise be read as part of the escape
    // before it.
    const std::vector<Case> cases = {
        {{'P', 'i', 'n', 'g', '!'}, "Ping!"},
        {{0xC3, 0xA9}, "\xC3\xA9"},
        {{0xF0, 0x9F, 0x8D, 0x8E}, "\xF0\x9F\x8D\x8E"},
        {{0xC3}, "\xEF\xBF\xBD"},                                     // truncated
        {{0xC0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong
        {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {{'a', 0xFF, 'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SocketManager::DecodeUtf8(c.Bytes), c.Text);
}

} // namespace
