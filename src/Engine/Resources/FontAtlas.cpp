/*
 * Turns a font into metrics and atlas pixels, rasterising a glyph the first time it is asked for.
 * A request runs from Glyph through RasterSize to Rasterise, which finds room with Place, calls
 * Grow when there is none and sends the new pixels out with Upload. The copy in m_pixels is what
 * lets Grow rebuild the texture. Growing changes the texture id and the atlas height, so ids and
 * uvs obtained earlier no longer match afterwards.
 */
#include "Engine/Resources/FontAtlas.hpp"

#include <algorithm>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

namespace Engine::Resources
{

namespace
{
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPadding = 1;
// Must stay ascending, since RasterSize takes the first size that is large enough, and below 256,
// since the glyph key gives the size eight bits.
constexpr int kRasterSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

} // namespace

struct FontAtlas::Face
{
    FT_Library Library = nullptr;
    FT_Face Handle = nullptr;
    std::string Bytes; // FreeType reads the font from this memory for the face's whole life
    int CurrentSize = 0;

    // The face goes before the library that owns it, and Bytes is destroyed only after this body,
    // so FreeType never outlives its font data.
    ~Face()
    {
        if (Handle)
            FT_Done_Face(Handle);
        if (Library)
            FT_Done_FreeType(Library);
    }
    void SetSize(int size)
    {
        if (size != CurrentSize)
        {
            FT_Set_Pixel_Sizes(Handle, 0, static_cast<FT_UInt>(size));
            CurrentSize = size;
        }
    }
};

bool FontAtlas::TryLoad(const std::filesystem::path& path, Render::Renderer* renderer,
                        std::shared_ptr<FontAtlas>& out)
{
    auto bytes = Assets::ReadFile(path);
    if (!bytes)
    {
        Log::Warning(LogTag::Resources, Format("font not found: {0}", path.string()));
        return false;
    }
    return TryLoadFromMemory(std::move(*bytes), path.stem().string(), renderer, out);
}

bool FontAtlas::TryLoadFromMemory(std::string bytes, const std::string& name, Render::Renderer* renderer,
                                  std::shared_ptr<FontAtlas>& out)
{
    auto face = std::make_unique<Face>();
    // The bytes move in before the face is opened because FreeType keeps the pointer. The early
    // returns below free whatever was opened through ~Face.
    face->Bytes = std::move(bytes);
    if (FT_Init_FreeType(&face->Library) != 0)
        return false;
    if (FT_New_Memory_Face(face->Library, reinterpret_cast<const FT_Byte*>(face->Bytes.data()),
                           static_cast<FT_Long>(face->Bytes.size()), 0, &face->Handle) != 0 ||
        !FT_IS_SCALABLE(face->Handle))
    {
        Log::Warning(LogTag::Resources, Format("\"{0}\" is not a scalable font FreeType can read", name));
        return false;
    }
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    // Moving the unique_ptr leaves the Face object, and so the memory FreeType points into, where
    // it was.
    atlas->m_face = std::move(face);
    atlas->m_name = name;
    atlas->m_renderer = renderer;
    atlas->m_pixels.assign(static_cast<std::size_t>(atlas->m_width) * atlas->m_height, 0);
    if (renderer)
        atlas->m_texture = renderer->CreateTexture(atlas->m_width, atlas->m_height,
                                                   Render::TextureFormat::Alpha8, atlas->m_pixels.data());
    out = std::move(atlas);
    return true;
}

FontAtlas::~FontAtlas()
{
    if (m_renderer && m_texture != Render::kInvalidId)
        m_renderer->DestroyTexture(m_texture);
}

// Picks the smallest listed size not below the request, so glyphs are scaled down: 18 gives 20.
// Beyond the list the largest is used and scaled up: 200 gives 128.
int FontAtlas::RasterSize(float pixelSize)
{
    for (int size : kRasterSizes)
        if (static_cast<float>(size) >= pixelSize)
            return size;
    return kRasterSizes[std::size(kRasterSizes) - 1];
}

// Fills the atlas in shelves, left to right and then upwards. A first 10 x 14 glyph lands at (1,
// 1) and the next starts at x = 12; if 14 stays the tallest, the next shelf starts at y = 1 + 14 +
// 1 = 16.
bool FontAtlas::Place(int width, int height, int& x, int& y)
{
    if (width + 2 * kPadding > m_width)
        return false;
    if (m_shelfX + width + kPadding > m_width)
    {
        m_shelfY += m_shelfHeight + kPadding;
        m_shelfX = kPadding;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height + kPadding > m_height)
        return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += width + kPadding;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return true;
}

void FontAtlas::Grow()
{
    // Only the height changes, so y * m_width + x still finds each old pixel, the new rows are
    // appended blank and cached atlas positions stay valid.
    m_height *= 2;
    m_pixels.resize(static_cast<std::size_t>(m_width) * m_height, 0);
    if (m_renderer)
    {
        if (m_texture != Render::kInvalidId)
            m_renderer->DestroyTexture(m_texture);
        m_texture =
            m_renderer->CreateTexture(m_width, m_height, Render::TextureFormat::Alpha8, m_pixels.data());
    }
}

void FontAtlas::Upload(int x, int y, int width, int height)
{
    if (!m_renderer || m_texture == Render::kInvalidId || width <= 0 || height <= 0)
        return;
    // Atlas rows lie m_width bytes apart, so the rectangle is first packed into rows of its own
    // width.
    std::vector<std::uint8_t> region(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(&region[static_cast<std::size_t>(row) * width],
                    &m_pixels[static_cast<std::size_t>(y + row) * m_width + x],
                    static_cast<std::size_t>(width));
    m_renderer->UpdateTexture(m_texture, x, y, width, height, region.data());
}

const FontAtlas::CachedGlyph& FontAtlas::Rasterise(char32_t codepoint, int size)
{
    // Codepoint above, size in the low eight bits: 'A' (65) at 32 gives 65 * 256 + 32 = 16672.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 8) | static_cast<std::uint64_t>(size);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;
    CachedGlyph glyph;
    FT_Face face = m_face->Handle;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    m_face->SetSize(size);
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0)
    {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.Found = true;
        // FreeType advances count 64ths of a pixel, so 640 means 10 pixels.
        glyph.Advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        glyph.Width = static_cast<int>(bitmap.width);
        glyph.Height = static_cast<int>(bitmap.rows);
        if (glyph.Width > 0 && glyph.Height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            int x = 0, y = 0;
            while (!Place(glyph.Width, glyph.Height, x, y))
            {
                // Growth adds no width and ends at the height limit. A glyph that cannot be placed
                // keeps its advance but loses its bitmap, so the text keeps its spacing.
                if (m_height >= kMaxAtlasHeight || glyph.Width + 2 * kPadding > m_width)
                {
                    if (!m_warnedFull)
                        Log::Warning(LogTag::Resources, Format("font atlas of \"{0}\" is full", m_name));
                    m_warnedFull = true;
                    glyph.Width = glyph.Height = 0;
                    break;
                }
                Grow();
            }
            if (glyph.Width > 0)
            {
                // FreeType rows run top down; the atlas keeps row 0 at the bottom.
                for (int row = 0; row < glyph.Height; ++row)
                    std::memcpy(&m_pixels[static_cast<std::size_t>(y + glyph.Height - 1 - row) * m_width + x],
                                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                                static_cast<std::size_t>(glyph.Width));
                glyph.AtlasX = x;
                glyph.AtlasY = y;
                Upload(x, y, glyph.Width, glyph.Height);
            }
        }
    }
    // Failed lookups are cached too and not tried again. The reference survives later insertions,
    // as unordered_map does not move its elements.
    return m_glyphs.emplace(key, glyph).first->second;
}

Render::GlyphMetrics FontAtlas::Glyph(char32_t codepoint, float pixelSize)
{
    Render::GlyphMetrics metrics;
    if (pixelSize <= 0)
        return metrics;
    const int size = RasterSize(pixelSize);
    const CachedGlyph& g = Rasterise(codepoint, size);
    if (!g.Found)
        return metrics;
    const float scale = pixelSize / static_cast<float>(size);
    metrics.Found = true;
    metrics.Advance = g.Advance * scale;
    // The bottom edge is Top - Height, negative for descenders: Top 12 and Height 16 at scale 0.9
    // give -3.6.
    metrics.Bounds = {g.Left * scale, (g.Top - g.Height) * scale, g.Width * scale, g.Height * scale};
    // Must follow Rasterise, which may have grown the atlas and changed m_height.
    metrics.Uv = {static_cast<float>(g.AtlasX) / m_width, static_cast<float>(g.AtlasY) / m_height,
                  static_cast<float>(g.Width) / m_width, static_cast<float>(g.Height) / m_height};
    return metrics;
}

float FontAtlas::Kerning(char32_t left, char32_t right, float pixelSize)
{
    FT_Face face = m_face->Handle;
    if (!FT_HAS_KERNING(face) || pixelSize <= 0)
        return 0.0f;
    const int size = RasterSize(pixelSize);
    m_face->SetSize(size);
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    // From 64ths at the raster size to the requested size: -128 at 20, asked for at 18, gives -2 *
    // 18 / 20 = -1.8.
    return static_cast<float>(delta.x) / 64.0f * pixelSize / static_cast<float>(size);
}

float FontAtlas::LineHeight(float pixelSize) const
{
    // These are font units, independent of the size last set on the face: height 2400 with 2000
    // units per em gives 24 at 20 pixels. The fixed factor covers fonts that report no em size.
    const FT_Face face = m_face->Handle;
    return face->units_per_EM ? static_cast<float>(face->height) * pixelSize / face->units_per_EM
                              : pixelSize * 1.2f;
}

float FontAtlas::Ascender(float pixelSize) const
{
    const FT_Face face = m_face->Handle;
    return face->units_per_EM ? static_cast<float>(face->ascender) * pixelSize / face->units_per_EM
                              : pixelSize * 0.8f;
}

} // namespace Engine::Resources
