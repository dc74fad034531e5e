/*
 * Checks crash reports from a real crash to the file on disk, then the report folder and the crash
 * context on their own. CrashChild forks; the child installs the handler, leaves context and
 * crashes, while the parent waits and then reads the report from a temporary folder. The handler
 * and the context belong to the whole process, so crashes happen only in a child, and tests that
 * touch them in the test process uninstall or reset them before they end.
 */
#include "Engine/Platform/CrashHandler.hpp"

#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"
#include "Engine/Platform/HttpClientTestSupport.hpp"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Engine::CrashContext;
using Engine::Platform::CrashHandler;
using Engine::Platform::CrashReportFolder;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Crash
{
    Dereference,
    Abort,
    Exception,
};

// Distinct names, so that the report's stack shows where the crash was.
[[gnu::noinline]] void TumbleProbeDereference()
{
    // Not null (the sanitizer would stop a null store first): an address nothing is mapped at.
    volatile int* nowhere = reinterpret_cast<int*>(std::uintptr_t{16});
    *nowhere = 1;
}

// Kept out of line so that it has a frame of its own, as the report is searched for this name.
[[gnu::noinline]] void TumbleProbeThrow()
{
    throw std::runtime_error("the probe's exception");
}

// A child process that installs the handler, leaves some context and crashes; answers how it ended.
int CrashChild(const std::filesystem::path& folder, Crash crash)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        std::string error;
        // Exit codes 90 (no handler) and 91 (survived the crash) both fail the caller's check for
        // death by a signal. _exit skips the exit handlers and buffers the child inherited from
        // the test process.
        if (!CrashHandler::TryInstall(folder, error))
            ::_exit(90);
        // Has to be on before the log call below, or the line would not be kept for the report.
        CrashContext::KeepLogLines(true);
        CrashContext::SetUserId("crash-user");
        CrashContext::SetCustomKey("progress_level", "12");
        // The line break must come out as a space, because the report holds one entry per line and
        // a raw break would start a false one.
        CrashContext::SetCustomKey("user_name", "Line\nbreak");
        Engine::Log::Info("[QT4]", "the last line before the crash");
        switch (crash)
        {
        case Crash::Dereference:
            TumbleProbeDereference();
            break;
        case Crash::Abort:
            std::abort();
        case Crash::Exception:
            // Nothing catches on a thread of its own (the test framework would on this one).
            std::thread(&TumbleProbeThrow).join();
            break;
        }
        ::_exit(91);
    }
    // Waiting until the child has ended also means its report is finished before the caller reads
    // it. The status is raw and needs the W... macros.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(CrashHandlerTest, ACrashedProcessLeavesAReportWithItsContextAndStack)
{
    struct Case
    {
        Crash Kind;
        int Signal;
        // Kind, reason and a function name expected in the stack. An uncaught exception also ends
        // in SIGABRT, through std::terminate, so only the first two lines tell it from a plain
        // abort.
        const char* Lines[3];
    } cases[] = {
        {Crash::Dereference, SIGSEGV, {"kind: signal", "reason: SIGSEGV", "TumbleProbeDereference"}},
        {Crash::Abort, SIGABRT, {"kind: signal", "reason: SIGABRT", "abort"}},
        {Crash::Exception,
         SIGABRT,
         {"kind: exception", "reason: std::runtime_error: the probe's exception", "TumbleProbeThrow"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Lines[1]);
        // A fresh folder per case, so that exactly one report can be expected.
        TumbleTest::TempDir dir;
        const int status = CrashChild(dir.Path(), c.Kind);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the process did not die of its signal: " << status;
        EXPECT_EQ(WTERMSIG(status), c.Signal);

        const auto reports = CrashReportFolder::PendingReports(dir.Path());
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = ReadFile(reports[0]);
        // rfind from position 0 finds a match only at the very start, so this asks whether the
        // report begins with the format line.
        EXPECT_EQ(report.rfind(std::string(CrashReportFolder::CT_FORMAT_LINE) + "\nreport_id: ", 0), 0u)
            << report;
        for (const char* line : {c.Lines[0], c.Lines[1], "\nversion: 0.1\n", "\nuser_id: crash-user\n",
                                 "\nkey progress_level: 12\n", "\nkey user_name: Line break\n",
                                 "\ninfo: [QT4] the last line before the crash\n", "\n== frames\n",
                                 "\n== stack\n", c.Lines[2], "\n== end\n"})
            EXPECT_NE(report.find(line), std::string::npos) << line << " is missing from:\n" << report;
        EXPECT_NE(report.find("crashed_at: "), std::string::npos);
        // Raw frames carry the module and offset that addr2line reads.
        EXPECT_NE(report.find("+0x"), std::string::npos) << report;
        EXPECT_FALSE(std::filesystem::exists(dir / CrashReportFolder::WritingFileName(0)));
    }
}

TEST(CrashHandlerTest, ARunThatEndsWithoutACrashLeavesNothing)
{
    TumbleTest::TempDir dir;
    std::string error;
    // With a null first argument sigaltstack only reads the current stack, here to compare it
    // after Uninstall.
    stack_t before{};
    ASSERT_EQ(::sigaltstack(nullptr, &before), 0);
    ASSERT_TRUE(CrashHandler::TryInstall(dir.Path(), error)) << error;
    EXPECT_TRUE(CrashHandler::IsInstalled());
    // The file is opened at install time under the process id, and a clean Uninstall has to remove
    // it again.
    EXPECT_TRUE(std::filesystem::exists(dir / CrashReportFolder::WritingFileName(::getpid())));
    // Our own open file is not a report.
    EXPECT_TRUE(CrashReportFolder::PendingReports(dir.Path()).empty());
    CrashHandler::Uninstall();
    EXPECT_FALSE(CrashHandler::IsInstalled());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // The thread's alternate signal stack is its own again (the sanitizers free theirs at its end).
    stack_t after{};
    ASSERT_EQ(::sigaltstack(nullptr, &after), 0);
    EXPECT_EQ(after.ss_sp, before.ss_sp);
    EXPECT_EQ(after.ss_size, before.ss_size);

    // A folder that cannot be made: a clear reason, and no handler.
    std::ofstream(dir / "file") << "x";
    // A regular file stands where the parent folder should be, so the folder cannot be created
    // whatever the permissions.
    EXPECT_FALSE(CrashHandler::TryInstall(dir / "file" / "crashes", error));
    EXPECT_NE(error.find("cannot write crash reports"), std::string::npos) << error;
    EXPECT_FALSE(CrashHandler::IsInstalled());
}

TEST(CrashReportFolderTest, LeftoversOfEndedRunsAreSortedOut)
{
    TumbleTest::TempDir dir;
    // Pids of processes that have ended.
    auto endedPid = []
    {
        // The child ends at once. Waiting for it matters: until then it is a zombie, and its pid
        // still counts as existing.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return static_cast<long>(pid);
    };
    const long diedWriting = endedPid();
    const long endedCleanly = endedPid();
    // A file with content from a dead process is a report cut short, and it is kept as an orphan.
    // The empty one below has nothing to tell and is deleted. Each temporary stream closes at the
    // end of its statement, so the content is on disk before the folder is read.
    std::ofstream(dir / CrashReportFolder::WritingFileName(diedWriting))
        << "tumble-crash-report 1\nkind: signal\n";
    std::ofstream(dir / CrashReportFolder::WritingFileName(endedCleanly));
    // A game still running on the folder (init never ends) and this process keep theirs.
    std::ofstream(dir / CrashReportFolder::WritingFileName(1));
    std::ofstream(dir / CrashReportFolder::WritingFileName(::getpid()));
    // The later time is written first, so the order checked below cannot come from the order of
    // creation.
    std::ofstream(dir / CrashReportFolder::ReportFileName(1700000000, 42)) << "report";
    std::ofstream(dir / CrashReportFolder::ReportFileName(1600000000, 42)) << "report";
    std::ofstream(dir / "1500000000-42.refused") << "refused";

    const auto reports = CrashReportFolder::PendingReports(dir.Path());
    std::vector<std::string> names;
    for (const auto& report : reports)
        names.push_back(report.filename().string());
    // Sorted by name: 16... comes before 17..., and digits before the o of orphan. The refused
    // file is not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"1600000000-42.crash", "1700000000-42.crash",
                                               "orphan-" + std::to_string(diedWriting) + ".crash"}));
    EXPECT_FALSE(std::filesystem::exists(dir / CrashReportFolder::WritingFileName(endedCleanly)));
    EXPECT_TRUE(std::filesystem::exists(dir / CrashReportFolder::WritingFileName(1)));
    EXPECT_TRUE(std::filesystem::exists(dir / CrashReportFolder::WritingFileName(::getpid())));
}

TEST(CrashContextTest, KeysAndLinesStayBoundedAndOneLineEach)
{
    // The context is shared by the whole process, so entries left by earlier code would upset the
    // counts.
    CrashContext::Reset();
    CrashContext::SetCustomKey("team_id", "t1");
    CrashContext::SetCustomKey("team_id", "t2");
    CrashContext::SetCustomKey(std::string(40, 'k'), std::string(300, 'v'));
    // "é" is two bytes: a cut never splits it.
    CrashContext::SetCustomKey("name", std::string(CrashContext::CT_VALUE_BYTES - 1, 'a') + "\xc3\xa9");
    // Three keys are already stored, since team_id was only overwritten. The last three of these
    // no longer fit and are refused, while the oldest keys stay.
    for (std::size_t i = 0; i < CrashContext::CT_MAX_KEYS; ++i)
        CrashContext::SetCustomKey("extra_" + std::to_string(i), "x");
    const auto keys = CrashContext::CustomKeys();
    ASSERT_EQ(keys.size(), CrashContext::CT_MAX_KEYS);
    EXPECT_EQ(keys[0], (std::pair<std::string, std::string>{"team_id", "t2"}));
    EXPECT_EQ(keys[1].first.size(), CrashContext::CT_KEY_BYTES);
    EXPECT_EQ(keys[1].second.size(), CrashContext::CT_VALUE_BYTES);
    // The value is one byte over the limit, and a plain cut would keep half of the last character.
    // The whole character goes, which leaves one byte less than the limit.
    EXPECT_EQ(keys[2].second, std::string(CrashContext::CT_VALUE_BYTES - 1, 'a'));

    CrashContext::KeepLogLines(true);
    for (std::size_t i = 0; i < CrashContext::CT_LOG_LINES + 5; ++i)
        Engine::Log::Debug("[SW]", "line " + std::to_string(i) + (i == 44 ? "\nsecond half" : ""));
    // Stops the recording but keeps the lines already held.
    CrashContext::KeepLogLines(false);
    Engine::Log::Info("not kept");
    const auto lines = CrashContext::RecentLogLines();
    ASSERT_EQ(lines.size(), CrashContext::CT_LOG_LINES);
    EXPECT_EQ(lines.front(), "debug: [SW] line 5");
    EXPECT_EQ(lines.back(), "debug: [SW] line 44 second half");
    CrashContext::Reset();
}

} // namespace
