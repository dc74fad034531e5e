/*
 * Opens an info bubble through the static DisplayInfoBubble inside a running app and watches it
 * until a tap closes it. The fixture builds a canvas holding the control to point at, the spot the
 * bubble rises from and a manager wired with a container and an overlay template. The call reaches
 * that manager by itself, so the tests set its fields directly and then let frames run for the
 * animations, the callbacks and the scripted input to take effect.
 */
#include "UI/InfoBubbleOverlay.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "UI/Bubble.hpp"
#include "UI/Textable.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using Norva::UI::OverlayManager;
using SW::UI::InfoBubbleOverlay;

namespace
{
class InfoBubbleOverlayTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order: the app comes first because MakeCanvas asks
    // for the active scene, and the canvas comes before everything placed on it.
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();
    UI::RectTransform* target = Place("JokerButton", {700, 300}, {160, 160});
    UI::RectTransform* origin = Place("BubbleOrigin", {540, 500}, {10, 10});
    OverlayManager* overlays = MakeManager();

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    UI::RectTransform* Place(const char* name, Vector2 position, Vector2 size)
    {
        Node* node = canvas->CreateChild(name);
        auto* rect = node->AddComponent<UI::RectTransform>();
        // With both anchors on one corner, the position is an offset from that corner and the size
        // delta is the plain size.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }
    OverlayManager* MakeManager()
    {
        Node* container = canvas->CreateChild("Overlays");
        container->AddComponent<UI::RectTransform>()->Stretch();
        auto* manager =
            SceneManager::ActiveScene()->CreateNode("OverlayManager")->AddComponent<OverlayManager>();
        manager->m_container = container;
        manager->m_infoBubbleOverlayTemplate = InfoBubbleOverlay::CreateTemplate();
        return manager;
    }
};
} // namespace

TEST_F(InfoBubbleOverlayTest, ItPointsAtTheControlAndClosesOnATapAnywhere)
{
    app.Step(1.0f / 60.0f);
    int opened = 0, closed = 0;
    InfoBubbleOverlay* overlay = OverlayManager::DisplayInfoBubble(
        "Crown assist", "Win in a row to earn powerballs", target, origin, false, {}, [&opened] { ++opened; },
        [&closed] { ++closed; });
    ASSERT_NE(overlay, nullptr);
    // The tap below may free the overlay, so its end is observed through a weak reference and not
    // through the raw pointer.
    auto weak = overlay->GetNode()->WeakFromThis();
    EXPECT_EQ(overlay->m_bubble->m_titleLabel->m_labels[0]->GetText(), "Crown assist");
    app.RunSeconds(0.5);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(overlay->m_bubble->IsFloating());
    // The cut-out covers the control exactly.
    const Rect hole = overlay->m_unmaskedArea->ScreenRect();
    const Rect control = target->ScreenRect();
    EXPECT_NEAR(hole.x, control.x, 1.0f);
    EXPECT_NEAR(hole.y, control.y, 1.0f);
    EXPECT_NEAR(hole.width, control.width, 1.0f);
    // The bubble stands 30 units above its origin.
    EXPECT_NEAR(overlay->m_bubble->GetNode()->Position().y, origin->GetNode()->Position().y + 30.0f, 12.0f);

    Input::Scripted().Tap({100, 1700}); // on the top shade
    app.RunSeconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 1);
    // Closing counts as done whether the node is already freed or still held by someone but marked
    // destroyed.
    EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed());
}

TEST_F(InfoBubbleOverlayTest, WithoutATemplateNothingIsShown)
{
    // The manager itself stays in place, so the null result comes from the missing template alone.
    overlays->m_infoBubbleOverlayTemplate = nullptr;
    EXPECT_EQ(OverlayManager::DisplayInfoBubble("t", "d", target, origin, false, {}, {}, {}), nullptr);
}
