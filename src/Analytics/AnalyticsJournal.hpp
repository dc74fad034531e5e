#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Keel::Analytics
{

// A file of one JSON line per event that turns over by size: "<name>.jsonl" is written, and when the
// next line would take it past the limit it becomes "<name>.1.jsonl", the older ones move up one and
// the oldest beyond the kept count goes. Each line is on disk (flushed) when Append returns.
//
//   AnalyticsJournal journal(dataFolder / "analytics", "game_analytics");
//   journal.Append(R"({"category":"design","event":"level_up"})");
//
// A folder or file it cannot write is reported once as a warning; the game goes on without it.
class AnalyticsJournal
{
public:
    struct Limits
    {
        std::size_t MaxFileBytes = 1024 * 1024;
        // Turned-over files kept beside the one being written.
        std::size_t KeptFiles = 4;
    };

    AnalyticsJournal(std::filesystem::path folder, std::string name, Limits limits);
    AnalyticsJournal(std::filesystem::path folder, std::string name)
        : AnalyticsJournal(std::move(folder), std::move(name), Limits{})
    {
    }

    // False when the line could not be written.
    bool Append(std::string_view line);

    std::filesystem::path CurrentFile() const;
    // "<name>.<index>.jsonl"; index 0 is the current file.
    std::filesystem::path FileAt(std::size_t index) const;

private:
    bool Open();
    void TurnOver();
    void Fail(const std::string& what);

    std::filesystem::path m_folder;
    std::string m_name;
    Limits m_limits;
    std::ofstream m_out;
    std::size_t m_bytes = 0;
    bool m_failed = false;
};

} // namespace Keel::Analytics
