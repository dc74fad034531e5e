#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

// Locates the assets/ folder: $TUMBLE_ASSETS_DIR when set, else the folder the build was made from.
class Assets
{
public:
    static std::filesystem::path Root();
    static std::filesystem::path Path(std::string_view relative);
    // The whole file as text; nothing when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relative);
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

} // namespace Engine
