#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace Engine
{

// Where the game keeps what it saves on this device. Resolution order: an explicit folder (a tool's
// --data-dir, or a test), then $XDG_DATA_HOME/tumble, then ~/.local/share/tumble, then the system's
// folder for the app (set by the platform layer: SDL's preference path; on a phone, where XDG does
// not apply, it comes first), and last a folder where the program runs.
//
//   Engine::DataFolder::SetOverride(dir);            // tools: --data-dir
//   auto db = Engine::DataFolder::Get() / "prefs.db"; // created on demand
class DataFolder
{
public:
    // The folder in use, created when missing. Throws std::runtime_error when it cannot be created.
    static std::filesystem::path Get();
    // The folder that would be used, without creating it.
    static std::filesystem::path Resolve();
    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride();
    static std::optional<std::filesystem::path> Override();
    // The system's own folder for the app's data; an empty function or an empty answer: none.
    static void SetSystemSource(std::function<std::filesystem::path()> source);
};

} // namespace Engine
