#pragma once

#include "Engine/Render/Font.hpp"
#include "Engine/Render/Renderer.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Resources
{

// A FreeType font rasterised on demand into one Alpha8 atlas texture. Glyphs are drawn at a few fixed
// sizes and scaled to the size asked for, so text of many sizes shares a small atlas. The atlas grows
// when it fills; glyph uvs follow. The renderer may be null: metrics still work.
//
// A glyph the font lacks comes from its fallback faces, into the same atlas. The chain may differ by
// the interface's language (Engine::TextLanguage): Japanese asks the Japanese CJK face first, Chinese
// the Chinese one. A font loaded from a file takes its chains from Fallbacks.json beside it, by the
// font's file name and then the language ("*": any other):
//   {"Comfortaa-Bold": {"*": ["NotoSansCJKsc-Bold-Subset", ...], "Japanese": [...]}}
// A character no face of the chain has is drawn as nothing and reported: one warning per character
// and font, and MissingGlyphs() / TotalMissingGlyphs() for tests.
class FontAtlas final : public Render::IFont
{
public:
    static constexpr std::string_view CT_FALLBACKS_FILE = "Fallbacks.json";
    static constexpr std::string_view CT_ANY_LANGUAGE = "*";

    [[nodiscard]] static bool TryLoad(const std::filesystem::path& path, Render::Renderer* renderer,
                                      std::shared_ptr<FontAtlas>& out);
    [[nodiscard]] static bool TryLoadFromMemory(std::string bytes, const std::string& name,
                                                Render::Renderer* renderer, std::shared_ptr<FontAtlas>& out);
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Appends the font file at `path` to the fallback chain of `language` (CT_ANY_LANGUAGE: of every
    // language without a chain of its own). A face named twice is loaded once.
    [[nodiscard]] bool TryAddFallback(const std::filesystem::path& path,
                                      std::string_view language = CT_ANY_LANGUAGE);

    Render::GlyphMetrics Glyph(char32_t codepoint, float pixelSize) override;
    float Kerning(char32_t left, char32_t right, float pixelSize) override;
    float LineHeight(float pixelSize) const override;
    float Ascender(float pixelSize) const override;
    Render::TextureId AtlasTexture() const override { return m_texture; }

    const std::string& Name() const { return m_name; }
    int AtlasWidth() const { return m_width; }
    int AtlasHeight() const { return m_height; }
    int GlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    // The name of the face that draws `codepoint` in the current language, empty when none does.
    std::string FaceOf(char32_t codepoint);
    // The characters asked for that no face of the chain had.
    const std::set<char32_t>& MissingGlyphs() const { return m_missing; }
    // Of every font since the start (or the last reset), for a test that renders whole screens.
    static int TotalMissingGlyphs();
    static void ResetTotalMissingGlyphs();
    // The size a request of `pixelSize` is rasterised at.
    static int RasterSize(float pixelSize);
    static constexpr int CT_MAX_ATLAS_SIZE = 2048; // what every OpenGL ES 3.0 device can hold

private:
    struct Library;
    struct Face;
    struct CachedGlyph
    {
        bool Found = false;
        int FaceIndex = 0;
        float Advance = 0;                            // at the raster size
        int Left = 0, Top = 0, Width = 0, Height = 0; // bitmap placement, raster pixels
        int AtlasX = 0, AtlasY = 0;                   // lower-left corner in the atlas
    };

    FontAtlas();
    [[nodiscard]] bool TryAddFace(std::string bytes, const std::string& name, int& index);
    void LoadFallbacks(const std::filesystem::path& primaryPath);
    // Follows Engine::TextLanguage: a new chain starts the atlas afresh.
    void SyncLanguage();
    // The face that has `codepoint` (-1: none), the primary first, then the chain.
    int FindFace(char32_t codepoint);
    const CachedGlyph& Rasterise(char32_t codepoint, int size);
    bool Place(int width, int height, int& x, int& y);
    bool Grow();
    void Clear();
    void Upload(int x, int y, int width, int height);

    std::shared_ptr<Library> m_library;
    std::vector<std::unique_ptr<Face>> m_faces; // [0] is the font itself
    std::map<std::string, std::vector<int>, std::less<>> m_chains;
    std::vector<int> m_chain; // the current language's fallbacks
    bool m_anyKerning = false;
    int m_languageGeneration = -1;
    std::string m_name;
    Render::Renderer* m_renderer = nullptr;
    Render::TextureId m_texture = Render::kInvalidId;
    int m_width = 512, m_height = 512;
    std::vector<std::uint8_t> m_pixels; // row 0 at the bottom, as the texture
    bool m_warnedFull = false;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    int m_columnLeft = 0; // shelves run from here to the right edge
    std::unordered_map<std::uint64_t, CachedGlyph> m_glyphs;
    std::unordered_map<char32_t, int> m_faceOf;
    std::set<char32_t> m_missing;
};

} // namespace Engine::Resources
