/*
 * Picks the folder for saved data and creates it on request. Resolve returns the override if one
 * is set and otherwise walks the environment and system fallbacks; Get builds on Resolve and adds
 * the creation. The override and the system source are process-wide and share one mutex, so a
 * change affects later calls only.
 */
#include "Engine/Platform/DataFolder.hpp"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace Engine
{
namespace
{
std::mutex g_mutex;
std::optional<std::filesystem::path> g_override;

// Called while g_mutex is held, so the function must not call back into DataFolder: the mutex is
// not recursive.
std::function<std::filesystem::path()> g_systemSource;

std::filesystem::path FromSystem()
{
    return g_systemSource ? g_systemSource() : std::filesystem::path();
}

std::filesystem::path FromEnvironment()
{
#if defined(__ANDROID__)
    if (auto system = FromSystem(); !system.empty())
        return system;
#endif
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG says a relative value is invalid and must be ignored.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    {
        return std::filesystem::path(xdg) / "tumble";
    }
    const char* home = std::getenv("HOME");
    if (home && *home)
    {
        return std::filesystem::path(home) / ".local" / "share" / "tumble";
    }
    if (auto system = FromSystem(); !system.empty())
        return system;
    // No home at all (a bare service account): keep the data next to where we run.
    return std::filesystem::current_path() / ".tumble";
}
} // namespace

std::filesystem::path DataFolder::Resolve()
{
    std::lock_guard lock(g_mutex);
    return g_override ? *g_override : FromEnvironment();
}

std::filesystem::path DataFolder::Get()
{
    const std::filesystem::path folder = Resolve();
    std::error_code ec;
    // Runs after Resolve has released the lock, so slow disk work does not block other callers. An
    // existing folder is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
    {
        throw std::runtime_error("Cannot create the data folder " + folder.string() + ": " + ec.message());
    }
    return folder;
}

void DataFolder::SetOverride(const std::filesystem::path& folder)
{
    std::lock_guard lock(g_mutex);
    // Made absolute now, so a later change of working directory does not move the data.
    g_override = std::filesystem::absolute(folder);
}

void DataFolder::SetSystemSource(std::function<std::filesystem::path()> source)
{
    std::lock_guard lock(g_mutex);
    g_systemSource = std::move(source);
}

void DataFolder::ClearOverride()
{
    std::lock_guard lock(g_mutex);
    g_override.reset();
}

std::optional<std::filesystem::path> DataFolder::Override()
{
    std::lock_guard lock(g_mutex);
    return g_override;
}

} // namespace Engine
