#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Render/DrawList.hpp"

#include <cstdint>

namespace Engine::Render
{

struct GlyphMetrics
{
    bool Found = false;
    float Advance = 0.0f; // pixels at the requested size
    Rect Bounds;          // glyph quad relative to the pen position on the baseline (pixels)
    Rect Uv;              // in the atlas texture
};

// A font at any pixel size, backed by a glyph atlas texture (Alpha8). The UI text widget lays out
// with these metrics; the FreeType implementation rasterises glyphs into the atlas on demand.
class IFont
{
public:
    virtual ~IFont() = default;
    virtual GlyphMetrics Glyph(char32_t codepoint, float pixelSize) = 0;
    virtual float Kerning(char32_t left, char32_t right, float pixelSize) = 0;
    virtual float LineHeight(float pixelSize) const = 0;
    virtual float Ascender(float pixelSize) const = 0;
    virtual TextureId AtlasTexture() const = 0;
};

} // namespace Engine::Render
