/*
 * Follows a crash report from the crashing process to the backend's table. A forked child installs
 * the crash handler on a folder and crashes; the parent then finds the report there and hands the
 * folder to CrashReports::SendPending, which reports its Outcome through a callback once API has
 * been pumped. Reports that were taken are deleted, unreadable ones are renamed, and those that
 * could not be delivered stay for the next attempt. The last test feeds TryReadReport plain text,
 * without a process or a server.
 */
#include "Appendix/CrashReports.hpp"

#include "Appendix/API.hpp"
#include "Appendix/TelemetryTestServer.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Platform/CrashHandler.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Engine::Platform::CrashReportFolder;
using SW::Appendix::API;
using SW::Appendix::CrashReports;
using TumbleTest::TelemetryServer;

// Must not be inlined, because the upload test looks for this function's name in the stack trace
// and needs it to have a frame of its own.
[[gnu::noinline]] void TumbleUploadProbeCrash()
{
    // The address lies in the lowest page, which Linux normally leaves unmapped, so the write
    // raises SIGSEGV. The volatile keeps the compiler from dropping the write.
    volatile int* nowhere = reinterpret_cast<int*>(std::uintptr_t{16});
    *nowhere = 1;
}

// A child process that crashes with the handler installed on `folder`.
void CrashAChild(const std::filesystem::path& folder)
{
    // The crash happens in a copy of the process, so the test program itself survives it.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        std::string error;
        if (!Engine::Platform::CrashHandler::TryInstall(folder, error))
            ::_exit(90);
        // Set after the handler is in place; the upload test expects both values back from the
        // database.
        Engine::CrashContext::SetUserId("crashed-player");
        Engine::CrashContext::SetCustomKey("progress_level", "31");
        TumbleUploadProbeCrash();
        ::_exit(91);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit codes 90 and 91 mean that the handler could not be installed or that the write did not
    // crash; either one fails here and shows in the status. It also requires that the handler lets
    // the signal end the process.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
}

class CrashReportsTest : public ::testing::Test
{
protected:
    CrashReports::Outcome Send()
    {
        // Stays empty until the callback has run, which tells an answer of all zeros from no
        // answer yet. After a timeout the caller gets an empty Outcome and the failed expectation.
        std::optional<CrashReports::Outcome> outcome;
        CrashReports::SendPending(m_dir.Path(), [&](const CrashReports::Outcome& o) { outcome = o; });
        EXPECT_TRUE(
            TumbleTest::PumpUntil([] { API::Instance().Pump(); }, [&] { return outcome.has_value(); }));
        return outcome.value_or(CrashReports::Outcome{});
    }

    TelemetryServer m_server;
    Engine::ScopedSettings m_settings{m_server.Settings()};
    TumbleTest::TempDir m_dir;
};

TEST_F(CrashReportsTest, TheNextStartSendsTheReportOfACrashAndDeletesItOnceTaken)
{
    CrashAChild(m_dir.Path());
    const auto reports = CrashReportFolder::PendingReports(m_dir.Path());
    ASSERT_EQ(reports.size(), 1u);
    const auto copy = m_dir / "copy.txt";
    // SendPending deletes the report it delivered, so a copy is put aside for the second upload.
    // Its name is not that of a report, and the first Send therefore counts one.
    std::filesystem::copy_file(reports[0], copy);

    const auto outcome = Send();
    EXPECT_EQ(outcome.Sent, 1u);
    EXPECT_FALSE(std::filesystem::exists(reports[0]));
    // Joining the columns compares them all at once: a missing one would make the whole string
    // null. The final 1 is how json_extract gives a JSON true.
    const auto kept = m_server.Column("SELECT user_id || ' ' || kind || ' ' || reason || ' ' || "
                                      "json_extract(body, '$.customKeys.progress_level') || ' ' || "
                                      "json_extract(body, '$.complete') FROM crash_reports");
    EXPECT_EQ(kept, (std::vector<std::string>{"crashed-player signal SIGSEGV 31 1"}));
    const auto stack = m_server.Column("SELECT json_extract(body, '$.stackTrace') FROM crash_reports");
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_NE(stack[0].find("TumbleUploadProbeCrash"), std::string::npos) << stack[0];

    // An upload whose answer was lost is sent again: taken, kept once.
    std::filesystem::rename(copy, reports[0]);
    // The same report again counts as sent, so its file can go, while the table still holds one
    // row.
    EXPECT_EQ(Send().Sent, 1u);
    EXPECT_EQ(m_server.Column("SELECT COUNT(*) FROM crash_reports"), (std::vector<std::string>{"1"}));
}

TEST_F(CrashReportsTest, AnUnreadableReportIsSetAsideAndAnAbsentBackendKeepsThemAll)
{
    TumbleTest::WriteFile(m_dir / CrashReportFolder::ReportFileName(1700000000, 7), "not a report\n");
    // The first line is right this time, but the text stops after the kind and has no crashed_at.
    TumbleTest::WriteFile(m_dir / CrashReportFolder::ReportFileName(1700000001, 7),
                          "tumble-crash-report 1\nreport_id: r-2\nkind: signal\n");
    auto outcome = Send();
    EXPECT_EQ(outcome.Refused, 2u);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "1700000000-7.refused"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "1700000001-7.refused"));

    // Two real reports join the refused files in the folder. The count of 2 below shows that files
    // set aside are not tried again.
    CrashAChild(m_dir.Path());
    CrashAChild(m_dir.Path());
    auto away = m_server.Settings();
    // No one listens on this port, so the connection fails and the reports count as waiting, not
    // as refused.
    away.ApiUrl = "http://127.0.0.1:" + std::to_string(TumbleTest::ClosedPort());
    {
        Engine::ScopedSettings scoped(away);
        outcome = Send();
        EXPECT_EQ(outcome.Sent, 0u);
        EXPECT_EQ(outcome.Waiting, 2u);
        EXPECT_EQ(CrashReportFolder::PendingReports(m_dir.Path()).size(), 2u);
    }
    // With the analytics refused they go unsent.
    EXPECT_EQ(CrashReports::DiscardPending(m_dir.Path()), 2u);
    EXPECT_TRUE(CrashReportFolder::PendingReports(m_dir.Path()).empty());
    // Still no rows: the discarded reports were deleted without being uploaded.
    EXPECT_EQ(m_server.Column("SELECT COUNT(*) FROM crash_reports"), (std::vector<std::string>{"0"}));
}

TEST(CrashReportTextTest, AReportReadsAsTheBackendsBody)
{
    // A report that breaks off among the raw frames, as when the process dies while it is being
    // written. What was written up to there must still be usable.
    const std::string cutShort =
        "tumble-crash-report 1\nreport_id: r-1\nversion: 0.1\npid: 9\nkind: exception\n"
        "reason: std::logic_error: bad\ncrashed_at: 1700000000\nuser_id: u-1\n"
        "key team_id: t-1\nkey 9bad: x\n== log\ninfo: [QT4] one\nwarning: [API] two\n"
        "== frames\n0x1 tumble+0x10\n0x2 libc.so.6+0x20\n";
    Engine::OrderedJson body;
    std::string error;
    ASSERT_TRUE(CrashReports::TryReadReport(cutShort, body, error)) << error;
    EXPECT_EQ(body["reportId"], "r-1");
    EXPECT_EQ(body["appVersion"], "0.1");
    EXPECT_EQ(body["kind"], "exception");
    EXPECT_EQ(body["reason"], "std::logic_error: bad");
    // Compared as a number: the time is converted and not passed on as text.
    EXPECT_EQ(body["crashedAt"], 1700000000);
    EXPECT_EQ(body["userId"], "u-1");
    // The entry "9bad" is left out, without making the whole report unreadable.
    EXPECT_EQ(body["customKeys"], Engine::OrderedJson({{"team_id", "t-1"}}));
    EXPECT_EQ(body["log"], Engine::OrderedJson({"info: [QT4] one", "warning: [API] two"}));
    // The handler did not get to name the frames: the raw ones stand in.
    EXPECT_EQ(body["stackTrace"], "0x1 tumble+0x10\n0x2 libc.so.6+0x20\n");
    EXPECT_EQ(body["complete"], false);

    // In order: empty text, another format number, no report_id, and a crash time that is not a
    // number.
    for (const char* notAReport :
         {"", "tumble-crash-report 2\nreport_id: x\n", "tumble-crash-report 1\nkind: signal\ncrashed_at: 1\n",
          "tumble-crash-report 1\nreport_id: x\nkind: signal\ncrashed_at: soon\n"})
        EXPECT_FALSE(CrashReports::TryReadReport(notAReport, body, error)) << notAReport;
}

} // namespace
