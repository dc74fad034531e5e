/*
 * Passes each message, under one mutex, first to the observer and then either to the innermost
 * capture or, if its level reaches the minimum, to stderr. Captures form a chain through
 * m_previous with g_capture at its head, and their readers take the same mutex, so entries can be
 * read while other threads log. FormatIndexed stands apart and fills numbered placeholders.
 */
#include "Engine/Core/Log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine
{
namespace
{
std::mutex g_mutex;
Log::Capture* g_capture = nullptr;
std::atomic<LogLevel> g_minimum{LogLevel::Info};
std::atomic<Log::LineObserver> g_observer{nullptr};

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    // Stays held while the observer runs; std::mutex is not recursive, so an observer that logged
    // would block here.
    std::lock_guard lock(g_mutex);
    if (const LineObserver observer = g_observer.load())
    {
        observer(level, message);
    }
    if (g_capture)
    {
        // A capture gets lines of every level, since this branch returns before the minimum is
        // checked.
        g_capture->m_entries.push_back(LogEntry{level, std::string(message)});
        return;
    }
    if (level < g_minimum.load())
    {
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message)
{
    std::string line;
    line.reserve(tag.size() + 1 + message.size());
    line.append(tag).append(" ").append(message);
    Write(level, line);
}

void Log::SetLineObserver(LineObserver observer)
{
    g_observer.store(observer);
}

void Log::SetMinimumLevel(LogLevel level)
{
    g_minimum.store(level);
}
LogLevel Log::MinimumLevel()
{
    return g_minimum.load();
}

Log::Capture::Capture()
{
    std::lock_guard lock(g_mutex);
    // Remembers the outer capture, which records again once this one ends but gets none of the
    // lines written meanwhile.
    m_previous = g_capture;
    g_capture = this;
}

Log::Capture::~Capture()
{
    std::lock_guard lock(g_mutex);
    if (g_capture == this)
    {
        g_capture = m_previous;
    }
}

std::vector<LogEntry> Log::Capture::Entries() const
{
    std::lock_guard lock(g_mutex);
    return m_entries;
}

std::size_t Log::Capture::Count(std::string_view substring) const
{
    std::lock_guard lock(g_mutex);
    std::size_t n = 0;
    for (const auto& e : m_entries)
    {
        n += e.Message.find(substring) != std::string::npos ? 1 : 0;
    }
    return n;
}

std::size_t Log::Capture::Count(LogLevel level, std::string_view substring) const
{
    std::lock_guard lock(g_mutex);
    std::size_t n = 0;
    for (const auto& e : m_entries)
    {
        n += (e.Level == level && e.Message.find(substring) != std::string::npos) ? 1 : 0;
    }
    return n;
}

void Log::Capture::Clear()
{
    std::lock_guard lock(g_mutex);
    m_entries.clear();
}

namespace Detail
{
// With the arguments "9" and "3", "{1} of {0}" becomes "3 of 9". Inserted text is not scanned
// again, and {} or an index without an argument, such as {7} here, stays as written.
std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == '{')
        {
            std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1)
            {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // At most three digits count as an index, which keeps it to 999 or below. Other
                // characters also go through the sum below, but numeric is then false and the
                // result unused.
                bool numeric = digits.size() <= 3;
                std::size_t index = 0;
                for (char c : digits)
                {
                    numeric = numeric && c >= '0' && c <= '9';
                    index = index * 10 + static_cast<std::size_t>(c - '0');
                }
                if (numeric && index < args.size())
                {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}
} // namespace Detail

} // namespace Engine
