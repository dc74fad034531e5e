#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Resources
{

// Decoded pixels, always four channels (RGBA8), top row first.
struct Image
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    [[nodiscard]] static bool TryDecode(const std::string& bytes, std::optional<Image>& out);
    [[nodiscard]] static bool TryLoad(const std::filesystem::path& path, std::optional<Image>& out);
    // PNG of RGBA rows (top row first); false when the file cannot be written.
    static bool WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba);

    // Rows flipped: GL textures start at the bottom row.
    Image FlippedVertically() const;
};

} // namespace Engine::Resources
