/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle, and how that
 * rectangle reaches the screen through a canvas. The first two tests need no canvas: they put
 * children under a plain parent rectangle and read the results back at once. The last two add a
 * canvas with a scaler or a safe area, and read screen pixels after a layout pass or an app step.
 * In all of them an App is created first, because the nodes are made in the active scene.
 */
#include "Engine/UI/RectTransform.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/SafeArea.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
// The pivot keeps its default, the centre, so the parent's own rectangle runs from minus half to
// plus half its size.
RectTransform* MakeParent(Scene* scene, Vector2 size)
{
    Node* node = scene->CreateNode("parent");
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta(size); // no rectangle above it: its size is its size delta
    return rect;
}
} // namespace

TEST(RectTransformTest, AnchorsPivotAndOffsetsGiveTheRectangle)
{
    App app;
    RectTransform* parent = MakeParent(SceneManager::ActiveScene(), {400, 200});
    struct Case
    {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expectedInParent; // lower-left corner relative to the parent's lower-left corner
        // Distances of the lower-left corner from the minimum anchor and of the upper-right corner
        // from the maximum anchor. Their difference is the size delta: for the stretched case, -10
        // - 10 = -20 across.
        Vector2 offsetMin, offsetMax;
    };
    // For the right column both x anchors lie at 400; the position of -8 puts the right-hand pivot
    // at 392, and a width of 50 puts the left edge at 342. In the stretched case the anchors span
    // 400 x 200 and the negative delta shrinks that to 380 x 160.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {150, 75, 100, 50},
         {-50, -25},
         {50, 25}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 380, 160},
         {10, 20},
         {-10, -20}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {15, -5},
         {60, 30},
         {15, 165, 60, 30},
         {15, -35},
         {75, -5}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}, {0, 10, 400, 40}, {0, 10}, {0, 50}},
        {"right column, pivot right",
         {1, 0},
         {1, 1},
         {1, 0.5f},
         {-8, 0},
         {50, 0},
         {342, 0, 50, 200},
         {-58, 0},
         {-8, 0}},
        {"half width from the left",
         {0, 0},
         {0.5f, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0, 200, 200},
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases)
    {
        Node* node = parent->GetNode()->CreateChild(c.name);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.anchoredPosition);
        rect->SetSizeDelta(c.sizeDelta);
        const Rect local = rect->GetRect();
        const Vector2 pivot = rect->PivotPositionInParent();
        const Rect parentRect = parent->GetRect();
        // Shifts the rectangle from its own pivot to the parent's lower-left corner. In the
        // centred case local.x is -50, the pivot is at 0 and parentRect.x is -200, giving 150.
        const Rect inParent{pivot.x + local.x - parentRect.x, pivot.y + local.y - parentRect.y, local.width,
                            local.height};
        EXPECT_NEAR(inParent.x, c.expectedInParent.x, 1e-4f) << c.name;
        EXPECT_NEAR(inParent.y, c.expectedInParent.y, 1e-4f) << c.name;
        EXPECT_NEAR(inParent.width, c.expectedInParent.width, 1e-4f) << c.name;
        EXPECT_NEAR(inParent.height, c.expectedInParent.height, 1e-4f) << c.name;
        EXPECT_NEAR(rect->OffsetMin().x, c.offsetMin.x, 1e-4f) << c.name;
        EXPECT_NEAR(rect->OffsetMin().y, c.offsetMin.y, 1e-4f) << c.name;
        EXPECT_NEAR(rect->OffsetMax().x, c.offsetMax.x, 1e-4f) << c.name;
        EXPECT_NEAR(rect->OffsetMax().y, c.offsetMax.y, 1e-4f) << c.name;
    }
}

TEST(RectTransformTest, SettingOffsetsMovesOnlyThatEdge)
{
    App app;
    RectTransform* parent = MakeParent(SceneManager::ActiveScene(), {1080, 1920});
    auto* rect = parent->GetNode()->CreateChild("picking area")->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // With the pivot in the middle, moving one edge has to change both size delta and anchored
    // position. Offsets of 250 and -130 come out as a delta of -380 and a position of 60 in y.
    rect->SetOffsetMin({0, 250});
    rect->SetOffsetMax({0, -130});
    EXPECT_NEAR(rect->OffsetMin().y, 250.0f, 1e-4f);
    EXPECT_NEAR(rect->OffsetMax().y, -130.0f, 1e-4f);
    EXPECT_NEAR(rect->Size().y, 1920.0f - 250.0f - 130.0f, 1e-3f);
    // The y value is repeated because the setter takes both axes; x alone changes here.
    rect->SetOffsetMin({20, 250});
    EXPECT_NEAR(rect->OffsetMax().y, -130.0f, 1e-4f) << "the upper edge stays";
    EXPECT_NEAR(rect->OffsetMax().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rect->Size().x, 1060.0f, 1e-3f);

    rect->SetInsetAndSizeFromParentEdge(RectEdge::Top, 30, 100);
    const Rect r = rect->GetRect();
    // The parent's pivot is its centre, so its top edge is at 1920 / 2 = 960 in this space.
    EXPECT_NEAR(rect->PivotPositionInParent().y + r.yMax(), 960.0f - 30.0f, 1e-3f);
    EXPECT_NEAR(r.height, 100.0f, 1e-4f);
}

TEST(RectTransformTest, CanvasScalesFromTheReferenceResolutionAndPlacesNodesInPixels)
{
    App app(AppSettings{540, 1170});
    Node* canvasNode = SceneManager::ActiveScene()->CreateNode("canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    // The default matches the width: 540 / 1080 = 0.5. A match of 1 uses the height instead.
    EXPECT_NEAR(scaler->ComputeScale(540, 1170), 0.5f, 1e-6f);
    scaler->MatchWidthOrHeight = 1.0f;
    EXPECT_NEAR(scaler->ComputeScale(540, 1170), 1170.0f / 1920.0f, 1e-6f);
    // Back to width matching, since the layout below depends on a scale of 0.5.
    scaler->MatchWidthOrHeight = 0.0f;

    auto* corner = canvasNode->CreateChild("corner")->AddComponent<RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({200, 100});
    canvas->UpdateLayout();
    // The canvas is measured in reference units, pixels divided by the scale: 540 / 0.5 and 1170 /
    // 0.5.
    EXPECT_NEAR(canvasNode->GetComponent<RectTransform>()->Size().x, 1080.0f, 1e-3f);
    EXPECT_NEAR(canvasNode->GetComponent<RectTransform>()->Size().y, 2340.0f, 1e-3f);
    const Rect screen = corner->ScreenRect();
    // The 200 x 100 corner covers 100 x 50 pixels, so it starts at 540 - 100 = 440. The point at x
    // = 430 below misses it by 10 pixels.
    EXPECT_NEAR(screen.x, 440.0f, 1e-3f);
    EXPECT_NEAR(screen.yMax(), 1170.0f, 1e-3f);
    EXPECT_NEAR(screen.width, 100.0f, 1e-3f);
    EXPECT_NEAR(corner->GetNode()->Position().x, 540.0f, 1e-3f) << "node position is the pivot in pixels";
    EXPECT_TRUE(corner->ContainsScreenPoint({500, 1150}));
    EXPECT_FALSE(corner->ContainsScreenPoint({430, 1150}));
}

TEST(RectTransformTest, SafeAreaFitsAnchorsToTheSafeRectangle)
{
    App app(AppSettings{1000, 2000});
    Node* canvasNode = SceneManager::ActiveScene()->CreateNode("canvas");
    canvasNode->AddComponent<Canvas>();
    Node* safeNode = canvasNode->CreateChild("safe");
    auto* rect = safeNode->AddComponent<RectTransform>();
    rect->Stretch();
    safeNode->AddComponent<SafeArea>();
    // With no safe area set, the whole screen counts and the anchors stay fully stretched.
    app.Step();
    EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
    Screen::SetSafeArea({0, 100, 1000, 1800}); // a notch on top, a bar below
    app.Step();
    // Anchors are fractions of the screen height: 100 / 2000 = 0.05 and (100 + 1800) / 2000 =
    // 0.95.
    EXPECT_NEAR(rect->AnchorMin().y, 0.05f, 1e-6f);
    EXPECT_NEAR(rect->AnchorMax().y, 0.95f, 1e-6f);
    EXPECT_NEAR(rect->ScreenRect().yMax(), 1900.0f, 1e-3f);
    // The safe area is set through static functions, not on this app, so it is cleared to keep it
    // out of later tests.
    Screen::ClearSafeArea();
}
