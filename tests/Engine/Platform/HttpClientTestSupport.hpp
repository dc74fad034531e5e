/*
 * Gives network tests throwaway surroundings on the loopback address: a folder that deletes
 * itself, a private certificate chain, a port that refuses connections and one that takes them
 * without a reply. Certificates::Make writes into a folder the caller supplies, so that folder has
 * to outlive every use of the returned paths. Both socket helpers let the kernel pick the port,
 * which keeps parallel tests from competing for a fixed number. PumpUntil drives polled work on
 * the calling thread and bounds the wait.
 */
#pragma once

// Shared by the network tests: temporary folders, a CA and a server certificate made with the
// openssl command, and sockets that accept but never answer.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TumbleTest
{

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        // The process id separates test programs running at once, and the random number separates
        // several folders within one process.
        m_path = std::filesystem::temp_directory_path() /
                 ("tumble-online-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        // With an error_code, a failed removal is reported there instead of thrown; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline int Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// A private CA and a certificate for 127.0.0.1 and localhost signed by it.
struct Certificates
{
    std::filesystem::path CaCert;
    std::filesystem::path ServerCert;
    std::filesystem::path ServerKey;

    static Certificates Make(const std::filesystem::path& folder)
    {
        Certificates c{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
        const std::string d = folder.string();
        // The third openssl step reads this file, so it must exist before the loop runs. Clients
        // compare the host they dialled with these names, and an address needs an IP entry of its
        // own.
        WriteFile(folder / "ext.cnf", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        // The order matters: the CA key and certificate come first, then the server's key and
        // request, and the last step signs that request with the CA key.
        const std::vector<std::string> steps = {
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
            "/CN=TumbleTestCA -keyout " +
                d + "/ca.key -out " + d + "/ca.pem",
            "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 "
            "-keyout " +
                d + "/server.key -out " + d + "/server.csr",
            "openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
                "/ca.key -CAcreateserial -days 2 -extfile " + d + "/ext.cnf -out " + d + "/server.pem",
        };
        for (const auto& step : steps)
        {
            if (Run(step) != 0)
                throw std::runtime_error("openssl failed: " + step);
        }
        return c;
    }
};

// A port on 127.0.0.1 that nothing listens on (bound, then released).
inline int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    // Binding to port 0 made the kernel choose a free port; getsockname writes it back into addr
    // in network byte order, hence the ntohs.
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Accepts connections and reads from them, but never answers.
class SilentServer
{
public:
    SilentServer()
    {
        // No accept call follows: the kernel completes handshakes for the listen queue by itself,
        // so a client connects and then waits for an answer in vain.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 16);
        socklen_t len = sizeof(addr);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Repeats `step` until `done` or the deadline; true when done.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double seconds = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first step, so work already done returns true at once.
    // The deadline is looked at only between steps, so one slow step can overrun it.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace TumbleTest
