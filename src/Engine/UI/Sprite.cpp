/*
 * Draws a small white rounded square in memory and wraps it as a nine-slice sprite, whose borders
 * let the corners keep their shape at other sizes.
 */
#include "Engine/UI/Sprite.hpp"

#include "Engine/Render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::UI
{

void Sprite::RoundedRectPixels(int radius, int& size, std::vector<std::uint8_t>& rgba)
{
    radius = std::max(1, radius);
    // Two corners plus two fully covered middle pixels; radius 8 gives 18.
    size = 2 * radius + 2;
    // Everything starts as opaque white, so the loop writes only alpha.
    rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Distance from the nearest corner's centre, for pixels in a corner square.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx =
                px < r ? r : (px > static_cast<float>(size) - r ? static_cast<float>(size) - r : px);
            const float cy =
                py < r ? r : (py > static_cast<float>(size) - r ? static_cast<float>(size) - r : py);
            const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            // Fades over one pixel across the edge: a pixel centre exactly on the radius gets 0.5,
            // stored as 128.
            const float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
}

Sprite Sprite::CreateRoundedRect(Render::Renderer& renderer, int radius)
{
    int size = 0;
    std::vector<std::uint8_t> rgba;
    RoundedRectPixels(radius, size, rgba);
    Sprite sprite;
    sprite.Texture = renderer.CreateTexture(size, size, Render::TextureFormat::Rgba8, rgba.data());
    sprite.Size = {static_cast<float>(size), static_cast<float>(size)};
    // Equals radius + 1, so opposite borders meet between the two identical middle pixels, where
    // stretching leaves no visible seam.
    const float border = static_cast<float>(size / 2);
    sprite.BorderLeft = sprite.BorderRight = sprite.BorderTop = sprite.BorderBottom = border;
    return sprite;
}

} // namespace Engine::UI
