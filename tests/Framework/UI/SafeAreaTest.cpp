/*
 * Compares two components that fit a UI rectangle to the screen's safe area by writing its anchors
 * as fractions of the screen size. The tests set the screen first, then step a frame, and read the
 * anchors after that. Both must agree on a full screen and on a notch, and follow a later change
 * of screen size and safe area.
 */
#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/UI/SafeAreaFitter.hpp"
#include "Framework/UI/SafeAreaRectTransform.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class SafeAreaTest : public ::testing::Test
{
protected:
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    // The starting anchors of 0.2 and 0.3 match none of the fitted results, so a component that
    // did nothing would be noticed. The RectTransform is added before the component that works on
    // it.
    template <typename T> UI::RectTransform* Make()
    {
        Node* node = canvas->CreateChild("Safe");
        auto* rect = node->AddComponent<UI::RectTransform>();
        rect->SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
        node->AddComponent<T>();
        return rect;
    }
};
} // namespace

TEST_F(SafeAreaTest, WithoutANotchTheContentFillsTheScreen)
{
    auto* a = Make<Norva::UI::SafeAreaRectTransform>();
    auto* b = Make<Norva::UI::SafeAreaFitter>();
    app.Step(1.0f / 60.0f);
    for (auto* rect : {a, b})
    {
        EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 0}));
        EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
    }
}

TEST_F(SafeAreaTest, ANotchAndAHomeBarMoveTheAnchorsInAndFollowChanges)
{
    auto* a = Make<Norva::UI::SafeAreaRectTransform>();
    auto* b = Make<Norva::UI::SafeAreaFitter>();
    // The rectangle is x, y, width, height with y counted from the bottom. 96 px are cut off below
    // and 192 px above, so the anchors run from 96 / 1920 = 0.05 to (96 + 1632) / 1920 = 0.9.
    Screen::SetSafeArea({0, 96, 1080, 1920 - 96 - 192});
    app.Step(1.0f / 60.0f);
    for (auto* rect : {a, b})
    {
        EXPECT_FLOAT_EQ(rect->AnchorMin().y, 96.0f / 1920.0f);
        EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f - 192.0f / 1920.0f);
        EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1.0f);
    }
    // A rotated phone: the notch is on the side now.
    Screen::SetSize(1920, 1080);
    // 132 px are cut off on both sides, leaving a width of 1656: the x anchors become 0.06875 and
    // 0.93125. Dividing by the old width of 1080 would give wrong values, so the new size must be
    // picked up as well.
    Screen::SetSafeArea({132, 0, 1920 - 264, 1080});
    app.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a->AnchorMin().x, 132.0f / 1920.0f);
    EXPECT_FLOAT_EQ(b->AnchorMax().x, 1.0f - 132.0f / 1920.0f);
}

TEST_F(SafeAreaTest, ANegativeSafeRectangleIsNotAppliedByTheCheckedForm)
{
    auto* a = Make<Norva::UI::SafeAreaRectTransform>();
    Screen::SetSafeArea({-10, 0, 1080, 1920});
    app.Step(1.0f / 60.0f);
    // With x at -10 the rectangle is refused and the starting anchor stays, rather than being
    // clamped to 0. This is checked for SafeAreaRectTransform alone.
    EXPECT_EQ(a->AnchorMin(), (Vector2{0.2f, 0.2f}));
}
