/*
 * Names the crash report files and collects those that earlier runs left behind. PendingReports
 * tells a live run's file from a dead run's by the process id in its name, so the naming functions
 * and the scan must agree on prefix and extension.
 */
#include "Engine/Platform/CrashReportFolder.hpp"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <unistd.h>

namespace Engine::Platform
{

std::string CrashReportFolder::WritingFileName(long pid)
{
    return std::string(CT_WRITING_PREFIX) + std::to_string(pid);
}

std::string CrashReportFolder::ReportFileName(long long unixSeconds, long pid)
{
    // Time 1700000000 and pid 4242 give "1700000000-4242.crash".
    return std::to_string(unixSeconds) + "-" + std::to_string(pid) + std::string(CT_REPORT_EXTENSION);
}

std::vector<std::filesystem::path> CrashReportFolder::PendingReports(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    // A folder that is missing or cannot be opened yields no entries, so the result is empty
    // rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(CT_WRITING_PREFIX))
        {
            const std::string_view digits = std::string_view(name).substr(CT_WRITING_PREFIX.size());
            long pid = 0;
            const auto [end, parse] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
            // The whole rest of the name must be a positive number: ".writing-12a" is left alone.
            // This matters because kill below gives zero and negative ids a group meaning; signal
            // 0 only asks whether the process exists.
            if (parse != std::errc() || end != digits.data() + digits.size() || pid <= 0)
                continue;
            // Our own, or that of another game running on this folder.
            if (pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0)
                continue;
            std::error_code fileError;
            const auto size = std::filesystem::file_size(entry.path(), fileError);
            if (fileError)
                continue;
            if (size == 0)
            {
                std::filesystem::remove(entry.path(), fileError);
                continue;
            }
            // A run that died while its handler was writing.
            const auto kept = folder / ("orphan-" + std::string(digits) + std::string(CT_REPORT_EXTENSION));
            // The new name ends in the report extension, so a later scan finds the file again if
            // it was not sent.
            std::filesystem::rename(entry.path(), kept, fileError);
            if (!fileError)
                reports.push_back(kept);
            continue;
        }
        if (entry.is_regular_file(error) && entry.path().extension() == CT_REPORT_EXTENSION)
            reports.push_back(entry.path());
    }
    // Sorts by name: times with equally many digits come out oldest first, and "orphan-" names
    // follow them, as letters sort after digits.
    std::sort(reports.begin(), reports.end());
    return reports;
}

} // namespace Engine::Platform
