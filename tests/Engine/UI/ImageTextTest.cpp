/*
 * Checks what images and text put into the UI draw list, and how text is decoded, wrapped and
 * sized. The fixture makes widgets on a 1000 x 1000 canvas, and a test changes their properties,
 * rebuilds the list and measures the vertices, indices and commands that come out. Layout has to
 * run before drawing, so tests go through Build, which does both in that order. The text tests use
 * a font with fixed metrics, which lets the expected widths be worked out by hand.
 */
#include "Engine/App/App.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "FixedFont.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
// The members are initialised in the order they are declared. The app has to come first, since the
// canvas is created in the active scene while the fixture is being constructed.
class ImageTextTest : public ::testing::Test
{
protected:
    App app{AppSettings{1000, 1000}};
    Canvas* canvas = SceneManager::ActiveScene()->CreateNode("canvas")->AddComponent<Canvas>();
    FixedFont font;

    // Without a parent the widget goes directly under the canvas. The RectTransform is added and
    // sized before T, so the component starts on a node that already has its size.
    template <typename T> T* Make(Vector2 size, Node* parent = nullptr)
    {
        Node* node = (parent != nullptr ? parent : canvas->GetNode())->CreateChild("widget");
        node->AddComponent<RectTransform>()->SetSizeDelta(size);
        return node->AddComponent<T>();
    }
    // Each call starts from an empty list and lays the canvas out again, so changes made since the
    // last call show up in the result.
    Render::UiDrawList Build()
    {
        Render::UiDrawList list;
        int depth = 0;
        canvas->UpdateLayout();
        canvas->BuildDrawList(list, depth);
        return list;
    }
    // Adds half the absolute cross product of each triangle's edges, so the winding does not
    // matter. A full 200 x 100 quad gives 10000 + 10000 = 20000. Overlapping triangles would count
    // twice, so the sum also shows pieces drawn over each other.
    static float Area(const Render::UiDrawList& list)
    {
        float area = 0;
        for (std::size_t i = 0; i + 2 < list.Indices.size(); i += 3)
        {
            const auto& a = list.Vertices[list.Indices[i]];
            const auto& b = list.Vertices[list.Indices[i + 1]];
            const auto& c = list.Vertices[list.Indices[i + 2]];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
};
} // namespace

TEST_F(ImageTextTest, FilledImagesCoverTheirFillAmount)
{
    auto* image = Make<Image>({200, 100});
    image->Type = Image::ImageType::Filled;
    struct Case
    {
        Image::FillMethod method;
        float amount;
        float area;
    };
    // The image covers 200 x 100 = 20000. Straight fills are proportional: 0.3 gives 6000 and 0.75
    // gives 15000. Radial fills follow the angle, not the area: an eighth of a turn covers 1250
    // where an eighth of the area would be 2500.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.3f, 6000.0f},  {Image::FillMethod::Vertical, 0.75f, 15000.0f},
        {Image::FillMethod::Radial360, 0.125f, 1250.0f}, // 45 degrees from the bottom: a 50 x 50 triangle
        {Image::FillMethod::Radial360, 0.5f, 10000.0f},  // the left half
        {Image::FillMethod::Radial360, 1.0f, 20000.0f},
    };
    for (const Case& c : cases)
    {
        image->Method = c.method;
        image->SetFillAmount(c.amount);
        EXPECT_NEAR(Area(Build()), c.area, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
    }
    // An empty image emits no triangles at all, not ones of zero size.
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Build().Indices.empty());
}

TEST_F(ImageTextTest, SlicedImagesKeepTheirBorders)
{
    auto* image = Make<Image>({300, 100});
    Sprite sprite;
    sprite.Texture = 5;
    sprite.Size = {64, 64};
    sprite.BorderLeft = sprite.BorderRight = sprite.BorderTop = sprite.BorderBottom = 20;
    image->SetSprite(sprite);
    image->Type = Image::ImageType::Sliced;
    const Render::UiDrawList list = Build();
    // Three columns by three rows of quads, six indices each.
    EXPECT_EQ(list.Indices.size(), 9u * 6u);
    ASSERT_EQ(list.Commands.size(), 1u);
    EXPECT_EQ(list.Commands[0].Texture, 5u);
    // The lower-left corner piece is 20 x 20 pixels whatever the image's size.
    const auto& v0 = list.Vertices[0];
    const auto& v2 = list.Vertices[2];
    EXPECT_NEAR(v2.x - v0.x, 20.0f, 1e-3f);
    EXPECT_NEAR(v2.y - v0.y, 20.0f, 1e-3f);
    // Too small for its borders: they shrink together.
    image->GetRectTransform()->SetSizeDelta({30, 30});
    // Two borders of 20 need 40 but only 30 is there, so they scale by 30 / 40 and each becomes
    // 15.
    const Render::UiDrawList small = Build();
    EXPECT_NEAR(small.Vertices[2].x - small.Vertices[0].x, 15.0f, 1e-3f);
}

TEST_F(ImageTextTest, GroupsFadeAndMasksClip)
{
    Node* panel = canvas->GetNode()->CreateChild("panel");
    panel->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    panel->AddComponent<RectMask>();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->Alpha = 0.5f;
    auto* inside = Make<Image>({50, 50}, panel);
    auto* outside = Make<Image>({50, 50}, panel);
    // The mask is 100 wide, so a shift of 500 takes the whole widget out of it.
    outside->GetRectTransform()->SetAnchoredPosition({500, 0});
    const Render::UiDrawList list = Build();
    EXPECT_EQ(list.Indices.size(), 6u) << "the widget outside the mask is culled";
    ASSERT_EQ(list.Commands.size(), 1u);
    EXPECT_TRUE(list.Commands[0].Clip);
    EXPECT_NEAR(list.Commands[0].ClipRect.width, 100.0f, 1e-3f);
    // Alpha sits in the top byte; half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ((list.Vertices[0].rgba >> 24) & 0xFF, 128u);
    EXPECT_GE(inside->DrawDepth(), 0);
    // A group faded out completely draws nothing, so even the widget inside the mask is gone.
    group->Alpha = 0.0f;
    EXPECT_TRUE(Build().Indices.empty());
}

TEST_F(ImageTextTest, Utf8DecodesAndRejectsBrokenSequences)
{
    // Sequences of one, two, three and four bytes, in that order.
    EXPECT_EQ(Text::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x81"),
              (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\U0001F381'}));
    EXPECT_EQ(Text::DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'});
    EXPECT_EQ(Text::DecodeUtf8("\xFFok"), (std::u32string{U'\uFFFD', U'o', U'k'}));
    // The byte 0x28 cannot continue the sequence that 0xE2 opened, so 0xE2 alone is replaced and
    // decoding resumes at 0x28, which is "(". The stray continuation byte at the end is replaced
    // too.
    EXPECT_EQ(Text::DecodeUtf8("\xE2\x28\xA1"), (std::u32string{U'\uFFFD', U'(', U'\uFFFD'}));
}

TEST_F(ImageTextTest, TextWrapsAtSpacesAndAligns)
{
    auto* text = Make<Text>({200, 200});
    text->SetFont(&font);
    text->SetFontSize(20);                  // 10 units a character
    text->SetText("hello big world again"); // 210 units
    // This reference is read only before the text changes again; the later checks ask for the
    // layout anew.
    const Text::Layout& layout = text->CurrentLayout();
    ASSERT_EQ(layout.Lines.size(), 2u);
    EXPECT_EQ(layout.Lines[0].Count, 15u); // "hello big world"
    EXPECT_NEAR(layout.Lines[0].Width, 150.0f, 1e-3f);
    // The space at index 15, where the line broke, belongs to neither line, so the second one
    // starts at 16.
    EXPECT_EQ(layout.Lines[1].First, 16u);
    EXPECT_NEAR(layout.Height, 40.0f, 1e-3f);

    text->SetText("abcdefghijklmnopqrstuvwxy"); // 250 units, no space to break at
    EXPECT_EQ(text->CurrentLayout().Lines.size(), 1u) << "shrunk rather than cut";
    // With shrinking off, the word is broken inside: 20 characters fill the 200 units and the
    // other 5 go to a second line.
    text->ShrinkToFit = false;
    EXPECT_EQ(text->CurrentLayout().Lines.size(), 2u);
    text->ShrinkToFit = true;
    text->SetText("line one\nline two");
    EXPECT_EQ(text->CurrentLayout().Lines.size(), 2u);

    // Each glyph has four vertices and six indices, so two glyphs give 12 indices and the second
    // glyph starts at vertex 4. Its left edge is the pen position, because the fixed font's bounds
    // start at 0.
    text->SetText("ab");
    text->Alignment = TextAnchor::MiddleRight;
    const Render::UiDrawList list = Build();
    ASSERT_EQ(list.Indices.size(), 12u);
    ASSERT_EQ(list.Commands.size(), 1u);
    EXPECT_TRUE(list.Commands[0].AlphaTexture);
    EXPECT_EQ(list.Commands[0].Texture, 42u);
    // The second glyph's pen starts 10 units before the right edge (x = 500 + 100 - 10).
    EXPECT_NEAR(list.Vertices[4].x, 590.0f, 1e-3f);
}

TEST_F(ImageTextTest, BestFitPicksTheLargestSizeThatFits)
{
    auto* text = Make<Text>({100, 30});
    text->SetFont(&font);
    text->BestFit = true;
    text->BestFitMin = 5;
    text->BestFitMax = 60;
    text->SetText("abcd"); // 4 characters of size/2 must fit in 100, one line of size in 30
    // The width alone would allow 50, as 4 * 50 / 2 = 100, but the height stops it at 30.
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 30.0f);
    text->SetText("abcdefghij");
    // Now the width decides: 10 characters of size / 2 fit in 100 up to size 20.
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 20.0f);
    LayoutSizes sizes;
    text->BestFit = false;
    text->SetFontSize(10);
    text->GetLayoutSizes(0, sizes);
    // Ten characters of 5 units each at size 10, so axis 0 is the width.
    EXPECT_NEAR(sizes.Preferred, 50.0f, 1e-3f);
}
