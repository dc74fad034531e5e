#pragma once

#include "Engine/Render/Font.hpp"
#include "Engine/Render/Renderer.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Resources
{

// A FreeType font rasterised on demand into one Alpha8 atlas texture. Glyphs are drawn at a few fixed
// sizes and scaled to the size asked for, so text of many sizes shares a small atlas. The atlas grows
// (taller) when it fills; glyph uvs follow. The renderer may be null: metrics still work.
class FontAtlas final : public Render::IFont
{
public:
    [[nodiscard]] static bool TryLoad(const std::filesystem::path& path, Render::Renderer* renderer,
                                      std::shared_ptr<FontAtlas>& out);
    [[nodiscard]] static bool TryLoadFromMemory(std::string bytes, const std::string& name,
                                                Render::Renderer* renderer, std::shared_ptr<FontAtlas>& out);
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    Render::GlyphMetrics Glyph(char32_t codepoint, float pixelSize) override;
    float Kerning(char32_t left, char32_t right, float pixelSize) override;
    float LineHeight(float pixelSize) const override;
    float Ascender(float pixelSize) const override;
    Render::TextureId AtlasTexture() const override { return m_texture; }

    const std::string& Name() const { return m_name; }
    int AtlasWidth() const { return m_width; }
    int AtlasHeight() const { return m_height; }
    int GlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    // The size a request of `pixelSize` is rasterised at.
    static int RasterSize(float pixelSize);

private:
    struct Face;
    struct CachedGlyph
    {
        bool Found = false;
        float Advance = 0;                            // at the raster size
        int Left = 0, Top = 0, Width = 0, Height = 0; // bitmap placement, raster pixels
        int AtlasX = 0, AtlasY = 0;                   // lower-left corner in the atlas
    };

    FontAtlas() = default;
    const CachedGlyph& Rasterise(char32_t codepoint, int size);
    bool Place(int width, int height, int& x, int& y);
    void Grow();
    void Upload(int x, int y, int width, int height);

    std::unique_ptr<Face> m_face;
    std::string m_name;
    Render::Renderer* m_renderer = nullptr;
    Render::TextureId m_texture = Render::kInvalidId;
    int m_width = 512, m_height = 512;
    std::vector<std::uint8_t> m_pixels; // row 0 at the bottom, as the texture
    bool m_warnedFull = false;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    std::unordered_map<std::uint64_t, CachedGlyph> m_glyphs;
};

} // namespace Engine::Resources
