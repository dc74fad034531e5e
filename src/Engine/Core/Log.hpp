#pragma once

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class LogLevel
{
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
};

// The bracketed origin tags every log line begins with.
namespace LogTag
{
inline constexpr std::string_view SW = "[SW]";
inline constexpr std::string_view QT4 = "[QT4]";
inline constexpr std::string_view KeelStorage = "[Keel.Storage]";
inline constexpr std::string_view Player = "[Player]";
inline constexpr std::string_view Norva = "[Norva]";
inline constexpr std::string_view API = "[API]";
inline constexpr std::string_view RC = "[RC]";
inline constexpr std::string_view FCM = "[FCM]";
inline constexpr std::string_view Localizer = "[Localizer]";
inline constexpr std::string_view Locale = "[Locale]";
inline constexpr std::string_view LM = "[LM]";
inline constexpr std::string_view StateManager = "[StateManager]";
inline constexpr std::string_view HapticManager = "[Haptic Manager]";
inline constexpr std::string_view Resources = "[Resources]";
} // namespace LogTag

struct LogEntry
{
    LogLevel Level;
    std::string Message;
};

// One line per message. Messages go to stderr unless a capture is active; safe from any thread.
class Log
{
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // "[TAG] message"
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
    static void Debug(std::string_view tag, std::string_view message)
    {
        Write(LogLevel::Debug, tag, message);
    }
    static void Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
    static void Warning(std::string_view tag, std::string_view message)
    {
        Write(LogLevel::Warning, tag, message);
    }
    static void Error(std::string_view tag, std::string_view message)
    {
        Write(LogLevel::Error, tag, message);
    }

    // Lines below this level are dropped before they reach stderr (captures still see them).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    // Every line, whatever its level and whether captured or not, is also handed to this function (the
    // crash reports' recent lines). It runs under the log's lock and must not log. Null: none.
    using LineObserver = void (*)(LogLevel level, std::string_view message);
    static void SetLineObserver(LineObserver observer);

    // Records every line while alive and keeps it off stderr. Captures nest; the innermost records.
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<LogEntry> Entries() const;
        std::size_t Count(std::string_view substring) const;
        std::size_t Count(LogLevel level, std::string_view substring) const;
        bool Contains(std::string_view substring) const { return Count(substring) > 0; }
        void Clear();

    private:
        friend class Log;
        Capture* m_previous = nullptr;
        std::vector<LogEntry> m_entries;
    };
};

// Replaces "{0}", "{1}" ... with the arguments, as the design's message templates are written.
namespace Detail
{
std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);
template <typename T> std::string ToText(const T& value)
{
    if constexpr (std::is_convertible_v<T, std::string_view>)
    {
        return std::string(std::string_view(value));
    }
    else
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
} // namespace Detail

template <typename... Args> std::string Format(std::string_view pattern, const Args&... args)
{
    return Detail::FormatIndexed(pattern, std::vector<std::string>{Detail::ToText(args)...});
}

} // namespace Engine
