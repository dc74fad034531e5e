#pragma once

#include "Engine/Render/Font.hpp"

// A font with fixed metrics for layout tests: every glyph advances half the pixel size, the line
// height is the pixel size and spaces draw nothing.
class FixedFont : public Engine::Render::IFont
{
public:
    Engine::Render::GlyphMetrics Glyph(char32_t codepoint, float pixelSize) override
    {
        Engine::Render::GlyphMetrics g;
        g.Found = true;
        g.Advance = pixelSize * 0.5f;
        if (codepoint != U' ')
            g.Bounds = {0.0f, -pixelSize * 0.2f, pixelSize * 0.45f, pixelSize * 0.9f};
        g.Uv = {0, 0, 0.1f, 0.1f};
        return g;
    }
    float Kerning(char32_t, char32_t, float) override { return 0.0f; }
    float LineHeight(float pixelSize) const override { return pixelSize; }
    float Ascender(float pixelSize) const override { return pixelSize * 0.8f; }
    Engine::Render::TextureId AtlasTexture() const override { return 42; }
};
