#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Platform/WebSocket.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace SW::Appendix
{

// Holds at most one websocket connection to m_socketURL (the "socket_url" setting) and republishes
// its events on the main thread. The frame loop calls Update once per frame.
//
//   auto token = SocketManager::OnSocketMessageReceived.Subscribe([](const std::string& text) { ... });
//   SocketManager::Instance().Connect();
//   SocketManager::Instance().Send("Ping!");
class SocketManager
{
public:
    static inline Engine::Event<> OnSocketConnected;
    static inline Engine::Event<std::uint16_t> OnSocketClosed;
    static inline Engine::Event<const std::string&> OnSocketFailed;
    static inline Engine::Event<const std::string&> OnSocketMessageReceived;

    static SocketManager& Instance();
    SocketManager();
    // Disconnects, as the app does when it quits.
    ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    // Starts connecting without blocking. A connection kept from an earlier Connect is dropped.
    void Connect();
    // One text frame when the connection is open; otherwise nothing.
    void Send(std::string_view _message);
    // Cancels an attempt, or closes an open connection and waits (briefly) for the close; then forgets it.
    void Disconnect();
    // Delivers what the connection queued since the last frame.
    void Update();
    void OnApplicationQuit() { Disconnect(); }

    bool HasSocket() const { return m_socket != nullptr; }
    Engine::WebSocketState State() const;
    const std::string& SocketURL() const { return m_socketURL; }
    void SetSocketURL(std::string url) { m_socketURL = std::move(url); }

    // Bytes as UTF-8 text; invalid sequences become U+FFFD.
    static std::string DecodeUtf8(const std::vector<std::uint8_t>& bytes);

    static constexpr double CT_CLOSE_WAIT_SECONDS = 2.0;

private:
    void OnWebSocketOpened();
    void OnWebSocketError(const std::string& _error);
    void OnWebSocketClosed(std::uint16_t _code);
    void OnWebSocketMessageReceived(const std::vector<std::uint8_t>& _data);

    std::string m_socketURL;
    std::unique_ptr<Engine::WebSocket> m_socket;
};

} // namespace SW::Appendix
