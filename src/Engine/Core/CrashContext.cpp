/*
 * Holds the user id, custom keys and recent log lines in one static State of fixed-size buffers
 * that a crash handler can dump to a file descriptor. Setters copy cleaned text in under a mutex,
 * while log lines arrive through the observer that KeepLogLines installs in Log and go round a
 * ring. WriteTo walks the same buffers without the mutex, because a crash may strike while a
 * setter holds it.
 */
#include "Engine/Core/CrashContext.hpp"

#include "Engine/Core/Log.hpp"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace Engine
{
namespace
{
template <std::size_t N> struct FixedText
{
    std::array<char, N> Bytes{};
    std::size_t Length = 0;

    // Stores at most N bytes and drops the rest. With N = 32 and a two-byte character at bytes 31
    // and 32, text[32] is a continuation byte, so the length steps back to 31.
    void Set(std::string_view text)
    {
        std::size_t length = std::min(text.size(), N);
        // A cut never falls inside a UTF-8 sequence.
        while (length > 0 && length < text.size() &&
               (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        for (std::size_t i = 0; i < length; ++i)
        {
            const auto c = static_cast<unsigned char>(text[i]);
            Bytes[i] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        }
        Length = length;
    }
    std::string_view View() const { return {Bytes.data(), Length}; }
};

struct Key
{
    FixedText<CrashContext::CT_KEY_BYTES> Name;
    FixedText<CrashContext::CT_VALUE_BYTES> Value;
};

struct State
{
    std::mutex Mutex; // setters and readers outside a crash; the handler reads without it
    FixedText<128> UserId;
    std::array<Key, CrashContext::CT_MAX_KEYS> Keys;
    std::atomic<std::size_t> KeyCount{0};
    std::array<FixedText<CrashContext::CT_LOG_LINE_BYTES>, CrashContext::CT_LOG_LINES> Lines;
    std::atomic<std::size_t> NextLine{0};
};

State& S()
{
    static State state;
    return state;
}

void RecordLine(LogLevel level, std::string_view message)
{
    static constexpr std::string_view CT_LEVELS[] = {"debug: ", "info: ", "warning: ", "error: "};
    State& s = S();
    const std::size_t slot = s.NextLine.fetch_add(1) % CrashContext::CT_LOG_LINES;
    char line[CrashContext::CT_LOG_LINE_BYTES];
    const std::string_view prefix = CT_LEVELS[static_cast<int>(level) & 3];
    // Prefix and message share the buffer: "warning: " takes 9 of the 240 bytes, so at most 231
    // bytes of the message fit.
    const std::size_t body = std::min(message.size(), sizeof(line) - prefix.size());
    std::memcpy(line, prefix.data(), prefix.size());
    std::memcpy(line + prefix.size(), message.data(), body);
    s.Lines[slot].Set(std::string_view(line, prefix.size() + body));
}

void Put(int fd, std::string_view text)
{
    while (!text.empty())
    {
        // write may take only part of the text, so the loop sends the rest; an error or zero drops
        // the remainder.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}
} // namespace

void CrashContext::SetCustomKey(std::string_view key, std::string_view value)
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    const std::size_t count = s.KeyCount.load();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (s.Keys[i].Name.View() == key.substr(0, CT_KEY_BYTES))
        {
            s.Keys[i].Value.Set(value);
            return;
        }
    }
    if (count == CT_MAX_KEYS)
        return;
    s.Keys[count].Name.Set(key);
    s.Keys[count].Value.Set(value);
    // The count goes up only after name and value are filled in, so WriteTo, which takes no lock,
    // does not reach a half-written new entry.
    s.KeyCount.store(count + 1);
}

void CrashContext::SetUserId(std::string_view userId)
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    s.UserId.Set(userId);
}

std::string CrashContext::UserId()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    return std::string(s.UserId.View());
}

std::vector<std::pair<std::string, std::string>> CrashContext::CustomKeys()
{
    State& s = S();
    std::lock_guard lock(s.Mutex);
    std::vector<std::pair<std::string, std::string>> keys;
    for (std::size_t i = 0; i < s.KeyCount.load(); ++i)
        keys.emplace_back(std::string(s.Keys[i].Name.View()), std::string(s.Keys[i].Value.View()));
    return keys;
}

void CrashContext::KeepLogLines(bool keep)
{
    Log::SetLineObserver(keep ? &RecordLine : nullptr);
}

std::vector<std::string> CrashContext::RecentLogLines()
{
    State& s = S();
    const std::size_t next = s.NextLine.load();
    const std::size_t count = std::min(next, CT_LOG_LINES);
    std::vector<std::string> lines;
    // With next = 45 and 40 slots this runs from 5 to 44, reading slots 5 to 39 and then 0 to 4.
    for (std::size_t i = next - count; i < next; ++i)
        lines.emplace_back(s.Lines[i % CT_LOG_LINES].View());
    return lines;
}

void CrashContext::WriteTo(int fd)
{
    State& s = S();
    Put(fd, "user_id: ");
    Put(fd, s.UserId.View());
    Put(fd, "\n");
    const std::size_t keys = std::min(s.KeyCount.load(), CT_MAX_KEYS);
    for (std::size_t i = 0; i < keys; ++i)
    {
        Put(fd, "key ");
        Put(fd, s.Keys[i].Name.View());
        Put(fd, ": ");
        Put(fd, s.Keys[i].Value.View());
        Put(fd, "\n");
    }
    Put(fd, "== log\n");
    const std::size_t next = s.NextLine.load();
    const std::size_t count = next < CT_LOG_LINES ? next : CT_LOG_LINES;
    for (std::size_t i = next - count; i < next; ++i)
    {
        Put(fd, s.Lines[i % CT_LOG_LINES].View());
        Put(fd, "\n");
    }
}

void CrashContext::Reset()
{
    // The observer goes first, so that later log lines do not refill the ring. Zeroing the
    // counters is enough for keys and lines: old bytes stay in the buffers, but readers stop at
    // the counts.
    KeepLogLines(false);
    State& s = S();
    std::lock_guard lock(s.Mutex);
    s.UserId.Set("");
    s.KeyCount.store(0);
    s.NextLine.store(0);
}

} // namespace Engine
