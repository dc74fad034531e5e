#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

// Locates the assets/ folder: $TUMBLE_ASSETS_DIR when set, else the folder the build was made from.
// Files are read with the C++ library, or with the reader the platform sets (SDL's, which also
// reads from inside a phone's app package, where there is no file system path).
class Assets
{
public:
    static std::filesystem::path Root();
    static std::filesystem::path Path(std::string_view relative);
    // The whole file as text; nothing when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relative);
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    // Replaces how ReadFile reads (nothing: the C++ library's streams).
    using Reader = std::function<std::optional<std::string>(const std::filesystem::path&)>;
    static void SetReader(Reader reader);
};

} // namespace Engine
