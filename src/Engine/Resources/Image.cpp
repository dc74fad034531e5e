/*
 * Moves images between encoded files and RGBA pixels in memory. Decoding asks for four channels
 * whatever the file holds, so the writer and the flip can both count on rows of Width * 4 bytes.
 */
#include "Engine/Resources/Image.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

#include <climits>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine::Resources
{

bool Image::TryDecode(const std::string& bytes, std::optional<Image>& out)
{
    // stb_image takes the length as an int, so a larger size would not survive the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        Log::Warning("[Resources]", "image is empty or too large");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels)
    {
        Log::Warning("[Resources]",
                     Format("cannot decode image: {0}", stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return false;
    }
    Image image;
    image.Width = w;
    image.Height = h;
    // stb_image owns its buffer, so the pixels are copied before it is freed.
    image.Pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    out = std::move(image);
    return true;
}

bool Image::TryLoad(const std::filesystem::path& path, std::optional<Image>& out)
{
    const auto bytes = Assets::ReadFile(path);
    if (!bytes)
    {
        Log::Warning("[Resources]", Format("image not found: {0}", path.string()));
        return false;
    }
    return TryDecode(*bytes, out);
}

bool Image::WritePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<std::uint8_t>& rgba)
{
    // A longer buffer is accepted and its tail ignored; 2 x 2 pixels need at least 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return false;
    // A failure to create the folder is not reported here; the write below then fails and returns
    // false.
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Image Image::FlippedVertically() const
{
    Image flipped;
    flipped.Width = Width;
    flipped.Height = Height;
    flipped.Pixels.resize(Pixels.size());
    const std::size_t row = static_cast<std::size_t>(Width) * 4;
    // Row y comes from Height - 1 - y: with three rows, 0 takes 2, 1 stays and 2 takes 0.
    for (int y = 0; y < Height; ++y)
        std::memcpy(&flipped.Pixels[y * row], &Pixels[(Height - 1 - y) * row], row);
    return flipped;
}

} // namespace Engine::Resources
