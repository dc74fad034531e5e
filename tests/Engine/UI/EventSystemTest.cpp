/*
 * Checks how pointer input reaches widgets. Tests lay out buttons and toggles on a canvas, queue
 * taps, presses, moves and releases through Input::Scripted(), and run enough App frames for the
 * script to play before reading click counters and widget state. Widgets get fixed pixel
 * rectangles, so a test can pick points inside or outside them. The cases cover click rules,
 * overlapping widgets and canvases, canvas groups, disabled and hidden buttons, and toggle groups.
 */
#include "Engine/UI/EventSystem.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/ToggleGroup.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
class EventSystemTest : public ::testing::Test
{
protected:
    App app{AppSettings{1080, 1920}};
    // Must stay below app, because creating the canvas node needs the active scene.
    Node* canvas = MakeCanvas(0);

    static Node* MakeCanvas(int order)
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("canvas");
        node->AddComponent<Canvas>()->SortingOrder = order;
        return node;
    }
    // A widget with its lower-left corner at (x, y) in pixels (the canvas is 1:1 with the screen).
    static Node* Place(Node* parent, const char* name, float x, float y, float w, float h)
    {
        Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<RectTransform>();
        // With both anchors and the pivot at zero, the anchored position is the lower-left corner
        // and the size delta is the full size.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta({w, h});
        return node;
    }
    static Button* MakeButton(Node* parent, const char* name, float x, float y, float w, float h, int& clicks)
    {
        Node* node = Place(parent, name, x, y, w, h);
        // The Image gives the button a surface that a press can hit.
        node->AddComponent<Image>();
        auto* button = node->AddComponent<Button>();
        // The handler must go on counting after this function returns, so the subscription is
        // released and not kept here. It holds clicks by reference, so the caller's variable must
        // live until the last click.
        button->OnClick.Subscribe([&clicks] { ++clicks; }).Release();
        return button;
    }
};
} // namespace

TEST_F(EventSystemTest, ATapOnAButtonClicksIt)
{
    int clicks = 0;
    Button* button = MakeButton(canvas, "play", 100, 100, 300, 120, clicks);
    Input::Scripted().Tap({200, 150});
    app.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(EventSystemTest, APressThatEndsElsewhereClicksNothing)
{
    int clicks = 0;
    MakeButton(canvas, "play", 100, 100, 300, 120, clicks);
    // The press lands inside the button, which spans 100 to 400 by 100 to 220, but the release is
    // far outside it.
    Input::Scripted().Press({200, 150}).Wait(1).Move({600, 900}).Wait(1).Release({600, 900});
    app.RunFrames(4);
    EXPECT_EQ(clicks, 0);

    // ... and the press still counts as over the interface, so a 3D pick must not happen.
    bool overUiAtPress = false;
    Input::Scripted().Press({200, 150});
    app.Step();
    overUiAtPress = EventSystem::IsPointerOverUI();
    EXPECT_TRUE(overUiAtPress);
    Input::Scripted().Release({600, 900});
    app.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventSystemTest, PressFeedbackShrinksTheButtonWhileHeld)
{
    int clicks = 0;
    Button* button = MakeButton(canvas, "play", 100, 100, 300, 120, clicks);
    Input::Scripted().Press({200, 150});
    // Ten frames give the press animation time to settle before the scale is compared.
    app.RunFrames(10);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NEAR(button->GetNode()->LocalScale().x, button->PressedScale, 1e-4f);
    Input::Scripted().Release({200, 150});
    app.RunFrames(10);
    EXPECT_NEAR(button->GetNode()->LocalScale().x, 1.0f, 1e-4f);
    // The press was held for many frames, and releasing it over the button still counts as a
    // single click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheFrontMostWidgetTakesThePress)
{
    int back = 0, front = 0, onTop = 0;
    MakeButton(canvas, "back", 0, 0, 500, 500, back);
    MakeButton(canvas, "front", 100, 100, 200, 200, front); // later sibling: drawn above
    Node* overlay = MakeCanvas(10);
    MakeButton(overlay, "popup", 150, 150, 50, 50, onTop);
    // (120, 120) lies in back and front, (160, 160) in all three buttons and (450, 450) in back
    // alone. One click on each counter shows that a press does not also reach the widgets behind.
    Input::Scripted().Tap({120, 120}).Wait(2).Tap({160, 160}).Wait(2).Tap({450, 450});
    app.RunFrames(10);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(onTop, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrPassPresses)
{
    int clicks = 0;
    MakeButton(canvas, "button", 100, 100, 200, 200, clicks);
    // A later sibling of the button that fills the 1080 by 1920 screen, so it lies in front of it.
    Node* dimmer = Place(canvas, "dimmer", 0, 0, 1080, 1920);
    dimmer->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
    auto* group = dimmer->AddComponent<CanvasGroup>();

    Input::Scripted().Tap({150, 150});
    app.RunFrames(3);
    EXPECT_EQ(clicks, 0) << "the dimmer in front takes the press";

    group->BlocksRaycasts = false;
    Input::Scripted().Tap({150, 150});
    app.RunFrames(3);
    EXPECT_EQ(clicks, 1) << "a group that does not block lets it through";

    // A non-interactable group still blocks but its buttons do not click.
    Node::Destroy(dimmer);
    // The dimmer is only marked until this step removes it; it must be gone so that the next tap
    // tests the button's own group.
    app.Step();
    auto* buttonGroup = canvas->AddComponent<CanvasGroup>();
    // The group sits on the canvas node and governs the button below it.
    buttonGroup->Interactable = false;
    Input::Scripted().Tap({150, 150});
    app.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    // The raycast still hits, so the press is taken by the interface even though no click follows.
    EXPECT_TRUE(EventSystem::Current()->Raycast({150, 150}) != nullptr);
}

TEST_F(EventSystemTest, NonInteractableAndHiddenButtonsDoNotClick)
{
    int clicks = 0;
    Button* button = MakeButton(canvas, "button", 100, 100, 200, 200, clicks);
    button->SetInteractable(false);
    Input::Scripted().Tap({150, 150});
    app.RunFrames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(button->TargetGraphic->Tint(), Color::White()) << "disabled look";

    // Made interactable again, so that being hidden is the only thing left to stop the click.
    button->SetInteractable(true);
    button->GetNode()->SetActive(false);
    Input::Scripted().Tap({150, 150});
    app.RunFrames(3);
    EXPECT_EQ(clicks, 0);
    // An inactive button is missed by the raycast altogether, unlike one in a non-interactable
    // group.
    EXPECT_EQ(EventSystem::Current()->Raycast({150, 150}), nullptr);
}

TEST_F(EventSystemTest, TogglesInAGroupKeepOneOn)
{
    Node* groupNode = Place(canvas, "group", 0, 0, 1080, 400);
    auto* group = groupNode->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i)
    {
        // The toggles start at x = 100, 400 and 700 and are 200 wide, so the taps at (500, 200)
        // hit the second.
        Node* node = Place(groupNode, "toggle", 100.0f + 300.0f * i, 100, 200, 200);
        node->AddComponent<Image>();
        toggles[i] = node->AddComponent<Toggle>();
        Node* check = Place(node, "check", 50, 50, 100, 100);
        toggles[i]->Graphic = check->AddComponent<Image>();
        // The check mark covers the tapped point, 450 to 550 by 150 to 250, so as a raycast target
        // it would take the press in place of its toggle.
        toggles[i]->Graphic->RaycastTarget = false;
        toggles[i]->SetGroup(group);
    }
    toggles[0]->SetIsOn(true);
    int changes = 0;
    auto token = toggles[1]->OnValueChanged.Subscribe([&](bool) { ++changes; });
    Input::Scripted().Tap({500, 200}).Wait(2).Tap({500, 200});
    app.RunFrames(8);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn()) << "clicking the one that is on keeps it on";
    // The first tap turns the toggle on; the second leaves it on and must not report a change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);
    // The check marks follow the state, so the one that was switched off by the group is hidden.
    EXPECT_FALSE(toggles[0]->Graphic->Enabled());
    EXPECT_TRUE(toggles[1]->Graphic->Enabled());
}
