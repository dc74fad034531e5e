/*
 * Runs blocking network code on plain threads: one accepts connections, and each connection gets a
 * thread that does the optional TLS handshake, the websocket handshake and the echo loop. The
 * descriptors of live connections are kept under a mutex, so that the destructor can wake threads
 * that are blocked in a read. Shutting down follows a fixed order: stop accepting, join the
 * accepting thread, shut the connections down, join their threads.
 */
#pragma once

// A websocket echo server on 127.0.0.1 for the socket tests (ws:// or, given certificates, wss://).
// Every text frame comes back as it is; the text "bye" makes the server close with code 1001.

#include "Engine/Platform/HttpClientTestSupport.hpp"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace TumbleTest
{

class EchoServer
{
public:
    explicit EchoServer(const Certificates* certs = nullptr) : m_acceptor(m_io)
    {
        namespace asio = boost::asio;
        using tcp = asio::ip::tcp;
        if (certs)
        {
            m_tls.emplace(asio::ssl::context::tls_server);
            m_tls->use_certificate_chain_file(certs->ServerCert.string());
            m_tls->use_private_key_file(certs->ServerKey.string(), asio::ssl::context::pem);
        }
        // Port 0 lets the system pick a free port, so servers in parallel test runs do not
        // collide; the real number is read back after binding.
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        m_acceptor.open(endpoint.protocol());
        m_acceptor.set_option(asio::socket_base::reuse_address(true));
        m_acceptor.bind(endpoint);
        m_acceptor.listen();
        m_port = m_acceptor.local_endpoint().port();
        // Started last, because the thread uses the acceptor and the TLS context at once.
        m_thread = std::thread([this] { AcceptLoop(); });
    }

    ~EchoServer()
    {
        // Set before the shutdown, which wakes the blocked accept, so that the loop finds the flag
        // when it returns.
        m_stop = true;
        ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
        // Once this thread has ended, no session or descriptor can be added, and the list of
        // sessions can be walked without a lock.
        m_thread.join();
        {
            // The lock is released before the joins: each ending session takes the same mutex in
            // Forget, and holding it here would deadlock.
            std::lock_guard lock(m_mutex);
            for (int fd : m_fds)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : m_sessions)
            t.join();
    }

    int Port() const { return m_port; }
    int Accepted() const { return m_accepted; }
    std::string Url() const
    {
        return std::string(m_tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(m_port) + "/echo";
    }

private:
    void AcceptLoop()
    {
        while (!m_stop)
        {
            boost::asio::ip::tcp::socket socket(m_io);
            boost::beast::error_code ec;
            m_acceptor.accept(socket, ec);
            if (ec || m_stop)
                return;
            ++m_accepted;
            {
                // Recorded before the session's thread starts, so that Forget finds the entry to
                // remove.
                std::lock_guard lock(m_mutex);
                m_fds.push_back(socket.native_handle());
            }
            m_sessions.emplace_back([this, s = std::move(socket)]() mutable { Session(std::move(s)); });
        }
    }

    template <typename Stream> static void Echo(Stream& ws)
    {
        namespace beast = boost::beast;
        beast::error_code ec;
        ws.accept(ec);
        if (ec)
            return;
        for (;;)
        {
            // A new buffer for each message, since a read appends to what the buffer already
            // holds.
            beast::flat_buffer buffer;
            ws.read(buffer, ec);
            if (ec)
                return;
            const std::string text = beast::buffers_to_string(buffer.data());
            if (text == "bye")
            {
                ws.close(beast::websocket::close_reason(beast::websocket::close_code::going_away), ec);
                return;
            }
            // The answer keeps the kind of the message received, text or binary.
            ws.text(ws.got_text());
            ws.write(buffer.data(), ec);
            if (ec)
                return;
        }
    }

    // Forgets a session's descriptor before its socket closes, so that no later shutdown hits a reused one.
    struct Forget
    {
        EchoServer& Server;
        int Fd;
        ~Forget()
        {
            std::lock_guard lock(Server.m_mutex);
            std::erase(Server.m_fds, Fd);
        }
    };

    void Session(boost::asio::ip::tcp::socket socket)
    {
        namespace beast = boost::beast;
        const int fd = socket.native_handle();
        // An exception that left the thread's function would end the whole test program.
        try
        {
            if (m_tls)
            {
                beast::websocket::stream<beast::ssl_stream<boost::asio::ip::tcp::socket>> ws(
                    std::move(socket), *m_tls);
                // Declared after the stream and therefore destroyed before it, while the
                // descriptor is still open.
                Forget forget{*this, fd};
                beast::error_code ec;
                // The TLS handshake has to succeed before the websocket handshake in Echo can be
                // read.
                ws.next_layer().handshake(boost::asio::ssl::stream_base::server, ec);
                if (!ec)
                    Echo(ws);
            }
            else
            {
                beast::websocket::stream<boost::asio::ip::tcp::socket> ws(std::move(socket));
                Forget forget{*this, fd};
                Echo(ws);
            }
        }
        catch (const std::exception&)
        {
        }
    }

    // Declared before the acceptor, which is built on it and must be destroyed first. Nothing runs
    // it, as the calls here all block.
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::optional<boost::asio::ssl::context> m_tls;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<int> m_fds;
    std::list<std::thread> m_sessions;
};

} // namespace TumbleTest
