#pragma once

#include <filesystem>
#include <optional>

namespace Engine
{

// Where the game keeps what it saves on this device. Resolution order: an explicit folder (a tool's
// --data-dir, or a test), then $XDG_DATA_HOME/tumble, then ~/.local/share/tumble.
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
};

} // namespace Engine
