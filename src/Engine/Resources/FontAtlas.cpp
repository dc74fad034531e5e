/*
 * Turns characters into metrics and places in an atlas, using FreeType and a cache of rasterised
 * glyphs. A glyph request first brings the fallback chain in line with the current language, then
 * finds a face, rasterises at a fixed size, packs the bitmap onto a shelf and uploads it; the
 * metrics are scaled to the size asked for. Growth and a change of chain both replace the texture,
 * so its id has to be fetched again after later lookups. Each face has one current size, which
 * must be set before FreeType is asked for a glyph or kerning.
 */
#include "Engine/Resources/FontAtlas.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/TextLanguage.hpp"

namespace Engine::Resources
{

namespace
{
constexpr int kInitialSize = 512;
constexpr int kPadding = 1;
// Must stay ascending, as RasterSize takes the first that fits, and below 256, as the glyph cache
// key has 8 bits for the size.
constexpr int kRasterSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

// Counted per font and character: a character that two fonts lack adds two.
std::atomic<int> g_totalMissing{0};

// Pads to at least four hex digits: 'A' gives U+0041, 0x1F600 gives U+1F600.
std::string CodepointName(char32_t codepoint)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codepoint));
    return buffer;
}

// Encodes one character for the log message. 0xE9 takes the two-byte branch: 0xC0 | 3 and 0x80 |
// 0x29 give C3 A9.
std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
} // namespace

// Has to outlive the faces opened from it. The atlas declares m_library before m_faces, so the
// faces are destroyed first.
struct FontAtlas::Library
{
    FT_Library Handle = nullptr;
    ~Library()
    {
        if (Handle)
            FT_Done_FreeType(Handle);
    }
};

struct FontAtlas::Face
{
    FT_Face Handle = nullptr;
    std::string Name;
    std::string Bytes; // FreeType reads the font from this memory for the face's whole life
    int CurrentSize = 0;

    // This body runs before the members are destroyed, so FreeType lets go of the face while Bytes
    // still exists.
    ~Face()
    {
        if (Handle)
            FT_Done_Face(Handle);
    }
    // Glyphs and kerning share this size, so both go through here; a repeated size costs no
    // FreeType call. The width of 0 means "same as the height".
    void SetSize(int size)
    {
        if (size != CurrentSize)
        {
            FT_Set_Pixel_Sizes(Handle, 0, static_cast<FT_UInt>(size));
            CurrentSize = size;
        }
    }
};

// Defined here, where Library and Face are complete types, as the unique_ptr members need.
FontAtlas::FontAtlas() = default;

// `out` is set only on success. Fallbacks that fail to load do not fail the font itself.
bool FontAtlas::TryLoad(const std::filesystem::path& path, Render::Renderer* renderer,
                        std::shared_ptr<FontAtlas>& out)
{
    auto bytes = Assets::ReadFile(path);
    if (!bytes)
    {
        Log::Warning(LogTag::Resources, Format("font not found: {0}", path.string()));
        return false;
    }
    std::shared_ptr<FontAtlas> atlas;
    if (!TryLoadFromMemory(std::move(*bytes), path.stem().string(), renderer, atlas))
        return false;
    atlas->LoadFallbacks(path);
    out = std::move(atlas);
    return true;
}

bool FontAtlas::TryLoadFromMemory(std::string bytes, const std::string& name, Render::Renderer* renderer,
                                  std::shared_ptr<FontAtlas>& out)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->m_library = std::make_shared<Library>();
    if (FT_Init_FreeType(&atlas->m_library->Handle) != 0)
        return false;
    int index = 0;
    if (!atlas->TryAddFace(std::move(bytes), name, index))
        return false;
    atlas->m_name = name;
    atlas->m_renderer = renderer;
    atlas->m_pixels.assign(static_cast<std::size_t>(atlas->m_width) * atlas->m_height, 0);
    if (renderer)
        atlas->m_texture = renderer->CreateTexture(atlas->m_width, atlas->m_height,
                                                   Render::TextureFormat::Alpha8, atlas->m_pixels.data());
    out = std::move(atlas);
    return true;
}

// The renderer is held by plain pointer and used here, so it must outlive the atlas.
FontAtlas::~FontAtlas()
{
    if (m_renderer && m_texture != Render::kInvalidId)
        m_renderer->DestroyTexture(m_texture);
}

// Writes `index` and adds to m_faces only when the face opens and is scalable; otherwise the local
// Face closes whatever was opened. Indices stay valid because faces are only ever appended.
bool FontAtlas::TryAddFace(std::string bytes, const std::string& name, int& index)
{
    auto face = std::make_unique<Face>();
    face->Name = name;
    // Moved in before opening, so that FreeType gets the address of the buffer the Face keeps.
    face->Bytes = std::move(bytes);
    if (FT_New_Memory_Face(m_library->Handle, reinterpret_cast<const FT_Byte*>(face->Bytes.data()),
                           static_cast<FT_Long>(face->Bytes.size()), 0, &face->Handle) != 0 ||
        !FT_IS_SCALABLE(face->Handle))
    {
        Log::Warning(LogTag::Resources, Format("\"{0}\" is not a scalable font FreeType can read", name));
        return false;
    }
    index = static_cast<int>(m_faces.size());
    m_anyKerning = m_anyKerning || FT_HAS_KERNING(face->Handle);
    m_faces.push_back(std::move(face));
    return true;
}

bool FontAtlas::TryAddFallback(const std::filesystem::path& path, std::string_view language)
{
    const std::string name = path.stem().string();
    int index = -1;
    // Starts at 1: the primary is not a candidate, so a fallback of the same name is loaded as a
    // face of its own.
    for (std::size_t i = 1; i < m_faces.size(); ++i)
        if (m_faces[i]->Name == name)
            index = static_cast<int>(i);
    if (index < 0)
    {
        // Chains name faces as resources are named, without their extension.
        std::optional<std::string> bytes = Assets::ReadFile(path);
        for (const char* extension : {".otf", ".ttf"})
        {
            if (bytes)
                break;
            // The extension is appended, not substituted, so a dot within the name survives.
            std::filesystem::path candidate = path;
            bytes = Assets::ReadFile(candidate += extension);
        }
        if (!bytes)
        {
            Log::Warning(LogTag::Resources,
                         Format("fallback font \"{0}\" of \"{1}\" not found", path.string(), m_name));
            return false;
        }
        if (!TryAddFace(std::move(*bytes), name, index))
            return false;
    }
    // Order in the chain is the order of search. One face may stand in several chains, but once in
    // each.
    std::vector<int>& chain = m_chains[std::string(language)];
    if (std::find(chain.begin(), chain.end(), index) == chain.end())
        chain.push_back(index);
    m_languageGeneration = -1; // the chain is taken up again at the next glyph
    return true;
}

// Looks its entry up by m_name, so the font must be loaded first. No file or no entry simply means
// no fallbacks; a malformed chain is skipped and the others still load.
void FontAtlas::LoadFallbacks(const std::filesystem::path& primaryPath)
{
    const std::filesystem::path folder = primaryPath.parent_path();
    const auto text = Assets::ReadFile(folder / CT_FALLBACKS_FILE);
    if (!text)
        return;
    Json json;
    std::string why;
    if (!JsonUtil::TryParse(*text, json, &why) || !json.is_object())
    {
        Log::Warning(LogTag::Resources, Format("{0} is not a JSON object {1}", CT_FALLBACKS_FILE, why));
        return;
    }
    const auto entry = json.find(m_name);
    if (entry == json.end())
        return;
    if (!entry->is_object())
    {
        Log::Warning(LogTag::Resources,
                     Format("{0}: \"{1}\" needs an object of chains", CT_FALLBACKS_FILE, m_name));
        return;
    }
    for (const auto& [language, faces] : entry->items())
    {
        if (!faces.is_array())
        {
            Log::Warning(LogTag::Resources, Format("{0}: the {1} chain of \"{2}\" is not a list",
                                                   CT_FALLBACKS_FILE, language, m_name));
            continue;
        }
        for (const auto& face : faces)
            if (face.is_string())
                (void)TryAddFallback(folder / face.get<std::string>(), language); // it says why itself
    }
}

// Runs before each lookup by character, because neither m_faceOf nor the glyph key records which
// chain an answer came from. While the generation stands still it costs one comparison.
void FontAtlas::SyncLanguage()
{
    if (m_languageGeneration == TextLanguage::Generation())
        return;
    m_languageGeneration = TextLanguage::Generation();
    auto chain = m_chains.find(TextLanguage::Current());
    if (chain == m_chains.end())
        chain = m_chains.find(CT_ANY_LANGUAGE);
    // A language's own chain replaces the "*" chain instead of extending it. With {"*": [1],
    // "Japanese": [2]}, Japanese never reaches face 1.
    const std::vector<int> next = chain != m_chains.end() ? chain->second : std::vector<int>{};
    // Two languages that share a chain keep the atlas as it is.
    if (next == m_chain)
        return;
    m_chain = next;
    // The same character may now come from another face: what the atlas holds is of no use.
    Clear();
}

// FreeType returns glyph index 0 for a character the face lacks. The answer is remembered, -1
// included, until Clear.
int FontAtlas::FindFace(char32_t codepoint)
{
    if (auto it = m_faceOf.find(codepoint); it != m_faceOf.end())
        return it->second;
    int found = FT_Get_Char_Index(m_faces[0]->Handle, codepoint) != 0 ? 0 : -1;
    for (std::size_t i = 0; found < 0 && i < m_chain.size(); ++i)
        if (FT_Get_Char_Index(m_faces[static_cast<std::size_t>(m_chain[i])]->Handle, codepoint) != 0)
            found = m_chain[i];
    // Control characters such as a newline are not reported. m_missing survives Clear, so a
    // language change does not repeat a warning.
    if (found < 0 && codepoint >= 0x20 && m_missing.insert(codepoint).second)
    {
        ++g_totalMissing;
        Log::Warning(LogTag::Resources,
                     Format("no font of \"{0}\" has a glyph for {1} '{2}' ({3})", m_name,
                            CodepointName(codepoint), Utf8(codepoint),
                            TextLanguage::Current().empty() ? "any language" : TextLanguage::Current()));
    }
    m_faceOf.emplace(codepoint, found);
    return found;
}

std::string FontAtlas::FaceOf(char32_t codepoint)
{
    SyncLanguage();
    const int face = FindFace(codepoint);
    return face >= 0 ? m_faces[static_cast<std::size_t>(face)]->Name : std::string();
}

int FontAtlas::TotalMissingGlyphs()
{
    return g_totalMissing.load();
}

void FontAtlas::ResetTotalMissingGlyphs()
{
    g_totalMissing = 0;
}

// The smallest raster size not below the request, so glyphs are normally scaled down: 18 gives 20.
// Above 128 the largest is scaled up.
int FontAtlas::RasterSize(float pixelSize)
{
    for (int size : kRasterSizes)
        if (static_cast<float>(size) >= pixelSize)
            return size;
    return kRasterSizes[std::size(kRasterSizes) - 1];
}

// Shelf packing: glyphs go left to right, and a new shelf starts above the tallest glyph of the
// last. A 30 pixel wide glyph at x = 1 puts the next at x = 32. On false, x and y are untouched,
// and the caller grows the atlas and tries again.
bool FontAtlas::Place(int width, int height, int& x, int& y)
{
    // A glyph wider than the column would not fit on a fresh shelf either.
    if (width + 2 * kPadding > m_width - m_columnLeft)
        return false;
    if (m_shelfX + width + kPadding > m_width)
    {
        m_shelfY += m_shelfHeight + kPadding;
        m_shelfX = m_columnLeft + kPadding;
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

// Height doubles first, then width: 512x512, 512x1024, 512x2048, 1024x2048, 2048x2048. Returns
// false at the limit.
bool FontAtlas::Grow()
{
    if (m_height < CT_MAX_ATLAS_SIZE)
    {
        // With the width unchanged every row keeps its offset, so new zeroed rows at the end
        // suffice and the current shelf carries on.
        m_height *= 2;
        m_pixels.resize(static_cast<std::size_t>(m_width) * m_height, 0);
    }
    else if (m_width < CT_MAX_ATLAS_SIZE)
    {
        // Wider rows: every row moves, the glyphs keep their pixel places, and the new right half is a
        // column of shelves of its own from the bottom up.
        const int wider = m_width * 2;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(wider) * m_height, 0);
        for (int row = 0; row < m_height; ++row)
            std::memcpy(&pixels[static_cast<std::size_t>(row) * wider],
                        &m_pixels[static_cast<std::size_t>(row) * m_width],
                        static_cast<std::size_t>(m_width));
        m_pixels = std::move(pixels);
        // Takes the old width, so it must come before m_width changes.
        m_columnLeft = m_width;
        m_shelfX = m_columnLeft + kPadding;
        m_shelfY = kPadding;
        m_shelfHeight = 0;
        m_width = wider;
    }
    else
    {
        return false;
    }
    // A texture has a fixed size here, so a new one is created from the whole pixel copy.
    if (m_renderer)
    {
        if (m_texture != Render::kInvalidId)
            m_renderer->DestroyTexture(m_texture);
        m_texture =
            m_renderer->CreateTexture(m_width, m_height, Render::TextureFormat::Alpha8, m_pixels.data());
    }
    return true;
}

// Back to an empty atlas of the initial size. References returned by Rasterise end here.
void FontAtlas::Clear()
{
    m_glyphs.clear();
    m_faceOf.clear();
    m_shelfX = m_shelfY = kPadding;
    m_shelfHeight = 0;
    m_columnLeft = 0;
    m_warnedFull = false;
    m_width = m_height = kInitialSize;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    if (m_renderer)
    {
        if (m_texture != Render::kInvalidId)
            m_renderer->DestroyTexture(m_texture);
        m_texture =
            m_renderer->CreateTexture(m_width, m_height, Render::TextureFormat::Alpha8, m_pixels.data());
    }
}

// UpdateTexture takes no row stride, so the rectangle is first copied out of the wider atlas rows
// into a tight buffer.
void FontAtlas::Upload(int x, int y, int width, int height)
{
    if (!m_renderer || m_texture == Render::kInvalidId || width <= 0 || height <= 0)
        return;
    std::vector<std::uint8_t> region(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(&region[static_cast<std::size_t>(row) * width],
                    &m_pixels[static_cast<std::size_t>(y + row) * m_width + x],
                    static_cast<std::size_t>(width));
    m_renderer->UpdateTexture(m_texture, x, y, width, height, region.data());
}

// Failures are cached too, as an entry with Found false, so they are not tried again until Clear.
const FontAtlas::CachedGlyph& FontAtlas::Rasterise(char32_t codepoint, int size)
{
    // 'A' (0x41) at size 20 (0x14) gives 0x4114.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 8) | static_cast<std::uint64_t>(size);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;
    CachedGlyph glyph;
    const int faceIndex = FindFace(codepoint);
    if (faceIndex >= 0)
    {
        Face& face = *m_faces[static_cast<std::size_t>(faceIndex)];
        const FT_UInt index = FT_Get_Char_Index(face.Handle, codepoint);
        face.SetSize(size);
        if (FT_Load_Glyph(face.Handle, index, FT_LOAD_RENDER) == 0)
        {
            const FT_GlyphSlot slot = face.Handle->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            glyph.Found = true;
            glyph.FaceIndex = faceIndex;
            // FreeType advances are in 1/64 pixel: 640 is 10 pixels.
            glyph.Advance = static_cast<float>(slot->advance.x) / 64.0f;
            glyph.Left = slot->bitmap_left;
            glyph.Top = slot->bitmap_top;
            glyph.Width = static_cast<int>(bitmap.width);
            glyph.Height = static_cast<int>(bitmap.rows);
            // A space has an advance but no bitmap, and takes no room in the atlas.
            if (glyph.Width > 0 && glyph.Height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            {
                int x = 0, y = 0;
                while (!Place(glyph.Width, glyph.Height, x, y))
                {
                    if (!Grow())
                    {
                        if (!m_warnedFull)
                            Log::Warning(LogTag::Resources, Format("font atlas of \"{0}\" is full", m_name));
                        m_warnedFull = true;
                        // Found stays true, so the glyph draws nothing but the text keeps its
                        // spacing.
                        glyph.Width = glyph.Height = 0;
                        break;
                    }
                }
                if (glyph.Width > 0)
                {
                    // FreeType rows run top down; the atlas keeps row 0 at the bottom.
                    for (int row = 0; row < glyph.Height; ++row)
                        std::memcpy(
                            &m_pixels[static_cast<std::size_t>(y + glyph.Height - 1 - row) * m_width + x],
                            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                            static_cast<std::size_t>(glyph.Width));
                    glyph.AtlasX = x;
                    glyph.AtlasY = y;
                    Upload(x, y, glyph.Width, glyph.Height);
                }
            }
        }
    }
    return m_glyphs.emplace(key, glyph).first->second;
}

Render::GlyphMetrics FontAtlas::Glyph(char32_t codepoint, float pixelSize)
{
    Render::GlyphMetrics metrics;
    if (pixelSize <= 0)
        return metrics;
    SyncLanguage();
    const int size = RasterSize(pixelSize);
    const CachedGlyph& g = Rasterise(codepoint, size);
    if (!g.Found)
        return metrics;
    const float scale = pixelSize / static_cast<float>(size);
    metrics.Found = true;
    metrics.Advance = g.Advance * scale;
    // Top is measured up from the baseline to the bitmap's upper edge. With Top 8 and Height 11
    // the lower edge is at -3, or -2.7 when 20 is scaled to 18.
    metrics.Bounds = {g.Left * scale, (g.Top - g.Height) * scale, g.Width * scale, g.Height * scale};
    // Divided by the size after Rasterise, which may have grown the atlas; cached places are in
    // pixels and stay valid.
    metrics.Uv = {static_cast<float>(g.AtlasX) / m_width, static_cast<float>(g.AtlasY) / m_height,
                  static_cast<float>(g.Width) / m_width, static_cast<float>(g.Height) / m_height};
    return metrics;
}

float FontAtlas::Kerning(char32_t left, char32_t right, float pixelSize)
{
    // Called for every pair of every text each frame: most faces (Comfortaa, Noto CJK) have no
    // kerning table at all.
    if (pixelSize <= 0 || !m_anyKerning)
        return 0.0f;
    SyncLanguage();
    // Pairs are kerned only within one face: a fallback's glyph sits by its advance.
    const int faceIndex = FindFace(left);
    if (faceIndex < 0 || FindFace(right) != faceIndex)
        return 0.0f;
    Face& face = *m_faces[static_cast<std::size_t>(faceIndex)];
    if (!FT_HAS_KERNING(face.Handle))
        return 0.0f;
    const int size = RasterSize(pixelSize);
    // FreeType gives kerning at the face's current size, which another glyph may have changed.
    face.SetSize(size);
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face.Handle, FT_Get_Char_Index(face.Handle, left),
                       FT_Get_Char_Index(face.Handle, right), FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    // From 1/64 pixel at the raster size to the size asked for: -64 at 20 becomes -0.9 at 18.
    return static_cast<float>(delta.x) / 64.0f * pixelSize / static_cast<float>(size);
}

// Computed from font units, so it needs no raster size: a height of 1200 on an em of 1000 gives 24
// at 20 pixels. Only the primary face counts, so fallbacks do not shift the lines.
float FontAtlas::LineHeight(float pixelSize) const
{
    const FT_Face face = m_faces[0]->Handle;
    return face->units_per_EM ? static_cast<float>(face->height) * pixelSize / face->units_per_EM
                              : pixelSize * 1.2f;
}

float FontAtlas::Ascender(float pixelSize) const
{
    const FT_Face face = m_faces[0]->Handle;
    return face->units_per_EM ? static_cast<float>(face->ascender) * pixelSize / face->units_per_EM
                              : pixelSize * 0.8f;
}

} // namespace Engine::Resources
