#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// What a crash report tells besides the stack: the user id, the custom keys and the last log lines.
// They are kept in fixed buffers, so that the crash handler can write them from a signal handler
// without allocating or taking a lock. Set from the main thread.
//
//   CrashContext::SetUserId(Player::GetUserID());
//   CrashContext::SetCustomKey("progress_level", "12");
//   CrashContext::KeepLogLines(true);          // from now on the last log lines are kept
class CrashContext
{
public:
    static constexpr std::size_t CT_MAX_KEYS = 16;
    static constexpr std::size_t CT_KEY_BYTES = 32;
    static constexpr std::size_t CT_VALUE_BYTES = 160;
    static constexpr std::size_t CT_LOG_LINES = 40;
    static constexpr std::size_t CT_LOG_LINE_BYTES = 240;

    // A key beyond the first CT_MAX_KEYS is ignored; longer names and values are cut. Line breaks
    // and other control characters become spaces, so each value stays one line of the report.
    static void SetCustomKey(std::string_view key, std::string_view value);
    static void SetUserId(std::string_view userId);
    static std::string UserId();
    // In the order first set.
    static std::vector<std::pair<std::string, std::string>> CustomKeys();

    static void KeepLogLines(bool keep);
    // Oldest first.
    static std::vector<std::string> RecentLogLines();

    // Writes "user_id: ...", one "key NAME: value" line per key, then "== log" and the recent lines,
    // to a file descriptor. Async-signal-safe: no allocation, no lock, only write(2).
    static void WriteTo(int fd);

    // Nothing set, no lines kept (tests).
    static void Reset();
};

} // namespace Engine
