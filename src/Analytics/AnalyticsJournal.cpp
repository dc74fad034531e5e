/*
 * Appends lines to a size-limited file and shifts full files to numbered names. Append drives the
 * rest: it opens the file when needed, turns it over when the line would not fit, then writes and
 * flushes. File system errors come back as false from Append, with a warning for the first one.
 */
#include "Analytics/AnalyticsJournal.hpp"

#include "Engine/Core/Log.hpp"

namespace Keel::Analytics
{
namespace
{
constexpr std::string_view CT_TAG = "[Keel.Analytics]";
}

AnalyticsJournal::AnalyticsJournal(std::filesystem::path folder, std::string name, Limits limits)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_limits(limits)
{
}

std::filesystem::path AnalyticsJournal::CurrentFile() const
{
    return FileAt(0);
}

std::filesystem::path AnalyticsJournal::FileAt(std::size_t index) const
{
    return m_folder / (index == 0 ? m_name + ".jsonl" : m_name + "." + std::to_string(index) + ".jsonl");
}

bool AnalyticsJournal::Open()
{
    if (m_out.is_open())
        return true;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const auto file = CurrentFile();
    const auto size = std::filesystem::file_size(file, error);
    // Starts from what an earlier run left, so the limit holds across restarts; a file that does
    // not exist yet gives an error and counts as 0.
    m_bytes = error ? 0 : static_cast<std::size_t>(size);
    m_out.open(file, std::ios::binary | std::ios::app);
    if (!m_out)
    {
        Fail("cannot open " + file.string());
        return false;
    }
    return true;
}

void AnalyticsJournal::TurnOver()
{
    m_out.close();
    std::error_code error;
    if (m_limits.KeptFiles == 0)
    {
        std::filesystem::remove(CurrentFile(), error);
    }
    else
    {
        std::filesystem::remove(FileAt(m_limits.KeptFiles), error);
        // From the oldest down, so that the target name is free: with two kept files, 2 is
        // removed, 1 becomes 2, then the current file becomes 1.
        for (std::size_t i = m_limits.KeptFiles; i > 0; --i)
        {
            if (std::filesystem::exists(FileAt(i - 1), error))
                std::filesystem::rename(FileAt(i - 1), FileAt(i), error);
        }
    }
    m_bytes = 0;
}

bool AnalyticsJournal::Append(std::string_view line)
{
    if (!Open())
        return false;
    const std::size_t size = line.size() + 1;
    // With a limit of 100 and 60 bytes written, a line of 39 plus its newline still fits, one of
    // 40 turns the file over. A line above the limit goes whole into an empty file.
    if (m_bytes > 0 && m_bytes + size > m_limits.MaxFileBytes)
    {
        TurnOver();
        if (!Open())
            return false;
    }
    m_out.write(line.data(), static_cast<std::streamsize>(line.size()));
    m_out.put('\n');
    m_out.flush();
    if (!m_out)
    {
        Fail("cannot write " + CurrentFile().string());
        // Closed so that the next Append opens the file again and reads its real size, including
        // any part of this line that got written.
        m_out.close();
        return false;
    }
    m_bytes += size;
    return true;
}

void AnalyticsJournal::Fail(const std::string& what)
{
    if (m_failed)
        return;
    m_failed = true;
    Engine::Log::Warning(CT_TAG, "the analytics journal " + what + "; its events are lost");
}

} // namespace Keel::Analytics
