/*
 * Resolves file names against the data folder, reads whole files into memory and replaces them
 * through a flushed temporary file. The GetObject and SetObject templates supply the JSON step:
 * both call PathOf first, then reading goes through ReadText and hands content that fails to parse
 * to Quarantine, while writing passes the dumped JSON to WriteTextAtomically. No state is kept
 * between calls.
 */
#include "Storage/FileStorage.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Keel::Storage
{
namespace
{
// The message is built from the current errno, so a caller that cleans up first must put the
// failing call's errno back.
[[noreturn]] void ThrowErrno(std::string_view what, const std::filesystem::path& path)
{
    throw std::runtime_error(
        Engine::Format("[Keel.Storage] {0} {1}: {2}", what, path.string(), std::strerror(errno)));
}

// Sole owner of a descriptor, closed on scope exit even when an exception unwinds; a copy would
// close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Leaves -1 behind, so the destructor skips a descriptor the caller has taken over.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};
} // namespace

std::filesystem::path FileStorage::PathOf(std::string_view filename)
{
    const std::filesystem::path relative(filename);
    // Appending an absolute path with operator/ would discard the data folder, hence the refusal
    // before the join.
    bool escapes = filename.empty() || relative.is_absolute() || relative.has_root_name();
    for (const auto& part : relative)
    {
        // Whole components are compared: "a/../b" is refused although it resolves inside the
        // folder, while "a..b" passes.
        escapes = escapes || part == "..";
    }
    if (escapes)
    {
        throw std::invalid_argument(
            Engine::Format("[Keel.Storage] File name '{0}' must stay inside the data folder.", filename));
    }
    return Engine::DataFolder::Get() / relative;
}

std::optional<std::string> FileStorage::ReadText(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
    {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        ThrowErrno("Cannot read", path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void FileStorage::WriteTextAtomically(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    // Placed beside the target because rename cannot cross file systems; the process id keeps two
    // processes off the same temporary file.
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
    {
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.Get() < 0)
        {
            ThrowErrno("Cannot create", temp);
        }
        std::size_t written = 0;
        while (written < text.size())
        {
            // A write may take only part of the text, so the loop resumes at the first unwritten
            // byte.
            const ssize_t n = ::write(fd.Get(), text.data() + written, text.size() - written);
            if (n < 0)
            {
                if (errno == EINTR)
                    continue;
                const int saved = errno;
                ::unlink(temp.c_str());
                errno = saved;
                ThrowErrno("Cannot write", temp);
            }
            written += static_cast<std::size_t>(n);
        }
        // The content is flushed before the rename, so the final name never points at unwritten
        // data. Release comes first because a failed close must not be repeated by the destructor.
        if (::fsync(fd.Get()) != 0 || ::close(fd.Release()) != 0)
        {
            const int saved = errno;
            ::unlink(temp.c_str());
            errno = saved;
            ThrowErrno("Cannot flush", temp);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("Cannot replace", path);
    }
    // The rename itself is only durable once the folder's entry is on disk.
    FileDescriptor dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0)
    {
        ThrowErrno("Cannot flush the folder of", path);
    }
}

void FileStorage::Quarantine(const std::filesystem::path& path, const std::string& error)
{
    const std::filesystem::path aside = path.string() + ".corrupt";
    Engine::Log::Warning(
        Engine::LogTag::KeelStorage,
        Engine::Format("File {0} is unreadable ({1}); moved it to {2} and continued without it.",
                       path.string(), error, aside.string()));
    std::error_code ec;
    // The error_code overload does not throw, so GetObject still answers absent when the rename
    // fails.
    std::filesystem::rename(path, aside, ec);
}

} // namespace Keel::Storage
