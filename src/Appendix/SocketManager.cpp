/*
 * Runs one websocket for the app and passes its news on through four static events. Connect builds
 * a socket, points its handlers at the private OnWebSocket methods and starts it; DispatchEvents,
 * called from Update and once more during Disconnect, delivers what has queued up. Message bytes
 * pass through DecodeUtf8 first, so subscribers get well-formed text. Nothing arrives unless
 * Update keeps being called.
 */
#include "Appendix/SocketManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Settings.hpp"

namespace SW::Appendix
{

SocketManager& SocketManager::Instance()
{
    static SocketManager instance;
    return instance;
}

SocketManager::SocketManager() : m_socketURL(Engine::Settings::Current().SocketUrl) {}

SocketManager::~SocketManager()
{
    Disconnect();
}

Engine::WebSocketState SocketManager::State() const
{
    return m_socket ? m_socket->State() : Engine::WebSocketState::Closed;
}

void SocketManager::Connect()
{
    const auto& settings = Engine::Settings::Current();
    // The address was copied from the settings at construction, so SetSocketURL takes effect at
    // the next Connect, while the CA settings are read afresh here.
    auto socket = std::make_unique<Engine::WebSocket>(m_socketURL, settings.CaFile, settings.CaBundle);
    socket->Handlers.OnOpen = [this] { OnWebSocketOpened(); };
    socket->Handlers.OnError = [this](const std::string& error) { OnWebSocketError(error); };
    socket->Handlers.OnClose = [this](std::uint16_t code) { OnWebSocketClosed(code); };
    socket->Handlers.OnMessage = [this](const std::vector<std::uint8_t>& data)
    { OnWebSocketMessageReceived(data); };
    m_socket = std::move(socket);
    m_socket->Connect();
}

void SocketManager::Send(std::string_view _message)
{
    if (m_socket && m_socket->State() == Engine::WebSocketState::Open)
        m_socket->Send(_message);
}

void SocketManager::Disconnect()
{
    if (!m_socket)
        return;
    if (m_socket->State() == Engine::WebSocketState::Connecting)
    {
        m_socket->CancelConnection();
    }
    else if (m_socket->State() == Engine::WebSocketState::Open)
    {
        // Blocks the caller for up to CT_CLOSE_WAIT_SECONDS.
        m_socket->CloseAndWait(CT_CLOSE_WAIT_SECONDS);
        // The close is reported before the handlers are detached.
        m_socket->DispatchEvents();
    }
    // The handlers capture this, so they are cleared before the socket is released and its
    // teardown cannot call back into the manager.
    m_socket->Handlers = {};
    m_socket.reset();
}

void SocketManager::Update()
{
    if (m_socket)
        m_socket->DispatchEvents();
}

void SocketManager::OnWebSocketOpened()
{
    OnSocketConnected.Invoke();
}

void SocketManager::OnWebSocketError(const std::string& _error)
{
    OnSocketFailed.Invoke(_error);
}

void SocketManager::OnWebSocketClosed(std::uint16_t _code)
{
    OnSocketClosed.Invoke(_code);
}

void SocketManager::OnWebSocketMessageReceived(const std::vector<std::uint8_t>& _data)
{
    OnSocketMessageReceived.Invoke(DecodeUtf8(_data));
}

std::string SocketManager::DecodeUtf8(const std::vector<std::uint8_t>& bytes)
{
    static constexpr std::string_view CT_REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size())
    {
        const std::uint8_t b = bytes[i];
        std::size_t length = 0;
        // Smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
        // 0, below 0x80, and is refused.
        std::uint32_t min = 0;
        if (b < 0x80)
            length = 1;
        else if ((b & 0xE0) == 0xC0)
            length = 2, min = 0x80;
        else if ((b & 0xF0) == 0xE0)
            length = 3, min = 0x800;
        else if ((b & 0xF8) == 0xF0)
            length = 4, min = 0x10000;
        // Length stays 0 for a stray continuation byte or a lead of F8 and above; the second test
        // catches a sequence cut off by the end of the data.
        bool valid = length > 0 && i + length <= bytes.size();
        // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, so cp goes 0x2,
        // 0x82, 0x20AC.
        std::uint32_t cp = length == 1 ? b : (b & (0xFF >> (length + 1)));
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (bytes[i + k] & 0x3F);
        }
        valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid)
        {
            out.append(reinterpret_cast<const char*>(&bytes[i]), length);
            i += length;
        }
        else
        {
            out += CT_REPLACEMENT;
            // Skips a single byte, so a good character after a broken lead survives: E2 41 becomes
            // U+FFFD followed by "A".
            ++i;
        }
    }
    return out;
}

} // namespace SW::Appendix
