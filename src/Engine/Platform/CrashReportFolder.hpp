#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform
{

// The folder crash reports wait in until they are sent: "<unix time>-<pid>.crash" for each report,
// and ".writing-<pid>", the file a running game keeps open for the report it may have to write.
class CrashReportFolder
{
public:
    static constexpr std::string_view CT_FOLDER = "crashes";
    static constexpr std::string_view CT_REPORT_EXTENSION = ".crash";
    static constexpr std::string_view CT_REFUSED_EXTENSION = ".refused";
    static constexpr std::string_view CT_WRITING_PREFIX = ".writing-";
    static constexpr std::string_view CT_FORMAT_LINE = "tumble-crash-report 1";

    static std::string WritingFileName(long pid);
    static std::string ReportFileName(long long unixSeconds, long pid);

    // The reports of earlier runs, oldest first. A file a run was still writing when it died becomes
    // a report too; the empty files of runs that ended without a crash are removed. Files of games
    // still running on this folder are left alone.
    static std::vector<std::filesystem::path> PendingReports(const std::filesystem::path& folder);
};

} // namespace Engine::Platform
