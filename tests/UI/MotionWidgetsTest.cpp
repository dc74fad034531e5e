/*
 * Drives four animated widgets by hand-wiring their fields on a bare canvas and stepping the app
 * through chosen spans of time. Each test triggers a state change, advances the clock to a moment
 * inside or after the animation, and reads the alpha, scale, sprite or active flag found there.
 * The checks therefore depend on the widgets' durations as well as on the order of the calls.
 */
#include "Engine/App/App.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/Shared/Bouncable.hpp"
#include "Framework/UI/UIBouncingScale.hpp"
#include "UI/LevelRatingPanel.hpp"
#include "UI/ToggleButton.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class MotionWidgetsTest : public ::testing::Test
{
protected:
    // The app must be constructed before the canvas, whose initialiser needs an active scene.
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    Node* Child(Node* parent, const char* name)
    {
        Node* node = parent->CreateChild(name);
        node->AddComponent<UI::RectTransform>();
        return node;
    }
};
} // namespace

TEST_F(MotionWidgetsTest, TheRatingPanelSwapsForItsThanksAndFadesThemWhenAsked)
{
    Node* node = Child(canvas, "Rating");
    auto* panel = node->AddComponent<SW::UI::LevelRatingPanel>();
    panel->m_mainPanel = Child(node, "Main")->AddComponent<UI::CanvasGroup>();
    panel->m_thanksPanel = Child(node, "Thanks")->AddComponent<UI::CanvasGroup>();
    panel->Clear();
    EXPECT_EQ(panel->m_thanksPanel->Alpha, 0.0f);
    int done = 0;
    // With false the thanks stay up and the callback comes as soon as the swap is over, within 0.6
    // s, without waiting out the 1.0 passed here.
    panel->DisplayThanks(false, 1.0f, [&done] { ++done; });
    EXPECT_FALSE(panel->m_mainPanel->Interactable);
    app.RunSeconds(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(panel->m_mainPanel->Alpha, 0.0f);
    EXPECT_EQ(panel->m_thanksPanel->Alpha, 1.0f);

    // Clear must undo the whole swap, input included, so that the panel can be used a second time.
    panel->Clear();
    EXPECT_TRUE(panel->m_mainPanel->Interactable);
    EXPECT_EQ(panel->m_mainPanel->Alpha, 1.0f);
    panel->DisplayThanks(true, 1.0f, [&done] { ++done; });
    app.RunSeconds(1.2);
    // With true the callback waits for the thanks to fade out again: none at 1.2 s, one by 1.9 s.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(panel->m_thanksPanel->Alpha, 1.0f); // shown for a second
    app.RunSeconds(0.7);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(panel->m_thanksPanel->Alpha, 0.0f);
}

TEST_F(MotionWidgetsTest, AToggleShinesOnlyWhenTurnedOnWithAnimation)
{
    Node* node = Child(canvas, "Toggle");
    auto* toggle = node->AddComponent<SW::UI::ToggleButton>();
    toggle->m_background = node->AddComponent<UI::Image>();
    toggle->m_checkIcon = Child(node, "Check");
    toggle->m_shiny = Child(node, "Shine");
    toggle->m_shiny->SetActive(false);
    // The texture numbers only need to differ, so that the sprite in use can be told apart.
    toggle->m_normalBackgroundSP.Texture = 1;
    toggle->m_selectedBackgroundSP.Texture = 2;
    toggle->Toggle(true, false);
    EXPECT_TRUE(toggle->IsOn);
    EXPECT_TRUE(toggle->m_checkIcon->ActiveSelf());
    EXPECT_EQ(toggle->m_background->GetSprite().Texture, 2u);
    EXPECT_FALSE(toggle->IsShining());
    toggle->Toggle(false, true);
    EXPECT_FALSE(toggle->m_checkIcon->ActiveSelf());
    EXPECT_EQ(toggle->m_background->GetSprite().Texture, 1u);
    // Turning off never shines, even though animation was asked for.
    EXPECT_FALSE(toggle->IsShining());
    toggle->Toggle(true, true);
    EXPECT_TRUE(toggle->IsShining());
    app.RunSeconds(0.5);
    // The shine switches its own node off when it ends; nothing here calls the toggle again.
    EXPECT_FALSE(toggle->m_shiny->ActiveSelf());
}

TEST_F(MotionWidgetsTest, ABouncingScaleRestsWhileItsButtonIsUnusable)
{
    Node* node = Child(canvas, "Play");
    node->AddComponent<UI::Image>();
    auto* button = node->AddComponent<UI::Button>();
    auto* bounce = node->AddComponent<Norva::UI::UIBouncingScale>();
    (void)bounce;
    float biggest = 1.0f;
    for (int i = 0; i < 60; ++i)
    {
        app.Step(1.0f / 60.0f);
        biggest = std::max(biggest, node->LocalScale().x);
    }
    // One second of frames is enough to catch the top of a bounce, a tenth above the resting size.
    EXPECT_NEAR(biggest, 1.1f, 0.01f);
    button->SetInteractable(false);
    app.RunSeconds(1.1); // a bounce under way finishes
    // Restarting from 0 makes the next maximum cover only the resting period. It must then equal
    // 1, so a scale stuck below its normal size fails as well as one that still bounces.
    biggest = 0.0f;
    for (int i = 0; i < 90; ++i)
    {
        app.Step(1.0f / 60.0f);
        biggest = std::max(biggest, node->LocalScale().x);
    }
    EXPECT_NEAR(biggest, 1.0f, 1e-3f);
}

TEST_F(MotionWidgetsTest, ABouncableCanBePausedAndPlaysAgainWhenReenabled)
{
    Node* node = Child(canvas, "Chest");
    auto* bouncable = node->AddComponent<Norva::Features::Shared::Bouncable>();
    bouncable->m_duration = 0.5f;
    bouncable->m_scaleByFactor = {0.2f, 0.2f, 0.0f};
    app.RunSeconds(0.5);
    EXPECT_TRUE(bouncable->IsPlaying());
    // The factor is added to the resting scale: 1 + 0.2 = 1.2 at the peak, which one duration of
    // 0.5 s brings within reach.
    EXPECT_GT(node->LocalScale().x, 1.15f);
    bouncable->Toggle(false);
    const float held = node->LocalScale().x;
    app.RunSeconds(0.3);
    // Pausing freezes the scale where it is and does not return it to 1, hence the exact
    // comparison.
    EXPECT_EQ(node->LocalScale().x, held);
    node->SetActive(false);
    node->SetActive(true);
    // Reactivating the node starts the motion again, overriding the earlier Toggle(false).
    EXPECT_TRUE(bouncable->IsPlaying());
}
