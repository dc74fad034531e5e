#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Render/DrawList.hpp"

namespace Engine::Render
{
class Renderer;
}

namespace Engine::UI
{

// A picture for an Image: a texture region, its size in pixels and nine-slice borders.
struct Sprite
{
    Render::TextureId Texture = Render::kInvalidId;
    Rect Uv{0, 0, 1, 1};
    Vector2 Size;                                                           // pixels
    float BorderLeft = 0, BorderBottom = 0, BorderRight = 0, BorderTop = 0; // pixels, for sliced drawing
    float PixelsPerUnit = 1.0f;

    bool IsValid() const { return Texture != Render::kInvalidId; }
    bool HasBorder() const { return BorderLeft > 0 || BorderBottom > 0 || BorderRight > 0 || BorderTop > 0; }

    // A white rounded rectangle with anti-aliased corners of `radius` pixels, sliced so that it
    // stretches to any size; tint it with the image's colour.
    static Sprite CreateRoundedRect(Render::Renderer& renderer, int radius);
    // The RGBA pixels of that texture (square, 2 * radius + 2 pixels wide).
    static void RoundedRectPixels(int radius, int& size, std::vector<std::uint8_t>& rgba);
};

} // namespace Engine::UI
