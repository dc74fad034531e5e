/*
 * Checks glyph metrics, atlas growth and refusal of bad input, using a real font from the system.
 * Asking for a glyph can add it to the atlas, so calls to Glyph may update the renderer's texture
 * or replace it with a taller one. Texture ids and Uvs should therefore be read after the glyphs
 * are requested.
 */
#include "Engine/Resources/FontAtlas.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Render/NullRenderer.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Resources;

namespace
{

// The tests that load this font fail, rather than skip, on a machine without it.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

TEST(FontAtlasTest, GlyphMetricsScaleWithTheRequestedSize)
{
    // Declared before the font so that it is destroyed after it: the atlas was given its address.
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
    // Bounds.y is the lower edge measured upwards from the baseline, so a descender gives a
    // negative value.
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
    // Rectangles are apart when their intersection has no width or no height. The same letter at
    // two sizes needs two places in the atlas.
    EXPECT_TRUE(Rect::Intersect(small.Uv, large.Uv).width == 0 ||
                Rect::Intersect(small.Uv, large.Uv).height == 0);
    // One update at least for each of the three glyphs requested so far.
    EXPECT_GE(renderer.TextureUpdates(), 3);

    // A space counts as found and moves the pen on, though it has nothing to draw.
    const Render::GlyphMetrics space = font->Glyph(U' ', 16);
    EXPECT_TRUE(space.Found);
    EXPECT_GT(space.Advance, 2.0f);
    EXPECT_EQ(space.Bounds.width, 0.0f);
    EXPECT_FALSE(font->Glyph(U'\U0010FFFD', 16).Found) << "a code point the font lacks";
    EXPECT_LT(font->Kerning(U'A', U'V', 32), 0.0f) << "AV pulls together";
}

TEST(FontAtlasTest, TheAtlasGrowsInsteadOfDroppingGlyphs)
{
    Render::NullRenderer renderer;
    std::shared_ptr<FontAtlas> font;
    ASSERT_TRUE(FontAtlas::TryLoad(kFont, &renderer, font));
    const int startHeight = font->AtlasHeight();
    const auto firstTexture = font->AtlasTexture();
    // Many large glyphs fill the first page.
    Log::Capture quiet;
    // These are the 94 visible ASCII characters. The log capture is already open, so a message
    // about a full atlas would be noticed.
    for (char32_t c = 0x21; c < 0x7F; ++c)
        font->Glyph(c, 120);
    EXPECT_FALSE(quiet.Contains("full"));
    EXPECT_GT(font->AtlasHeight(), startHeight);
    EXPECT_NE(font->AtlasTexture(), firstTexture) << "a new, taller texture";
    EXPECT_EQ(renderer.TextureCount(), 1) << "the old one is released";
    // Requested after the growth, so its Uvs must fit the new height.
    const Render::GlyphMetrics a = font->Glyph(U'a', 120);
    EXPECT_LE(a.Uv.yMax(), 1.0f);
}

TEST(FontAtlasTest, NonFontsAreRefused)
{
    Log::Capture capture;
    std::shared_ptr<FontAtlas> font;
    EXPECT_FALSE(FontAtlas::TryLoadFromMemory("not a font", "junk", nullptr, font));
    EXPECT_FALSE(FontAtlas::TryLoad("/no/such/font.ttf", nullptr, font));
    // Neither failed load may leave a half-made font in the output pointer.
    EXPECT_FALSE(font);
}
