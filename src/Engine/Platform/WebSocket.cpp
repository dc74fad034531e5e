/*
 * Runs a websocket client connection on its own thread and hands what happens there to the owner
 * as queued events. The owner's calls are posted to an io_context, where a Session for a plain or
 * TLS stream resolves, connects, secures the link if asked, shakes hands and then reads in a loop.
 * Results travel back through Impl: an atomic state, and an event queue under a mutex that
 * DispatchEvents empties on the caller's thread. Connect has to come first, since it creates Impl;
 * before that the other calls return at once.
 */
#include "Engine/Platform/WebSocket.hpp"

#include "Engine/Core/Assets.hpp"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <type_traits>

namespace Engine
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

namespace WebSocketDetail
{
// Which fields count depends on the kind: Close fills Code, Error fills Text and Message fills
// Data. Open carries nothing more.
struct QueuedEvent
{
    enum class Kind
    {
        Open,
        Close,
        Error,
        Message
    };
    Kind Type;
    std::uint16_t Code = 0;
    std::string Text;
    std::vector<std::uint8_t> Data;
};

constexpr auto CT_HANDSHAKE_TIMEOUT = std::chrono::seconds(30);
} // namespace WebSocketDetail
using namespace WebSocketDetail;

// What the connection thread shares with the owner: the event queue and the state.
struct WebSocket::Impl
{
    asio::io_context Io;
    // Keeps Io.run() from returning while no operation is pending, so the thread stays ready for
    // posted calls until the destructor stops the context.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> Work;
    std::optional<asio::ssl::context> Tls;
    std::thread Thread;
    // Atomic because both threads read and write it: the owner sets Closing or Closed ahead of the
    // posted task, the session sets the rest.
    std::atomic<WebSocketState> State{WebSocketState::Closed};

    std::mutex Mutex;
    std::condition_variable Signal;
    std::deque<QueuedEvent> Events;
    // Guarded by Mutex and never reset, so CloseAndWait still sees the close after its event has
    // left the queue.
    bool ClosedReported = false;

    // Set on the connection thread only.
    std::function<void(std::string)> SendText;
    // Like its two neighbours, it holds a shared pointer to the session. That hides whether the
    // session is plain or TLS and keeps it alive until the thread clears the callbacks.
    std::function<void(std::uint16_t)> CloseWith;
    std::function<void()> Abort;

    // The flag and the event change under one lock, so a waiter sees both or neither. The signal
    // comes after the unlock, and goes to all because WaitForEvent and CloseAndWait wait on it for
    // different conditions.
    void Push(QueuedEvent event)
    {
        {
            std::lock_guard lock(Mutex);
            if (event.Type == QueuedEvent::Kind::Close)
                ClosedReported = true;
            Events.push_back(std::move(event));
        }
        Signal.notify_all();
    }
};

namespace
{
// The websocket layers are the slowest code of the game to compile, once for each kind of session:
// Asio's own TLS stream (Beast's adds a buffer-flattening layer that only saves TLS records) and no
// permessage-deflate (never offered) keep the instantiations down.
template <bool Secure> class Session : public std::enable_shared_from_this<Session<Secure>>
{
    using Lowest = beast::tcp_stream;
    using Next = std::conditional_t<Secure, asio::ssl::stream<Lowest>, Lowest>;

public:
    Session(WebSocket::Impl& impl, WebSocket::Address address)
        : m_impl(impl), m_address(std::move(address)), m_resolver(impl.Io), m_ws(MakeStream(impl))
    {
    }

    // Cannot be part of the constructor: shared_from_this works only once make_shared has handed
    // out its pointer. Each handler captures `self`, which keeps the session alive while an
    // operation is pending.
    void Start()
    {
        m_impl.State = WebSocketState::Connecting;
        auto self = this->shared_from_this();
        m_resolver.async_resolve(m_address.Host, m_address.Port,
                                 [self](beast::error_code ec, tcp::resolver::results_type results)
                                 { self->OnResolved(ec, results); });
    }

    void Send(std::string text)
    {
        // Checked again here, since the state may have changed between the owner's call and this
        // task.
        if (m_impl.State != WebSocketState::Open)
            return;
        m_writes.push_back(std::move(text));
        // Beast allows one write at a time. Of three texts sent in a row, the first makes the size
        // 1 and starts writing; the others make it 2 and 3 and are picked up by the handler in
        // WriteNext.
        if (m_writes.size() == 1)
            WriteNext();
    }

    void Close(std::uint16_t code)
    {
        // Closing has to pass, because WebSocket::Close sets it before posting this call;
        // m_closeSent is what stops a second close.
        if (m_closeSent || (m_impl.State != WebSocketState::Open && m_impl.State != WebSocketState::Closing))
            return;
        m_closeSent = true;
        m_impl.State = WebSocketState::Closing;
        auto self = this->shared_from_this();
        m_ws.async_close(websocket::close_reason(code),
                         [self, code](beast::error_code ec)
                         {
                             if (self->m_aborted)
                                 return;
                             if (ec)
                             {
                                 self->Fail(ec);
                                 return;
                             }
                             // async_close read the peer's answer; the pending read ends aborted and reports
                             // nothing.
                             const auto answered = static_cast<std::uint16_t>(self->m_ws.reason().code);
                             // A close frame without a code leaves 0 here, and the code we sent is
                             // reported instead: Close(1000) answered by an empty frame gives
                             // 1000.
                             self->ReportClose(answered != 0 ? answered : code);
                         });
    }

    void Abort()
    {
        // Set before anything is cancelled, so that the pending handlers, which now end with an
        // error, return without queueing an event.
        m_aborted = true;
        m_resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().close(ignored);
        m_impl.State = WebSocketState::Closed;
    }

private:
    static Next MakeStream(WebSocket::Impl& impl)
    {
        if constexpr (Secure)
            return Next(impl.Io, *impl.Tls);
        else
            return Next(impl.Io);
    }

    // The check the connection steps share. True means the handler must return without starting
    // another operation. An abort is tested first because it ends silently, while an error is
    // reported.
    bool Stop(beast::error_code ec)
    {
        if (m_aborted)
            return true;
        if (ec)
        {
            Fail(ec);
            return true;
        }
        return false;
    }

    // Queues the error and then the close, so OnError runs before OnClose. A broken link can fail
    // the pending read and a write alike; only the first failure is reported.
    void Fail(beast::error_code ec)
    {
        if (m_closeReported)
            return;
        m_impl.Push(QueuedEvent{QueuedEvent::Kind::Error, 0, ec.message(), {}});
        ReportClose(1006); // abnormal: no close frame
    }

    void ReportClose(std::uint16_t code)
    {
        if (m_closeReported)
            return;
        // Limits the session to one Close event, whichever of the read, write or close operations
        // ends first.
        m_closeReported = true;
        m_impl.State = WebSocketState::Closed;
        m_impl.Push(QueuedEvent{QueuedEvent::Kind::Close, code, {}, {}});
    }

    void OnResolved(beast::error_code ec, const tcp::resolver::results_type& results)
    {
        if (Stop(ec))
            return;
        auto& lowest = beast::get_lowest_layer(m_ws);
        lowest.expires_after(CT_HANDSHAKE_TIMEOUT);
        auto self = this->shared_from_this();
        lowest.async_connect(results,
                             [self](beast::error_code ec, const tcp::endpoint&) { self->OnConnected(ec); });
    }

    void OnConnected(beast::error_code ec)
    {
        if (Stop(ec))
            return;
        auto self = this->shared_from_this();
        if constexpr (Secure)
        {
            auto& tls = m_ws.next_layer();
            // Puts the host name into the TLS greeting (SNI), so a server with several names can
            // choose the right certificate. It must be set before the handshake.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), m_address.Host.c_str()))
            {
                Fail(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
                return;
            }
            tls.set_verify_mode(asio::ssl::verify_peer);
            // verify_peer checks the certificate chain; this adds the check that the certificate
            // was issued for this host.
            tls.set_verify_callback(asio::ssl::host_name_verification(m_address.Host));
            tls.async_handshake(asio::ssl::stream_base::client,
                                [self](beast::error_code ec) { self->OnSecured(ec); });
        }
        else
        {
            // A plain connection has nothing to secure and joins the common path with the
            // successful code.
            OnSecured(ec);
        }
    }

    void OnSecured(beast::error_code ec)
    {
        if (Stop(ec))
            return;
        // The TCP stream's own timer must be off before the websocket layer's timeouts take over.
        // Those also bound the closing handshake, so async_close cannot wait forever.
        beast::get_lowest_layer(m_ws).expires_never();
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        const std::string host = m_address.Host + ":" + m_address.Port;
        auto self = this->shared_from_this();
        m_ws.async_handshake(host, m_address.Target, [self](beast::error_code ec) { self->OnHandshake(ec); });
    }

    void OnHandshake(beast::error_code ec)
    {
        if (Stop(ec))
            return;
        // Set before the event is queued, so an OnOpen handler can call Send straight away.
        m_impl.State = WebSocketState::Open;
        m_impl.Push(QueuedEvent{QueuedEvent::Kind::Open, 0, {}, {}});
        ReadNext();
    }

    // Keeps one read pending while the connection is open. Beast also handles pings and the peer's
    // close frame inside it.
    void ReadNext()
    {
        auto self = this->shared_from_this();
        m_ws.async_read(m_buffer, [self](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec)
    {
        if (m_aborted)
            return;
        // The peer closed the connection in an orderly way. Tested before Stop, which would report
        // it as an error with code 1006.
        if (ec == websocket::error::closed)
        {
            ReportClose(static_cast<std::uint16_t>(m_ws.reason().code));
            return;
        }
        if (ec && m_closeSent)
            return; // the close operation reports
        if (Stop(ec))
            return;
        const auto data = m_buffer.cdata();
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        // The bytes are copied because the buffer is reused for the next message.
        m_impl.Push(QueuedEvent{
            QueuedEvent::Kind::Message, 0, {}, std::vector<std::uint8_t>(bytes, bytes + data.size())});
        // Without this the next read would append to the old message.
        m_buffer.consume(m_buffer.size());
        ReadNext();
    }

    void WriteNext()
    {
        m_ws.text(true);
        auto self = this->shared_from_this();
        // The buffer only points at the text, so the text stays at the front until the write has
        // completed. Adding to the back of a deque does not move it.
        m_ws.async_write(asio::buffer(m_writes.front()),
                         [self](beast::error_code ec, std::size_t)
                         {
                             self->m_writes.pop_front();
                             if (self->Stop(ec))
                                 return;
                             if (!self->m_writes.empty())
                                 self->WriteNext();
                         });
    }

    // A plain reference, since Impl holds the session through its callbacks and a shared pointer
    // back would form a cycle. The owner joins the thread before letting Impl go.
    WebSocket::Impl& m_impl;
    WebSocket::Address m_address;
    tcp::resolver m_resolver;
    websocket::stream<Next, false> m_ws;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_writes;
    // The three flags need no lock: they are used on the connection thread only.
    bool m_aborted = false;
    bool m_closeSent = false;
    bool m_closeReported = false;
};
} // namespace

namespace
{
// The certificates a secure connection trusts, as the HTTP client's ca_file and ca_bundle say.
bool TryTrust(asio::ssl::context& tls, const std::string& caFile, const std::string& caBundle,
              std::string& error)
{
    beast::error_code ec;
    // With no bundle, OpenSSL's default locations are trusted, plus caFile if given. With a bundle
    // those locations are never loaded.
    if (caBundle.empty())
    {
        tls.set_default_verify_paths(ec);
        if (!ec && !caFile.empty())
            tls.load_verify_file(caFile, ec);
        if (ec)
            error = ec.message();
        return !ec;
    }
    for (const std::string* path : {&caBundle, &caFile})
    {
        if (path->empty())
            continue;
        // Read through Assets and passed on as memory, because a bundle inside an app package is
        // not a file OpenSSL could open.
        const auto pem = Assets::ReadFile(*path);
        if (pem)
            tls.add_certificate_authority(asio::buffer(*pem), ec);
        if (!pem || ec)
        {
            error = "The CA bundle cannot be read.";
            return false;
        }
    }
    return true;
}
} // namespace

bool WebSocket::Address::TryParse(std::string_view url, std::optional<Address>& out)
{
    out.reset();
    Address address;
    if (url.starts_with("wss://"))
    {
        address.Secure = true;
        url.remove_prefix(6);
    }
    else if (url.starts_with("ws://"))
    {
        url.remove_prefix(5);
    }
    else
    {
        return false;
    }
    // Without a slash this is npos: the whole rest becomes the authority and Target keeps its "/".
    const std::size_t slash = url.find('/');
    std::string_view authority = url.substr(0, slash);
    if (slash != std::string_view::npos)
        address.Target = std::string(url.substr(slash));
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return false;
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address has colons of its own, so brackets set it apart. In "[::1]:8080" the bracket
    // closes at index 4, the host is the 3 characters from index 1, "::1", and the port starts at
    // index 6.
    if (authority.front() == '[')
    {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size())
        {
            if (authority[close + 1] != ':')
                return false;
            port = authority.substr(close + 2);
        }
    }
    else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos)
    {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty())
        return false;
    if (!port.empty())
    {
        // The length and digit checks come first so that std::stoi cannot throw: five digits are
        // at most 99999. "65536" is refused.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) > 65535)
            return false;
    }
    address.Host = std::string(host);
    // "host:" with nothing after the colon also gets the default port.
    address.Port = port.empty() ? (address.Secure ? "443" : "80") : std::string(port);
    out = std::move(address);
    return true;
}

WebSocket::WebSocket(std::string url, std::string caFile, std::string caBundle)
    : m_url(std::move(url)), m_caFile(std::move(caFile)), m_caBundle(std::move(caBundle))
{
}

WebSocket::~WebSocket()
{
    // No thread exists if Connect was never called or ended early on a bad address or unreadable
    // certificates.
    if (!m_impl || !m_impl->Thread.joinable())
        return;
    auto impl = m_impl;
    // Stops right after the abort: timers of the protocol would otherwise keep the thread for their full
    // time.
    asio::post(impl->Io,
               [impl]
               {
                   if (impl->Abort)
                       impl->Abort();
                   // Makes run() return although the work guard is still held; otherwise the join
                   // below would never end.
                   impl->Io.stop();
               });
    if (impl->Thread.joinable())
        impl->Thread.join();
}

void WebSocket::Connect()
{
    if (m_impl)
        return; // one connection per object
    // Kept even when connecting fails, so a second Connect does nothing and a new attempt needs a
    // new object.
    m_impl = std::make_shared<Impl>();
    std::optional<Address> address;
    if (!Address::TryParse(m_url, address))
    {
        // Queued like the other events: OnError runs at the next DispatchEvents, not inside
        // Connect. The state stays Closed and no thread starts.
        m_impl->Push(QueuedEvent{QueuedEvent::Kind::Error, 0, "Invalid websocket address.", {}});
        return;
    }
    if (address->Secure)
    {
        m_impl->Tls.emplace(asio::ssl::context::tls_client);
        std::string error;
        if (!TryTrust(*m_impl->Tls, m_caFile, m_caBundle, error))
        {
            m_impl->Push(QueuedEvent{QueuedEvent::Kind::Error, 0, error, {}});
            return;
        }
    }
    m_impl->State = WebSocketState::Connecting;
    m_impl->Work.emplace(m_impl->Io.get_executor());
    Impl* impl = m_impl.get();
    // Generic over both kinds of session. It runs as the first task on the connection thread, so
    // later posted calls find the callbacks set.
    auto start = [impl](auto session)
    {
        impl->SendText = [session](std::string text) { session->Send(std::move(text)); };
        impl->CloseWith = [session](std::uint16_t code) { session->Close(code); };
        impl->Abort = [session] { session->Abort(); };
        session->Start();
    };
    if (address->Secure)
    {
        auto session = std::make_shared<Session<true>>(*impl, *address);
        asio::post(impl->Io, [start, session] { start(session); });
    }
    else
    {
        auto session = std::make_shared<Session<false>>(*impl, *address);
        asio::post(impl->Io, [start, session] { start(session); });
    }
    m_impl->Thread = std::thread(
        [impl]
        {
            try
            {
                impl->Io.run();
            }
            catch (const std::exception& e)
            {
                // Nothing of the connection may reach the game as an exception.
                impl->State = WebSocketState::Closed;
                impl->Push(QueuedEvent{QueuedEvent::Kind::Error, 0, e.what(), {}});
            }
            // Releases the session while Impl, which it refers to, still exists.
            impl->SendText = nullptr;
            impl->CloseWith = nullptr;
            impl->Abort = nullptr;
        });
}

void WebSocket::Send(std::string_view text)
{
    if (!m_impl || m_impl->State != WebSocketState::Open)
        return;
    Impl* impl = m_impl.get();
    // The text is copied, because the caller's view may be gone by the time the task runs.
    asio::post(impl->Io,
               [impl, message = std::string(text)]() mutable
               {
                   if (impl->SendText)
                       impl->SendText(std::move(message));
               });
}

void WebSocket::CancelConnection()
{
    if (!m_impl || m_impl->State != WebSocketState::Connecting)
        return;
    Impl* impl = m_impl.get();
    // Set at once, so the owner sees Closed without waiting for the connection thread.
    impl->State = WebSocketState::Closed;
    asio::post(impl->Io,
               [impl]
               {
                   if (impl->Abort)
                       impl->Abort();
               });
}

void WebSocket::Close(std::uint16_t code)
{
    if (!m_impl || m_impl->State != WebSocketState::Open)
        return;
    Impl* impl = m_impl.get();
    // Set before the task runs, so further calls to Send or Close on the owner's side already do
    // nothing.
    impl->State = WebSocketState::Closing;
    asio::post(impl->Io,
               [impl, code]
               {
                   if (impl->CloseWith)
                       impl->CloseWith(code);
               });
}

bool WebSocket::CloseAndWait(double seconds, std::uint16_t code)
{
    if (!m_impl)
        return true;
    Close(code);
    std::unique_lock lock(m_impl->Mutex);
    // Waits for the flag, not the queue, so other events ahead of the close do not matter. The
    // Close event itself stays queued, and OnClose still needs a DispatchEvents.
    return m_impl->Signal.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [this] { return m_impl->ClosedReported; });
}

WebSocketState WebSocket::State() const
{
    return m_impl ? m_impl->State.load() : WebSocketState::Closed;
}

std::size_t WebSocket::DispatchEvents()
{
    if (!m_impl)
        return 0;
    std::size_t count = 0;
    for (;;)
    {
        QueuedEvent event;
        {
            // Locked only while one event is taken out. The handler runs unlocked and may call
            // CloseAndWait, which takes the same mutex. Events that arrive meanwhile are handed
            // out in this same call.
            std::lock_guard lock(m_impl->Mutex);
            if (m_impl->Events.empty())
                break;
            event = std::move(m_impl->Events.front());
            m_impl->Events.pop_front();
        }
        // Counts events that have no handler set, too.
        ++count;
        switch (event.Type)
        {
        case QueuedEvent::Kind::Open:
            if (Handlers.OnOpen)
                Handlers.OnOpen();
            break;
        case QueuedEvent::Kind::Close:
            if (Handlers.OnClose)
                Handlers.OnClose(event.Code);
            break;
        case QueuedEvent::Kind::Error:
            if (Handlers.OnError)
                Handlers.OnError(event.Text);
            break;
        case QueuedEvent::Kind::Message:
            if (Handlers.OnMessage)
                Handlers.OnMessage(event.Data);
            break;
        }
    }
    return count;
}

bool WebSocket::WaitForEvent(double seconds)
{
    if (!m_impl)
        return false;
    std::unique_lock lock(m_impl->Mutex);
    // True at once if events are already queued. They stay there for DispatchEvents.
    return m_impl->Signal.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [this] { return !m_impl->Events.empty(); });
}

// 1005, 1006 and 1015 never travel in a close frame; they are set aside for local reporting, as
// Fail does with 1006. Codes not listed, such as 1012, give "Undefined".
std::string WebSocket::CloseCodeName(std::uint16_t code)
{
    switch (code)
    {
    case 1000:
        return "Normal";
    case 1001:
        return "Away";
    case 1002:
        return "ProtocolError";
    case 1003:
        return "UnsupportedData";
    case 1005:
        return "NoStatus";
    case 1006:
        return "Abnormal";
    case 1007:
        return "InvalidData";
    case 1008:
        return "PolicyViolation";
    case 1009:
        return "TooBig";
    case 1010:
        return "MandatoryExtension";
    case 1011:
        return "ServerError";
    case 1015:
        return "TlsHandshakeFailure";
    default:
        return "Undefined";
    }
}

} // namespace Engine
