#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Backend
{

struct ServerProcessOptions
{
    std::string Binary;
    std::string Database;
    std::string Token;
    std::string ChecksumKey;
    // Hand the token and key over through the environment instead of the command line.
    bool SecretsInEnvironment = false;
    std::string TlsCertificate;
    std::string TlsKey;
    std::vector<std::string> LevelFiles;
    std::vector<std::string> ExtraArguments;
    // Where the server's stderr (its request log) goes; empty: /dev/null.
    std::string LogFile;
};

// A tumble-server child process on a free loopback port, for tests and the load generator. The
// constructor returns once the server prints its "listening on" line; the destructor stops it.
class ServerProcess
{
public:
    explicit ServerProcess(const ServerProcessOptions& options,
                           std::chrono::milliseconds startTimeout = std::chrono::seconds(20));
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }

    // SIGTERM, then wait; SIGKILL after `grace`. The exit status as waitpid reports it.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

    // Runs the binary with `arguments` to completion; its exit code, and its stderr in `errors`.
    static int RunToExit(const std::string& binary, const std::vector<std::string>& arguments,
                         std::string& errors);

private:
    pid_t m_pid = -1;
    int m_port = 0;
    int m_stdout = -1;
};

} // namespace Backend
