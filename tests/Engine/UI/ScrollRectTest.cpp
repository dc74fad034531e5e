/*
 * Drives a vertical scroll view with scripted finger drags and checks the content's position, its
 * velocity and the reported scroll position. The fixture builds the viewport, the content and one
 * row with a button, then runs a frame so that tests begin with a finished layout. A test scripts
 * a drag, runs enough frames for it to play out, and reads the state; the frame counts decide
 * whether it sees the drag, the release or the rest that follows. Positive content y means
 * scrolled down from the top.
 */
#include "Engine/UI/ScrollRect.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
// A 400 x 600 viewport at (100, 100) with a 400 x 2000 content, top-aligned.
class ScrollRectTest : public ::testing::Test
{
protected:
    App app{AppSettings{1080, 1920}};
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;

    ScrollRectTest()
    {
        Node* canvas = SceneManager::ActiveScene()->CreateNode("canvas");
        canvas->AddComponent<Canvas>();
        Node* viewport = canvas->CreateChild("viewport");
        auto* viewRect = viewport->AddComponent<RectTransform>();
        // Anchored and pivoted at the lower-left corner, so the viewport's numbers are the screen
        // coordinates the drags use: y from 100 to 700.
        viewRect->SetAnchors({0, 0}, {0, 0});
        viewRect->SetPivot({0, 0});
        viewRect->SetAnchoredPosition({100, 100});
        viewRect->SetSizeDelta({400, 600});
        viewport->AddComponent<Image>();
        viewport->AddComponent<RectMask>();
        scroll = viewport->AddComponent<ScrollRect>();
        scroll->Horizontal = false;
        Node* contentNode = viewport->CreateChild("content");
        content = contentNode->AddComponent<RectTransform>();
        // Stretched across the viewport and hung from its top edge, so an anchored y of 0 is the
        // top and 2000 - 600 = 1400 is the bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        scroll->Content = content;
        Node* row = contentNode->CreateChild("row");
        auto* rowRect = row->AddComponent<RectTransform>();
        rowRect->SetAnchors({0, 1}, {1, 1});
        rowRect->SetPivot({0.5f, 1});
        rowRect->SetSizeDelta({0, 100});
        row->AddComponent<Image>();
        row->AddComponent<Button>()->OnClick.Subscribe([this] { ++clicks; }).Release();
        app.Step();
    }
};
} // namespace

TEST_F(ScrollRectTest, DraggingMovesTheContentAndCancelsTheButtonPress)
{
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    // The press at y = 650 lands on the row, which covers 600 to 700. The finger then leaves the
    // viewport at 700, and the drag has to carry on.
    Input::Scripted().Drag({300, 650}, {300, 850}, 10);
    app.RunFrames(13);
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 25.0f);
    EXPECT_EQ(clicks, 0) << "the press on the row became a drag";
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterReleaseAndDecays)
{
    // This press is below the row. Covering 300 units in 5 frames leaves a high speed at release.
    Input::Scripted().Drag({300, 300}, {300, 600}, 5);
    app.RunFrames(7);
    const float released = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 100.0f);
    app.RunFrames(30);
    const float later = content->AnchoredPosition().y;
    EXPECT_GT(later, released + 20.0f);
    const float speed = scroll->Velocity().y;
    app.RunFrames(30);
    EXPECT_LT(scroll->Velocity().y, speed);
    app.RunFrames(600);
    // Slowing down is not enough here: the content must come fully to rest.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticPullsBackClampedStops)
{
    // Dragged down past the top, the content follows less than the finger and springs back.
    Input::Scripted().Drag({300, 600}, {300, 300}, 5);
    // Read close to the end of the drag, before the spring has had time to bring the content back.
    app.RunFrames(6);
    EXPECT_LT(content->AnchoredPosition().y, 0.0f);
    EXPECT_GT(content->AnchoredPosition().y, -300.0f);
    app.RunFrames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1.0f);

    scroll->Movement = ScrollRect::MovementType::Clamped;
    Input::Scripted().Drag({300, 600}, {300, 300}, 5);
    app.RunFrames(8);
    // The tolerance is far tighter than after the spring, because clamped content must sit exactly
    // on the limit.
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTopToBottom)
{
    scroll->SetVerticalNormalizedPosition(0.0f);
    // 0 is the bottom, with the 1400 hidden units scrolled past; 0.5 is half of that.
    EXPECT_NEAR(content->AnchoredPosition().y, 1400.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 700.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
    // Lets the changes made so far be reported before subscribing, so that the count covers just
    // the one below.
    app.Step();
    int changes = 0;
    auto token = scroll->OnValueChanged.Subscribe([&](Vector2) { ++changes; });
    scroll->SetVerticalNormalizedPosition(1.0f);
    app.Step();
    EXPECT_EQ(changes, 1);
}
