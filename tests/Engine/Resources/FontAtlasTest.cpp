/*
 * Checks glyph lookup, atlas packing and fallback faces against a NullRenderer, which counts
 * textures and updates. The first tests use a system font, the later ones the game's own fonts
 * through ShippedFontTest. Looking up a glyph adds it to the atlas on demand, so lookups have side
 * effects: the atlas can grow, its texture id can change and earlier Uvs can go stale. The text
 * language is global state that decides which fallback face is asked first.
 */
#include "Engine/Resources/FontAtlas.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Core/TextLanguage.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/UI/Text.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Resources;

namespace
{

// A system path: on a machine without this font, the tests that load it stop at their ASSERT on
// TryLoad.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

TEST(FontAtlasTest, GlyphMetricsScaleWithTheRequestedSize)
{
    // Declared before the font and so destroyed after it: the atlas goes on uploading through this
    // renderer in later Glyph calls.
    Render::NullRenderer renderer;
    std::shared_ptr<FontAtlas> font;
    ASSERT_TRUE(FontAtlas::TryLoad(kFont, &renderer, font));
    ASSERT_NE(font->AtlasTexture(), Render::kInvalidId);

    const Render::GlyphMetrics small = font->Glyph(U'H', 16), large = font->Glyph(U'H', 32);
    ASSERT_TRUE(small.Found);
    ASSERT_TRUE(large.Found);
    EXPECT_NEAR(large.Advance, small.Advance * 2, 0.5f);
    EXPECT_NEAR(large.Bounds.height, small.Bounds.height * 2, 1.0f);
    EXPECT_GT(small.Bounds.height, 8.0f);
    EXPECT_NEAR(small.Bounds.y, 0.0f, 0.5f) << "H sits on the baseline";
    const Render::GlyphMetrics descender = font->Glyph(U'g', 16);
    EXPECT_LT(descender.Bounds.y, -1.0f) << "g hangs below it";
    EXPECT_NEAR(font->LineHeight(32), font->LineHeight(16) * 2, 0.01f);
    EXPECT_GT(font->Ascender(16), 10.0f);

    // Uvs lie inside the atlas and glyphs do not overlap.
    for (const auto& g : {small, large, descender})
    {
        EXPECT_GE(g.Uv.x, 0.0f);
        EXPECT_LE(g.Uv.xMax(), 1.0f);
        EXPECT_GE(g.Uv.y, 0.0f);
        EXPECT_LE(g.Uv.yMax(), 1.0f);
    }
    // An empty intersection on either axis means no shared texels. It also shows that each size
    // gets an image of its own, rather than one H serving both.
    EXPECT_TRUE(Rect::Intersect(small.Uv, large.Uv).width == 0 ||
                Rect::Intersect(small.Uv, large.Uv).height == 0);
    // At least one upload for each of the three glyphs looked up so far.
    EXPECT_GE(renderer.TextureUpdates(), 3);

    // A space is found and advances the pen but has no ink, which keeps it apart from a missing
    // glyph, where Found is false.
    const Render::GlyphMetrics space = font->Glyph(U' ', 16);
    EXPECT_TRUE(space.Found);
    EXPECT_GT(space.Advance, 2.0f);
    EXPECT_EQ(space.Bounds.width, 0.0f);
    EXPECT_FALSE(font->Glyph(U'\U0010FFFD', 16).Found) << "a code point the font lacks";
    EXPECT_LT(font->Kerning(U'A', U'V', 32), 0.0f) << "AV pulls together";
}

// The 94 characters from 0x21 to 0x7E at size 120 don't fit the starting height. Growth replaces
// the texture, so whoever holds the old id has to ask for it again.
TEST(FontAtlasTest, TheAtlasGrowsInsteadOfDroppingGlyphs)
{
    Render::NullRenderer renderer;
    std::shared_ptr<FontAtlas> font;
    ASSERT_TRUE(FontAtlas::TryLoad(kFont, &renderer, font));
    const int startHeight = font->AtlasHeight();
    const auto firstTexture = font->AtlasTexture();
    // Many large glyphs fill the first page.
    Log::Capture quiet;
    for (char32_t c = 0x21; c < 0x7F; ++c)
        font->Glyph(c, 120);
    EXPECT_FALSE(quiet.Contains("full"));
    EXPECT_GT(font->AtlasHeight(), startHeight);
    EXPECT_NE(font->AtlasTexture(), firstTexture) << "a new, taller texture";
    EXPECT_EQ(renderer.TextureCount(), 1) << "the old one is released";
    const Render::GlyphMetrics a = font->Glyph(U'a', 120);
    EXPECT_LE(a.Uv.yMax(), 1.0f);
}

// Both ways of loading must report failure by returning false and leave the out parameter empty.
TEST(FontAtlasTest, NonFontsAreRefused)
{
    Log::Capture capture;
    std::shared_ptr<FontAtlas> font;
    EXPECT_FALSE(FontAtlas::TryLoadFromMemory("not a font", "junk", nullptr, font));
    EXPECT_FALSE(FontAtlas::TryLoad("/no/such/font.ttf", nullptr, font));
    EXPECT_FALSE(font);
}

namespace
{
// The game's own fonts and their fallback chains (assets/fonts/Fallbacks.json).
const std::filesystem::path kShippedFonts =
    std::filesystem::path(TUMBLE_TEST_DATA_DIR).parent_path().parent_path() / "assets" / "fonts";

// The destructor resets the language because one set by a test would otherwise decide the face
// order in the next. The renderer is a fixture member, so it outlives the font that a test body
// holds in a local.
class ShippedFontTest : public ::testing::Test
{
protected:
    ~ShippedFontTest() override { TextLanguage::Set(""); }
    // A failed load is only recorded here, as the function returns a value; callers follow with
    // ASSERT_TRUE(font) to stop before using a null pointer.
    std::shared_ptr<FontAtlas> Load(const char* name)
    {
        std::shared_ptr<FontAtlas> font;
        EXPECT_TRUE(FontAtlas::TryLoad(kShippedFonts / name, &m_renderer, font)) << name;
        return font;
    }
    Render::NullRenderer m_renderer;
};
} // namespace

// The requested font draws what it can and a Noto face supplies the kana, all through one
// FontAtlas. Kerning values belong to a single face, so a pair drawn from two faces has to give 0.
TEST_F(ShippedFontTest, WhatTheFontLacksComesFromAFallbackIntoTheSameAtlas)
{
    auto font = Load("Comfortaa-Bold.ttf");
    ASSERT_TRUE(font);
    const Render::GlyphMetrics latin = font->Glyph(U'A', 40), kana = font->Glyph(U'あ', 40),
                               cyrillic = font->Glyph(U'Ж', 40), hangul = font->Glyph(U'한', 40);
    for (const auto& g : {latin, kana, cyrillic, hangul})
    {
        EXPECT_TRUE(g.Found);
        EXPECT_GT(g.Advance, 10.0f);
        EXPECT_GT(g.Bounds.height, 10.0f);
    }
    EXPECT_EQ(font->FaceOf(U'A'), "Comfortaa-Bold");
    EXPECT_EQ(font->FaceOf(U'Ж'), "Comfortaa-Bold") << "Comfortaa draws Cyrillic itself";
    EXPECT_TRUE(font->FaceOf(U'あ').starts_with("NotoSansCJK")) << font->FaceOf(U'あ');
    EXPECT_EQ(m_renderer.TextureCount(), 1) << "one atlas texture for every face";
    EXPECT_TRUE(Rect::Intersect(latin.Uv, kana.Uv).width == 0 ||
                Rect::Intersect(latin.Uv, kana.Uv).height == 0);
    EXPECT_EQ(font->Kerning(U'A', U'あ', 40), 0.0f) << "no kerning across faces";
    EXPECT_TRUE(font->MissingGlyphs().empty());
}

TEST_F(ShippedFontTest, EachLanguageAsksItsOwnCjkFaceFirst)
{
    auto font = Load("Comfortaa-Bold.ttf");
    ASSERT_TRUE(font);
    // The character 秒 resolves to the jp or the sc face by language alone. A Hangul syllable asked
    // for under Japanese comes from the jp face, since that one is asked first and has it. German
    // has no CJK face of its own and gets sc.
    const struct
    {
        const char* Language;
        char32_t Character;
        const char* Face;
    } cases[] = {
        {"Japanese", U'秒', "NotoSansCJKjp-Bold-Subset"}, {"Chinese", U'秒', "NotoSansCJKsc-Bold-Subset"},
        {"Korean", U'레', "NotoSansCJKkr-Bold-Subset"},   {"Japanese", U'한', "NotoSansCJKjp-Bold-Subset"},
        {"German", U'語', "NotoSansCJKsc-Bold-Subset"},   {"", U'本', "NotoSansCJKsc-Bold-Subset"},
    };
    for (const auto& c : cases)
    {
        TextLanguage::Set(c.Language);
        EXPECT_EQ(font->FaceOf(c.Character), c.Face) << c.Language;
    }
    // A new chain starts the atlas afresh: the old glyphs may be another face's.
    TextLanguage::Set("Japanese");
    ASSERT_TRUE(font->Glyph(U'秒', 40).Found);
    EXPECT_GT(font->GlyphCount(), 0);
    TextLanguage::Set("Chinese");
    font->Glyph(U'A', 40);
    // The one glyph is the A just looked up; nothing from the Japanese chain is left.
    EXPECT_EQ(font->GlyphCount(), 1);
}

TEST_F(ShippedFontTest, ACharacterNoFaceHasIsReportedOncePerFont)
{
    auto font = Load("Comfortaa-Bold.ttf");
    ASSERT_TRUE(font);
    // The total is a static count over all fonts, so only its change can be checked.
    const int before = FontAtlas::TotalMissingGlyphs();
    Log::Capture capture;
    // Three lookups at two sizes give one warning, so misses are remembered by character and not
    // by size. The newline below isn't found either, but adds nothing to the set or the total.
    for (float size : {20.0f, 40.0f, 40.0f})
        EXPECT_FALSE(font->Glyph(U'ก', size).Found) << "Thai ships in no face";
    EXPECT_FALSE(font->Glyph(U'\n', 20).Found);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no font of \"Comfortaa-Bold\" has a glyph for U+0E01"), 1u);
    EXPECT_EQ(font->MissingGlyphs(), (std::set<char32_t>{U'ก'})) << "control characters are not glyphs";
    EXPECT_EQ(FontAtlas::TotalMissingGlyphs(), before + 1);
}

TEST_F(ShippedFontTest, AFullTallAtlasGrowsWideAndKeepsEveryGlyph)
{
    auto font = Load("Comfortaa-Bold.ttf");
    ASSERT_TRUE(font);
    TextLanguage::Set("Japanese");
    // Every character of the Japanese face, large: more than a 512 pixel wide atlas holds.
    std::ifstream list(kShippedFonts / "cjk-characters.txt");
    std::string line;
    std::u32string characters;
    // A line holds a face name, a colon and a space, then that face's characters; the + 2 skips
    // the separator.
    while (std::getline(list, line))
        if (line.starts_with("NotoSansCJKjp"))
            characters = UI::Text::DecodeUtf8(line.substr(line.find(": ") + 2));
    ASSERT_GT(characters.size(), 200u);
    Log::Capture capture;
    std::vector<Rect> uvs;
    // This pass forces the growth, and its Uvs are dropped afterwards because they are fractions
    // of the atlas size: column 256 is 0.5 of a 512 wide atlas but 0.25 of a 1024 wide one.
    for (char32_t c : characters)
        if (c != U' ')
            uvs.push_back(font->Glyph(c, 90).Uv);
    EXPECT_FALSE(capture.Contains("full"));
    // Height at its limit together with a width above 512 shows that the atlas grew both ways.
    EXPECT_EQ(font->AtlasHeight(), FontAtlas::CT_MAX_ATLAS_SIZE);
    EXPECT_GT(font->AtlasWidth(), 512);
    // Looked up again after the growth, no two glyphs share pixels.
    uvs.clear();
    for (char32_t c : characters)
        if (c != U' ')
            uvs.push_back(font->Glyph(c, 90).Uv);
    int overlaps = 0;
    // Compares each pair once. This relies on the list naming no character twice, as a repeat
    // would return the same Uv and count as an overlap. Rectangles that merely touch have zero
    // width or height and aren't counted.
    for (std::size_t i = 0; i < uvs.size(); ++i)
        for (std::size_t j = i + 1; j < uvs.size(); ++j)
        {
            const Rect both = Rect::Intersect(uvs[i], uvs[j]);
            overlaps += both.width > 0 && both.height > 0;
        }
    EXPECT_EQ(overlaps, 0);
    for (const Rect& uv : uvs)
        EXPECT_LE(uv.xMax(), 1.0f);
}
