/*
 * Sends the crash reports left in a folder to the backend one at a time, each read from disk only
 * when its turn comes. SendPending puts the list in a shared Run, and SendNext posts one report
 * whose callbacks call SendNext again, so the chain advances only on an answer. TryReadReport
 * turns the line-based text into the JSON body and cuts fields to size. A report ends up deleted,
 * renamed aside or left in place for a later start, and the Run's Outcome counts which.
 */
#include "Appendix/CrashReports.hpp"

#include "Appendix/API.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"

#include <charconv>
#include <memory>
#include <sstream>
#include <vector>

namespace SW::Appendix
{
using Engine::Platform::CrashReportFolder;

namespace
{
constexpr std::string_view CT_TAG = "[QT4]";
// The backend's limits on a report.
constexpr std::size_t CT_MAX_STACK_BYTES = 32 * 1024;
constexpr std::size_t CT_MAX_LOG_LINES = 64;
constexpr std::size_t CT_MAX_LOG_LINE_BYTES = 512;
constexpr std::size_t CT_MAX_CUSTOM_KEYS = 32;

// Shortens to at most `bytes` bytes without splitting a UTF-8 character: while the first byte to
// be dropped is a continuation byte (10xxxxxx), the cut moves left. "aé" is 61 C3 A9; cut to 2, it
// stops on A9, steps back to C3 and leaves "a".
std::string Cut(std::string text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// The keys of a custom key must be names the backend takes.
bool IsName(std::string_view name)
{
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name.front())))
        return false;
    for (const char c : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// The new extension takes the report out of the waiting ones while its content stays on disk. The
// error_code overload keeps a failed rename from throwing.
void SetAside(const std::filesystem::path& report, const std::string& why)
{
    std::error_code error;
    auto refused = report;
    refused.replace_extension(CrashReportFolder::CT_REFUSED_EXTENSION);
    std::filesystem::rename(report, refused, error);
    Engine::Log::Warning(CT_TAG, "crash report " + report.filename().string() + " set aside: " + why);
}

// Tells a passing trouble from a verdict on the report: 408 (timeout), 429 (too many requests),
// 5xx and 0, which is no HTTP status, leave the report for later. Another code, such as 400, would
// come back for the same body, so SendNext sets that report aside.
bool Retriable(std::int64_t code)
{
    return code == 0 || code == 408 || code == 429 || code >= 500;
}

// The state of one SendPending call. The callbacks hold it by shared_ptr, so it lives until the
// last answer is handled.
struct Run
{
    std::vector<std::filesystem::path> Reports;
    // Index of the first report not yet taken; while a post is under way, its report is at Next -
    // 1.
    std::size_t Next = 0;
    CrashReports::Outcome Outcome;
    CrashReports::DoneCallback OnDone;
};

// Loops only over reports that cannot be read; the first readable one is posted and the function
// returns. OnDone runs when the list is exhausted or a retriable failure ends the run early.
void SendNext(const std::shared_ptr<Run>& run)
{
    while (run->Next < run->Reports.size())
    {
        const auto report = run->Reports[run->Next++];
        const auto text = Engine::Assets::ReadFile(report);
        Engine::OrderedJson body;
        std::string error;
        if (!text || !CrashReports::TryReadReport(*text, body, error))
        {
            SetAside(report, text ? error : "unreadable");
            ++run->Outcome.Refused;
            continue;
        }
        // The `replace` handler swaps invalid UTF-8 for U+FFFD; the default one would throw on the
        // damaged bytes a crash can leave in a log or stack.
        API::Instance().Telemetry_Post(
            "crashes", body.dump(-1, ' ', false, Engine::OrderedJson::error_handler_t::replace),
            [run, report](const std::string&)
            {
                std::error_code ignored;
                std::filesystem::remove(report, ignored);
                ++run->Outcome.Sent;
                Engine::Log::Info(CT_TAG, "crash report " + report.filename().string() + " sent");
                SendNext(run);
            },
            [run, report](std::int64_t code, const std::string& message)
            {
                if (Retriable(code))
                {
                    // The backend is away: this one and the rest wait for the next start.
                    run->Outcome.Waiting += run->Reports.size() - run->Next + 1;
                    // Next is already past the failed report, hence the + 1 above: with 5 reports
                    // and the third failing, Next is 3 and 5 - 3 + 1 = 3 wait.
                    run->Next = run->Reports.size();
                    if (run->OnDone)
                        run->OnDone(run->Outcome);
                    return;
                }
                SetAside(report, Engine::Format("refused by the backend: {0} {1}", code, message));
                ++run->Outcome.Refused;
                SendNext(run);
            });
        return;
    }
    if (run->OnDone)
        run->OnDone(run->Outcome);
}
} // namespace

// Lines before the first "== " header are "name: value" fields; after it, the current section
// decides what a line means, and lines of unknown sections are skipped. `body` is reset once the
// format line matches, so it may be partly filled when this returns false.
bool CrashReports::TryReadReport(std::string_view text, Engine::OrderedJson& body, std::string& error)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    if (!std::getline(lines, line) || line != CrashReportFolder::CT_FORMAT_LINE)
    {
        error = "not a crash report";
        return false;
    }
    body = Engine::OrderedJson::object();
    auto keys = Engine::OrderedJson::object();
    auto log = Engine::OrderedJson::array();
    auto frames = Engine::OrderedJson::array();
    std::string stack;
    std::string section;
    bool complete = false;
    while (std::getline(lines, line))
    {
        if (line.starts_with("== "))
        {
            section = line.substr(3);
            // Reaching the "end" section shows the report was written to its end. One without it
            // is still accepted, with `complete` false.
            complete = complete || section == "end";
            continue;
        }
        if (section == "log")
        {
            if (log.size() < CT_MAX_LOG_LINES)
                log.push_back(Cut(line, CT_MAX_LOG_LINE_BYTES));
            continue;
        }
        if (section == "frames")
        {
            frames.push_back(Cut(line, 256));
            continue;
        }
        if (section == "stack")
        {
            stack += line;
            stack += '\n';
            continue;
        }
        if (!section.empty())
            continue;
        // Splits at the first ": " only, so "reason: a: b" gives the value "a: b". Without a
        // separator the value is empty; the npos check matters because npos + 2 wraps round to 1.
        const auto colon = line.find(": ");
        const std::string name = line.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 2);
        if (name.starts_with("key "))
        {
            // A repeated key overwrites its earlier value, but once the limit is reached no key is
            // taken, repeated or not.
            if (keys.size() < CT_MAX_CUSTOM_KEYS && IsName(name.substr(4)))
                keys[name.substr(4)] = Cut(value, 256);
        }
        else if (name == "report_id")
            body["reportId"] = Cut(value, 64);
        else if (name == "version")
            body["appVersion"] = Cut(value, 32);
        else if (name == "user_id")
            body["userId"] = Cut(value, 128);
        else if (name == "kind")
            body["kind"] = value;
        else if (name == "reason")
            body["reason"] = Cut(value, 256);
        else if (name == "crashed_at")
        {
            std::int64_t at = 0;
            const auto [end, parse] = std::from_chars(value.data(), value.data() + value.size(), at);
            // The whole value must be a number: "17x" stops before the end and is dropped, as is a
            // negative one. The report then lacks crashedAt and fails the check below.
            if (parse == std::errc() && end == value.data() + value.size() && at >= 0)
                body["crashedAt"] = at;
        }
    }
    if (!body.contains("reportId") || !body.contains("kind") || !body.contains("crashedAt"))
    {
        error = "the report has no id, kind or moment";
        return false;
    }
    // Frames are named when the handler got that far; otherwise the raw ones stand in.
    if (stack.empty())
    {
        for (const auto& frame : frames)
            stack += frame.get<std::string>() + "\n";
    }
    // Cut after the fallback, so the limit holds for named and raw frames alike; the start of the
    // trace is what stays.
    body["stackTrace"] = Cut(stack, CT_MAX_STACK_BYTES);
    body["frames"] = std::move(frames);
    body["customKeys"] = std::move(keys);
    body["log"] = std::move(log);
    body["complete"] = complete;
    return true;
}

void CrashReports::SendPending(const std::filesystem::path& folder, DoneCallback onDone)
{
    // On the heap because answers can arrive after this function has returned. The list is taken
    // once, so reports written later are not part of this run.
    auto run = std::make_shared<Run>();
    run->Reports = CrashReportFolder::PendingReports(folder);
    run->OnDone = std::move(onDone);
    SendNext(run);
}

std::size_t CrashReports::DiscardPending(const std::filesystem::path& folder)
{
    std::size_t discarded = 0;
    for (const auto& report : CrashReportFolder::PendingReports(folder))
    {
        std::error_code error;
        // A file that cannot be removed is not counted and does not stop the others.
        discarded += std::filesystem::remove(report, error) ? 1 : 0;
    }
    return discarded;
}

} // namespace SW::Appendix
