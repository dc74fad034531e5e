/*
 * Runs a server binary as a child process, learns its port from the first line it prints and ends
 * it again. The constructor builds the arguments, spawns the child with its stdout on a pipe and
 * waits for that line. Stop ends and reaps the child, then closes the pipe; it resets both members
 * to -1, so calling it again does nothing. RunToExit shares the spawning but waits for the child
 * to finish and collects its stderr through a temporary file.
 */
#include "Support/ServerProcess.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Backend
{
namespace
{
std::vector<std::string> Environment(const ServerProcessOptions& options)
{
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        // Inherited secrets are dropped so that the options alone decide what the child gets; a
        // token set in the caller's shell would otherwise slip in.
        if (text.rfind("TUMBLE_SERVER_TOKEN=", 0) == 0 || text.rfind("TUMBLE_SERVER_CHECKSUM_KEY=", 0) == 0)
        {
            continue;
        }
        out.push_back(text);
    }
    if (options.SecretsInEnvironment)
    {
        out.push_back("TUMBLE_SERVER_TOKEN=" + options.Token);
        out.push_back("TUMBLE_SERVER_CHECKSUM_KEY=" + options.ChecksumKey);
    }
    return out;
}

// The result points into `texts`, which must stay alive and unchanged until execve. The closing
// null is how execve finds the end.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (auto& text : texts)
    {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

// The caller has to reap the returned pid. A negative `stdoutFd` leaves the child with the
// caller's stdout.
pid_t Spawn(const std::string& binary, std::vector<std::string> arguments,
            std::vector<std::string> environment, int stdoutFd, const std::string& stderrPath)
{
    arguments.insert(arguments.begin(), binary);
    // Everything that allocates happens before the fork: in the child, a heap lock held by another
    // thread would never be released.
    auto argv = Pointers(arguments);
    auto envp = Pointers(environment);
    const std::string errorPath = stderrPath.empty() ? "/dev/null" : stderrPath;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        throw std::runtime_error(std::string("cannot start ") + binary + ": " + std::strerror(errno));
    }
    if (pid == 0)
    {
        // Only async-signal-safe calls until exec. The server goes when its parent dies, so that a
        // crashed test leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died between fork and prctl would send no death signal any more; a changed
        // parent id reveals that case.
        if (getppid() != parent)
        {
            _exit(127);
        }
        if (stdoutFd >= 0)
        {
            // The copy made by dup2 lacks close-on-exec and survives execve, while the original
            // pipe ends close.
            dup2(stdoutFd, STDOUT_FILENO);
        }
        const int errorFd = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (errorFd >= 0)
        {
            dup2(errorFd, STDERR_FILENO);
        }
        // Returns only on failure. The exit then closes the pipe, which the constructor sees as
        // end of file.
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}
} // namespace

ServerProcess::ServerProcess(const ServerProcessOptions& options, std::chrono::milliseconds startTimeout)
{
    std::vector<std::string> args = {"--port", "0", "--db", options.Database};
    if (!options.SecretsInEnvironment)
    {
        args.insert(args.end(), {"--token", options.Token, "--checksum-key", options.ChecksumKey});
    }
    if (!options.TlsCertificate.empty())
    {
        args.insert(args.end(), {"--tls-cert", options.TlsCertificate, "--tls-key", options.TlsKey});
    }
    for (const auto& file : options.LevelFiles)
    {
        args.insert(args.end(), {"--levels", file});
    }
    args.insert(args.end(), options.ExtraArguments.begin(), options.ExtraArguments.end());

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        throw std::runtime_error("pipe failed");
    }
    try
    {
        m_pid = Spawn(options.Binary, args, Environment(options), pipeFds[1], options.LogFile);
    }
    catch (...)
    {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    // The parent must give up its write end, or read would never report end of file when the
    // server exits early.
    close(pipeFds[1]);
    m_stdout = pipeFds[0];

    // The first stdout line: "listening on ADDR:PORT".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    // The line may arrive in pieces. One deadline covers them all, so each poll gets just the time
    // left.
    while (line.find('\n') == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{m_stdout, POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
        {
            // The destructor does not run for a constructor that throws, so the child is stopped
            // by hand on each failing path.
            Stop();
            throw std::runtime_error("tumble-server did not report its port in time");
        }
        char buffer[256];
        const ssize_t n = read(m_stdout, buffer, sizeof(buffer));
        if (n <= 0)
        {
            Stop();
            throw std::runtime_error("tumble-server exited before listening");
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    line.resize(line.find('\n'));
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
    {
        Stop();
        throw std::runtime_error("unexpected first line from tumble-server: " + line);
    }
    m_port = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess()
{
    Stop();
}

int ServerProcess::Stop(std::chrono::milliseconds grace)
{
    int status = 0;
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (true)
        {
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            // An error other than an interruption means there is no child to wait for; the status
            // then stays 0.
            if (done == m_pid || (done < 0 && errno != EINTR))
            {
                break;
            }
            if (std::chrono::steady_clock::now() > deadline)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Once reaped, the pid may be given to another process, and a second kill would hit a
        // stranger.
        m_pid = -1;
    }
    if (m_stdout >= 0)
    {
        close(m_stdout);
        m_stdout = -1;
    }
    return status;
}

int ServerProcess::RunToExit(const std::string& binary, const std::vector<std::string>& arguments,
                             std::string& errors)
{
    char path[] = "/tmp/tumble-server-run-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
    {
        throw std::runtime_error("mkstemp failed");
    }
    // Just the unique name is needed, as the child opens the path itself.
    close(fd);
    ServerProcessOptions none;
    std::vector<std::string> environment = Environment(none);
    const pid_t pid = Spawn(binary, arguments, environment, -1, path);
    int status = 0;
    waitpid(pid, &status, 0);
    FILE* file = std::fopen(path, "r");
    errors.clear();
    if (file)
    {
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        {
            errors.append(buffer, n);
        }
        std::fclose(file);
    }
    unlink(path);
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Backend
