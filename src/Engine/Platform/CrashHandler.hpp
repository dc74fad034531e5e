#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Platform
{

// Writes a crash report when the game dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or of an exception nobody caught. The report file is opened when the handler is installed,
// so that the signal handler only writes to a descriptor it already has: the header, the user id,
// the custom keys and the last log lines (Engine::CrashContext), the raw frames as module+offset,
// all without allocating; then, under a 5-second alarm, the stack with function names and lines
// (Boost.Stacktrace on libbacktrace), which does allocate. The signal is then raised again, so the
// process still dies of it.
//
//   CrashHandler::TryInstall(DataFolder::Get() / CrashReportFolder::CT_FOLDER, error);
//   ... at the next start: CrashReportFolder::PendingReports(folder), and send them.
//
// A report is a text of "name: value" lines ("report_id", "version", "kind" signal|exception,
// "reason", "crashed_at", "user_id", "key NAME"), then the sections "== log", "== frames",
// "== stack" and "== end"; a report without "== end" was cut short.
class CrashHandler
{
public:
    // False with `error` when the folder cannot be made or written (the game runs on without reports).
    // The folder is CrashReportFolder's, usually the data folder's "crashes".
    [[nodiscard]] static bool TryInstall(const std::filesystem::path& folder, std::string& error);
    // Gives the signals, the terminate handler and the alternate signal stack back (on the thread
    // that installed it), and removes the unused report file.
    static void Uninstall();
    static bool IsInstalled();
};

} // namespace Engine::Platform
