/*
 * Plays an action popup the way a player would, by scripted taps on a 540 by 960 screen, and
 * checks its widgets, its reports and its haptics. A test opens the popup through the view
 * manager, taps a widget and then runs the app on, because opening and closing take time and
 * finish only as frames pass. What the popup reports arrives through two class-level events, which
 * the fixture records as pairs of view and action. Checks made right after a tap see the popup in
 * mid-change, while those after a further 0.6 seconds see the settled result.
 */
#include "UI/ActionPopup.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/UI/PopupOptions.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using Norva::UI::PopupOptions;
using Norva::UI::UIManager;
using SW::UI::ActionPopup;

namespace
{
// Members initialise in the order they are declared, and the order matters: the app comes first
// because the others ask for the active scene, and the canvas precedes the popup that is
// instantiated under it. Destruction runs backwards, so the event tokens go before the vectors
// that their callbacks write to.
class ActionPopupTest : public ::testing::Test
{
protected:
    App app{AppSettings{540, 960}};
    Node* canvas = MakeCanvas();
    ActionPopup* popup = ActionPopup::CreateTemplate()->Instantiate<ActionPopup>(canvas);
    UIManager* ui = SceneManager::ActiveScene()->CreateNode("UI")->AddComponent<UIManager>();
    Norva::FX::HapticManager* haptics =
        SceneManager::ActiveScene()->CreateNode("Haptics")->AddComponent<Norva::FX::HapticManager>();
    // Each entry holds the view id first and the action id second; nothing empties the lists
    // within a test, so their sizes count all reports so far.
    std::vector<std::pair<std::string, std::string>> closes, actions;
    EventToken closeToken = ActionPopup::OnCloseTriggered.Subscribe(
        [this](const std::string& view, const std::string& action) { closes.emplace_back(view, action); });
    EventToken actionToken = ActionPopup::OnActionTriggered.Subscribe(
        [this](const std::string& view, const std::string& action) { actions.emplace_back(view, action); });

    // The minimum level is set on the logger itself and not on this fixture, hence the return to
    // Info in TearDown.
    void SetUp() override { Log::SetMinimumLevel(LogLevel::Debug); }
    void TearDown() override { Log::SetMinimumLevel(LogLevel::Info); }

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::CanvasScaler>();
        node->AddComponent<UI::Canvas>();
        return node;
    }
    void Open(PopupOptions options)
    {
        ui->OpenViewAdditive("p_generic", options);
        // Long enough for the fade-in to end. A test that must look at the popup before any frame
        // has run calls the manager directly instead.
        app.RunSeconds(0.6);
    }
    // Taps the middle of a named widget of the popup.
    void Tap(const char* name, Vector2 offset = {})
    {
        Node* node = popup->GetNode()->FindDeep(name);
        // An assertion in a helper leaves only the helper: the test fails but goes on after the
        // call.
        ASSERT_NE(node, nullptr) << name;
        const Rect r = node->GetComponent<UI::RectTransform>()->ScreenRect();
        Input::Scripted().Tap(r.Center() + offset);
        // Four frames let the tap be handled but are too few for a close to finish, so the caller
        // can still observe the popup while it is closing.
        app.RunFrames(4);
    }
    Vector2 PanelPosition() const { return popup->m_popupContainer->AnchoredPosition(); }
};
} // namespace

TEST_F(ActionPopupTest, ShowsTheOptionsTexts)
{
    // The values are action id, title, description, button text, whether the player may close the
    // popup, and whether the action closes it.
    Open({"retry", "Oops", "The level could not be loaded.", "Retry", true, true});
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->m_titleLabel->GetText(), "Oops");
    EXPECT_EQ(popup->m_descriptionLabel->GetText(), "The level could not be loaded.");
    EXPECT_EQ(popup->m_actionButtonLabel->GetText(), "Retry");
    EXPECT_TRUE(popup->m_closeButton->ActiveSelf());
    EXPECT_EQ(popup->Group()->Alpha, 1.0f);
    // Its buttons lost the grey they had while the popup faded in.
    auto* face = popup->GetNode()->FindDeep("ActionButton")->Find("Face")->GetComponent<UI::Image>();
    EXPECT_EQ(face->Tint(), Color::White());
}

TEST_F(ActionPopupTest, TheActionClosesFirstThenReports)
{
    Open({"error_reload_level", "t", "d", "Retry", true, true});
    Log::Capture capture;
    Tap("ActionButton");
    EXPECT_TRUE(actions.empty()); // still closing
    // The haptic belongs to the tap and not to the report, so it is already logged while the
    // action list is still empty.
    EXPECT_EQ(capture.Count("[Haptic Manager] play Selection"), 1u);
    app.RunSeconds(0.6);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], (std::pair<std::string, std::string>{"p_generic", "error_reload_level"}));
    EXPECT_TRUE(closes.empty());
}

TEST_F(ActionPopupTest, WithoutCloseAfterActionItReportsAtOnceAndStaysOpen)
{
    Open({"keep", "t", "d", "Go", true, false});
    Tap("ActionButton");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].second, "keep");
    // Waits as long as a close would take, so that a close started by the tap would show up here.
    app.RunSeconds(0.6);
    EXPECT_TRUE(popup->IsOpened());
}

TEST_F(ActionPopupTest, OnAClosableMessageTheBackdropActsAsTheCloseButton)
{
    Open({"msg", "t", "d", "Ok", true, true});
    Tap("Overlay", {0, 420}); // above the panel
    app.RunSeconds(0.6);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].second, "msg");
    EXPECT_FALSE(popup->IsOpened());

    // Reopens the same popup instance, so this also shows that a closed popup takes new options;
    // its report lands at index 1.
    Open({"msg2", "t", "d", "Ok", true, true});
    Tap("CloseButton");
    app.RunSeconds(0.6);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[1].second, "msg2");
}

TEST_F(ActionPopupTest, ANonClosableMessageShakesItsPanelInsteadOfClosing)
{
    Open({"locked", "t", "d", "Ok", false, true});
    EXPECT_FALSE(popup->m_closeButton->ActiveSelf());
    Log::Capture capture;
    Node* overlay = popup->GetNode()->FindDeep("Overlay");
    const Rect r = overlay->GetComponent<UI::RectTransform>()->ScreenRect();
    // Sends the tap directly, because the four frames inside Tap would pass unobserved before the
    // loop starts to sample.
    Input::Scripted().Tap(r.Center() + Vector2{0, 420});
    bool moved = false;
    for (int i = 0; i < 20; ++i)
    {
        app.Step(1.0f / 60.0f);
        // A shake can pass through the rest position, so one sample proves little; a single frame
        // more than 0.5 away from rest is enough.
        moved = moved || PanelPosition().Magnitude() > 0.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(capture.Count("[Haptic Manager] play Warning"), 1u);
    app.RunSeconds(0.6);
    EXPECT_NEAR(PanelPosition().Magnitude(), 0.0f, 1e-3f);
    // The hidden close button cannot be used either: the call itself refuses.
    popup->OnCloseButtonClicked();
    app.RunSeconds(0.6);
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_TRUE(closes.empty());
}

TEST_F(ActionPopupTest, WithoutOptionsItLogsAndClosesAgainWithoutItsOpenAnimation)
{
    Log::Capture capture;
    // A string is passed where PopupOptions are expected. The checks that follow must come before
    // any frame runs, as they show that the open animation never started.
    ui->OpenViewAdditive("p_generic", std::string("not options"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "[QT4] No popup options provided."), 1u);
    EXPECT_FALSE(popup->Animations()->IsPlaying("PopupOpen"));
    app.RunSeconds(0.6);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
}

TEST_F(ActionPopupTest, AnOpenPopupIgnoresASecondOpening)
{
    Open({"first", "First", "d", "Ok", true, true});
    ui->OpenViewAdditive("p_generic", PopupOptions{"second", "Second", "d", "Ok", true, true});
    // The refused opening must leave the stored options as well as the labels alone, since the
    // action id is what a later tap would report.
    EXPECT_EQ(popup->Options().ActionID, "first");
    EXPECT_EQ(popup->m_titleLabel->GetText(), "First");
}
