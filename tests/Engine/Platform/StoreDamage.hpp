// Helpers for tests of saves that are damaged, foreign or cannot be written: real files, real SQLite.
#pragma once

#include "Engine/Platform/PreferenceStore.hpp"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tumble::TestSupport
{
using Engine::PreferenceStore;
namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A store of a few hundred values, closed (so every page is in the main file), with one of its data
// pages overwritten: the header and the schema still read, the rows on that page do not.
inline void MakeStoreWithDamagedPage(const fs::path& file)
{
    {
        PreferenceStore store(file);
        for (int i = 0; i < 300; ++i)
            store.SetString("key." + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 100u);
    std::size_t pageSize =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    if (pageSize == 1)
        pageSize = 65536;
    const std::size_t pages = bytes.size() / pageSize;
    ASSERT_GE(pages, 6u);
    const std::size_t page = pages / 2;
    for (std::size_t i = 0; i < pageSize; ++i)
        bytes[page * pageSize + i] = static_cast<char>(0xA5 ^ (i * 31));
    WriteBytes(file, bytes);
}

inline void ExecRaw(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Makes a path unwritable even for root (the immutable flag), or by its mode for other users; undone
// at the end of the scope.
class Unwritable
{
public:
    explicit Unwritable(fs::path path) : m_path(std::move(path))
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            const int set = flags | FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &set) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        if (!m_immutable && ::geteuid() != 0)
        {
            struct stat st
            {
            };
            ::stat(m_path.c_str(), &st);
            m_mode = st.st_mode & 07777;
            m_chmodded = ::chmod(m_path.c_str(), m_mode & ~0222u) == 0;
        }
    }
    ~Unwritable()
    {
        if (m_immutable)
        {
            const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        if (m_chmodded)
            ::chmod(m_path.c_str(), m_mode);
    }
    bool Active() const { return m_immutable || m_chmodded; }

private:
    fs::path m_path;
    bool m_immutable = false;
    bool m_chmodded = false;
    mode_t m_mode = 0;
};

} // namespace Tumble::TestSupport
