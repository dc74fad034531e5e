#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine
{

enum class WebSocketState : std::int32_t
{
    Connecting = 0,
    Open = 1,
    Closing = 2,
    Closed = 3,
};

// One websocket client connection (ws:// or wss://, certificates verified) on Boost.Beast. The
// connection works on its own thread; every event is queued and handed to the handlers on the thread
// that calls DispatchEvents (the main thread, once per frame).
//
//   Engine::WebSocket socket("ws://127.0.0.1:9000/");
//   socket.Handlers.OnMessage = [](const std::vector<std::uint8_t>& bytes) { ... };
//   socket.Connect();
//   each frame: socket.DispatchEvents();
class WebSocket
{
public:
    struct EventHandlers
    {
        std::function<void()> OnOpen;
        std::function<void(std::uint16_t closeCode)> OnClose;
        std::function<void(const std::string& error)> OnError;
        std::function<void(const std::vector<std::uint8_t>& data)> OnMessage;
    };

    // The parts of a ws:// or wss:// address.
    struct Address
    {
        bool Secure = false;
        std::string Host;
        std::string Port;
        std::string Target = "/";
        [[nodiscard]] static bool TryParse(std::string_view url, std::optional<Address>& out);
    };

    // Certificates are always verified. `caFile` is a PEM bundle trusted beside the system's (a private
    // server's CA); `caBundle` a PEM bundle trusted in place of the system's CA folder, as the HTTP
    // client takes them (a phone has no /etc/ssl/certs and ships its own; it is read as the assets
    // are, so it may lie inside the app package). With both, the two are trusted.
    explicit WebSocket(std::string url, std::string caFile = {}, std::string caBundle = {});
    // Drops the connection without a closing handshake; no handler runs afterwards.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    EventHandlers Handlers;

    // Starts connecting without blocking. A bad address is reported through OnError.
    void Connect();
    // One text frame, only while open; otherwise nothing happens.
    void Send(std::string_view text);
    // Stops a connection attempt; nothing is reported for it.
    void CancelConnection();
    // Starts the closing handshake of an open connection.
    void Close(std::uint16_t code = 1000);
    // Close, then waits up to `seconds` for the server's answer; false when it did not come in time.
    bool CloseAndWait(double seconds, std::uint16_t code = 1000);

    WebSocketState State() const;
    const std::string& Url() const { return m_url; }

    // Hands the queued events to the handlers in arrival order; answers how many.
    std::size_t DispatchEvents();
    // Blocks until an event is queued or `seconds` pass (tools and tests).
    bool WaitForEvent(double seconds);

    // "Normal", "Away", "ProtocolError" ... for the close codes of the protocol; "Undefined" otherwise.
    static std::string CloseCodeName(std::uint16_t code);

    struct Impl;

private:
    std::string m_url;
    std::string m_caFile;
    std::string m_caBundle;
    std::shared_ptr<Impl> m_impl;
};

} // namespace Engine
