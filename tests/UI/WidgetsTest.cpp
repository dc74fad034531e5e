/*
 * Checks the smaller screen widgets one by one: counter, progress bars, notice panel, badge,
 * bubble, loader button and qualifier button. Each test builds the node tree the widget expects,
 * assigns its fields by hand and calls its setup methods, then reads labels, sizes, colours and
 * active flags. Where a change is animated, the app runs for a set time and the state is read
 * part-way and again at the end. Values before and after a callback show the order in which the
 * steps happen.
 */
#include "Appendix/ConnectivityChecker.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "UI/ActionBadge.hpp"
#include "UI/BouncableCounter.hpp"
#include "UI/Bubble.hpp"
#include "UI/CircularProgressBar.hpp"
#include "UI/LinearProgressBar.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/NoticePanel.hpp"
#include "UI/QualifierButton.hpp"
#include "UI/Textable.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;
using namespace SW::UI;

namespace
{
class WidgetsTest : public ::testing::Test
{
protected:
    // The app has to exist before MakeCanvas runs, since the canvas is created in the active
    // scene; declaration order takes care of that.
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    // One anchor point serves as both minimum and maximum, so the rectangle does not stretch with
    // its parent and its size delta is its real size.
    static UI::RectTransform* Rect(Node* parent, const char* name, Vector2 size,
                                   Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f})
    {
        Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<UI::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        return rect;
    }
    static UI::Text* Label(Node* parent, const char* name)
    {
        Rect(parent, name, {200, 60});
        // The node is found again by name, so a label needs a name not yet used under the same
        // parent, or another child could receive the text.
        return parent->Find(name)->AddComponent<UI::Text>();
    }
    void Run(double seconds) { app.RunSeconds(seconds); }
};

struct Bar
{
    LinearProgressBar* Widget = nullptr;
    UI::RectTransform* Content = nullptr;
    UI::CanvasGroup* Complete = nullptr;
    Node* Check = nullptr;
};
} // namespace

TEST_F(WidgetsTest, ABouncedCounterSwitchesItsNumberAtTheTopOfTheSwell)
{
    Node* node = Rect(canvas, "Counter", {200, 80})->GetNode();
    auto* counter = node->AddComponent<BouncableCounter>();
    counter->m_bouncableContainer = Rect(node, "Container", {200, 80})->GetNode();
    counter->m_countLabel = Label(counter->m_bouncableContainer, "Count");
    // Without the bounce the number changes within the call.
    counter->RefreshCount(5, false);
    EXPECT_EQ(counter->m_countLabel->GetText(), "5");
    counter->RefreshCount(12, true);
    Run(0.1);
    // While the container is still growing the old number stays. By 0.25 s the peak is past and
    // the new one shows, and by 0.45 s the scale is back to 1.
    EXPECT_EQ(counter->m_countLabel->GetText(), "5");
    EXPECT_GT(counter->m_bouncableContainer->LocalScale().x, 1.0f);
    Run(0.15);
    EXPECT_EQ(counter->m_countLabel->GetText(), "12");
    Run(0.2);
    EXPECT_NEAR(counter->m_bouncableContainer->LocalScale().x, 1.0f, 1e-4f);
    // A new value mid-bounce restarts it and the latest number wins.
    counter->RefreshCount(13, true);
    Run(0.05);
    counter->RefreshCount(14, true);
    Run(0.5);
    EXPECT_EQ(counter->m_countLabel->GetText(), "14");
    // Ticking up faster than a bounce lasts keeps the container upright and ends at rest.
    for (int i = 0; i < 20; ++i)
    {
        // A call each 0.05 s interrupts every bounce before its end. If each restart took the
        // current scale as its resting size, the error would build up over the twenty calls.
        counter->RefreshCount(20 + i, true);
        Run(0.05);
        EXPECT_GT(counter->m_bouncableContainer->LocalScale().x, 0.5f) << i;
    }
    Run(0.5);
    // The last value passed is 20 + 19 = 39; interrupted bounces may not leave an older number
    // behind.
    EXPECT_EQ(counter->m_countLabel->GetText(), "39");
    EXPECT_NEAR(counter->m_bouncableContainer->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(WidgetsTest, ALinearBarIsNeverThinnerThanItsMinimumAndCompletesWithACheck)
{
    auto* outer = Rect(canvas, "Outer", {600, 60});
    // Anchor and pivot sit on the left edge, so a change of width moves only the right end of the
    // fill.
    auto* content = Rect(outer->GetNode(), "Content", {10, 40}, {0, 0.5f}, {0, 0.5f});
    auto* complete = Rect(outer->GetNode(), "Complete", {10, 40}, {0, 0.5f}, {0, 0.5f});
    auto* group = complete->GetNode()->AddComponent<UI::CanvasGroup>();
    Node* check = Rect(complete->GetNode(), "Check", {40, 40})->GetNode();
    auto* bar = outer->GetNode()->AddComponent<LinearProgressBar>();
    bar->m_outerBar = outer;
    bar->m_contentBar = content;
    bar->m_completeBar = group;
    bar->m_checkmark = check;
    // The margins leave 600 - 10 - 10 = 580 units for a full bar; the widths expected below are
    // fractions of that.
    bar->m_leftMargin = 10;
    bar->m_rightMargin = 10;
    bar->m_minWidth = 44;
    app.Step(1.0f / 60.0f);

    bar->Setup(0.0f);
    // An empty bar would be 0 wide and is raised to the minimum of 44.
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 44.0f);
    EXPECT_FALSE(complete->GetNode()->ActiveSelf());
    bar->Setup(0.5f);
    // Half of 580 is 290, well above the minimum. The height of 40 is left as it was.
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 290.0f);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 40.0f);
    bar->Setup(2.0f); // clamped
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 580.0f);
    EXPECT_TRUE(complete->GetNode()->ActiveSelf());
    EXPECT_TRUE(check->ActiveSelf());
    // The complete bar starts out 10 wide and has to be given the width of the fill it covers.
    EXPECT_FLOAT_EQ(complete->SizeDelta().x, 580.0f);

    // Animated: the fill grows, then the complete bar fades in and the check pops; then the callback.
    bar->Setup(0.25f);
    int done = 0;
    // The fill sets out from a quarter, 0.25 * 580 = 145, which is the lower limit checked
    // half-way.
    bar->Setup(1.0f, true, 0.5f, [&done] { ++done; });
    Run(0.25);
    EXPECT_GT(content->SizeDelta().x, 145.0f);
    EXPECT_LT(content->SizeDelta().x, 580.0f);
    // The complete bar is still invisible here, because its fade waits for the fill to arrive.
    EXPECT_EQ(group->Alpha, 0.0f);
    // At 0.75 s the 0.5 s fill, the fade and the pop of the check have all ended, and the callback
    // has been called once.
    Run(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_NEAR(check->LocalScale().x, 1.0f, 1e-4f);
    // A new setup completes the running animation first; a plain setup calls nothing.
    bar->Setup(0.5f, true, 1.0f, [&done] { ++done; });
    bar->Setup(0.1f);
    // The count goes from 1 to 2 because the interrupted animation is finished on the spot and its
    // callback is called, though no time has passed.
    EXPECT_EQ(done, 2);
    // A tenth of 580 is 58, just above the minimum. The finished animation's target of one half
    // must not overwrite it.
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 58.0f);
}

TEST_F(WidgetsTest, ACircularBarTurnsItsEndCapWithTheFill)
{
    Node* node = Rect(canvas, "Ring", {200, 200})->GetNode();
    auto* bar = node->AddComponent<CircularProgressBar>();
    bar->m_contentBar = Rect(node, "Fill", {200, 200})->GetNode()->AddComponent<UI::Image>();
    bar->m_contentBar->Type = UI::Image::ImageType::Filled;
    bar->m_endingAnchor = Rect(node, "Anchor", {10, 10})->GetNode();
    // The cap is a child of the anchor, so turning the anchor carries it around the ring.
    bar->m_endingImage = Rect(bar->m_endingAnchor, "Cap", {20, 20})->GetNode()->AddComponent<UI::Image>();
    bar->m_defaultColor = Color{0, 1, 0, 1};

    bar->Setup(0.25f);
    EXPECT_FLOAT_EQ(bar->m_contentBar->FillAmount(), 0.25f);
    // A quarter of the ring is 0.25 * 360 = 90 degrees, negative because the fill runs clockwise.
    EXPECT_NEAR(bar->m_endingAnchor->LocalEulerAngles().z, -90.0f, 0.01f);
    // Setup without a colour falls back to the default one, for the cap too.
    EXPECT_EQ(bar->m_endingImage->GetColor(), (Color{0, 1, 0, 1}));

    int done = 0;
    bar->Setup(0.5f, Color{1, 0, 0, 1}, true, 0.4f, [&done] { ++done; });
    Run(0.2);
    // At half of the 0.4 s the fill is on its way from 0.25 to 0.5; an even pace would give 0.375,
    // and the limits leave room for easing.
    EXPECT_GT(bar->m_contentBar->FillAmount(), 0.3f);
    EXPECT_LT(bar->m_contentBar->FillAmount(), 0.45f);
    Run(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bar->m_contentBar->FillAmount(), 0.5f);
    EXPECT_EQ(bar->m_contentBar->GetColor(), (Color{1, 0, 0, 1}));
    // Half a turn may be reported as 180 or as -180 degrees, so only the size of the angle is
    // compared.
    EXPECT_NEAR(std::abs(bar->m_endingAnchor->LocalEulerAngles().z), 180.0f, 0.01f);
}

TEST_F(WidgetsTest, ANoticeWithoutAButtonHasNoActionAreaNorPadding)
{
    Node* node = Rect(canvas, "Notice", {800, 600})->GetNode();
    auto* panel = node->AddComponent<NoticePanel>();
    Node* content = Rect(node, "Content", {800, 600})->GetNode();
    panel->m_contentLayoutGroup = content->AddComponent<UI::VerticalLayoutGroup>();
    panel->m_icon = Rect(content, "Icon", {10, 10})->GetNode()->AddComponent<UI::Image>();
    panel->m_titleLabel = Label(content, "Title");
    panel->m_descriptionLabel = Label(content, "Description");
    panel->m_actionFragment = Rect(content, "Action", {400, 140})->GetNode();
    panel->m_actionButton =
        Rect(panel->m_actionFragment, "Button", {400, 140})->GetNode()->AddComponent<Textable>();
    panel->m_actionButton->m_labels.push_back(Label(panel->m_actionButton->GetNode(), "Label"));
    panel->m_spinner =
        Rect(content, "Spinner", {80, 80})->GetNode()->AddComponent<Norva::Features::Shared::Spinner>();
    panel->m_errorIconSP.Texture = 7;
    // The icon's rectangle starts at 10 by 10 and must take on this sprite size when the icon is
    // shown.
    panel->m_errorIconSP.Size = {96, 96};

    // An empty button text is what switches the action area off.
    panel->DisplayTitle("No connection", NoticePanel::IconType::Error, "", "");
    EXPECT_FALSE(panel->m_actionFragment->ActiveSelf());
    // The bottom padding makes room for the action area: 0 without it, and 140, the height of that
    // area, once a button is shown.
    EXPECT_EQ(panel->m_contentLayoutGroup->Pad.Bottom, 0.0f);
    EXPECT_TRUE(panel->m_titleLabel->GetNode()->ActiveSelf());
    EXPECT_FALSE(panel->m_descriptionLabel->GetNode()->ActiveSelf());
    EXPECT_TRUE(panel->m_icon->GetNode()->ActiveSelf());
    EXPECT_EQ(panel->m_icon->GetRectTransform()->SizeDelta(), (Vector2{96, 96}));

    std::string clicked;
    auto token = panel->OnActionClicked.Subscribe([&clicked](const std::string& id) { clicked = id; });
    // The same panel is reused without a reset, so this call has to hide the icon left by the
    // previous one.
    panel->DisplayDescription("Try again later", NoticePanel::IconType::None, "Retry", "retry_teams");
    EXPECT_TRUE(panel->m_actionFragment->ActiveSelf());
    EXPECT_EQ(panel->m_contentLayoutGroup->Pad.Bottom, 140.0f);
    EXPECT_FALSE(panel->m_icon->GetNode()->ActiveSelf());
    EXPECT_EQ(panel->m_actionButton->m_labels[0]->GetText(), "Retry");
    // The handler is called directly, without a tap. It passes on the identifier given with the
    // button text, which tells subscribers what to retry.
    panel->OnActionButtonClicked();
    EXPECT_EQ(clicked, "retry_teams");

    panel->DisplayLoader("");
    EXPECT_TRUE(panel->m_spinner->IsSpinning());
    // The loader replaces the message, so texts from the earlier calls must go even though the
    // loader's own text is empty.
    EXPECT_FALSE(panel->m_titleLabel->GetNode()->ActiveSelf());
    panel->Hide();
    EXPECT_FALSE(node->ActiveSelf());
    // Hide also switches the spinner's own node off, so it will not reappear merely because the
    // panel is activated again.
    EXPECT_FALSE(panel->m_spinner->GetNode()->ActiveSelf());
}

TEST_F(WidgetsTest, AnOfflineBadgeDimsToAFifth)
{
    Node* node = Rect(canvas, "Badge", {200, 200})->GetNode();
    auto* badge = node->AddComponent<ActionBadge>();
    badge->m_canvasGroup = node->AddComponent<UI::CanvasGroup>();
    badge->m_offlineOverlay = Rect(node, "Offline", {200, 200})->GetNode();
    // Set before the first toggle, this flag makes the badge one that reacts to the connection.
    badge->m_offlineCheck = true;
    badge->ToggleOffline(true);
    EXPECT_FLOAT_EQ(badge->m_canvasGroup->Alpha, 0.2f);
    EXPECT_TRUE(badge->m_offlineOverlay->ActiveSelf());
    // The badge is not called here: the change reaches it through the connectivity checker, which
    // brings back full opacity and hides the overlay.
    SW::Appendix::ConnectivityChecker::OnReachabilityChanged(
        NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FLOAT_EQ(badge->m_canvasGroup->Alpha, 1.0f);
    EXPECT_FALSE(badge->m_offlineOverlay->ActiveSelf());
    // Losing the connection again must dim the badge, so the first notice may not have ended its
    // listening.
    SW::Appendix::ConnectivityChecker::OnReachabilityChanged(NetworkReachability::NotReachable);
    EXPECT_FLOAT_EQ(badge->m_canvasGroup->Alpha, 0.2f);
}

TEST_F(WidgetsTest, AReversedBubblePointsTheOtherWayAndFloats)
{
    Node* node = Rect(canvas, "Bubble", {400, 200})->GetNode();
    auto* bubble = node->AddComponent<Bubble>();
    bubble->m_content = Rect(node, "Content", {400, 200})->GetNode();
    bubble->m_container = Rect(node, "Frame", {400, 200})->GetNode();
    bubble->m_titleLabel = node->AddComponent<Textable>();
    bubble->m_titleLabel->m_labels.push_back(Label(bubble->m_content, "Title"));
    bubble->Setup("Tip", "Tap three alike", true);
    // Reversing mirrors content and frame alike by a horizontal scale of -1; the other axes keep
    // their scale.
    EXPECT_EQ(bubble->m_content->LocalScale(), (Vector3{-1, 1, 1}));
    EXPECT_EQ(bubble->m_container->LocalScale(), (Vector3{-1, 1, 1}));
    EXPECT_EQ(bubble->m_titleLabel->m_labels[0]->GetText(), "Tip");
    auto* rect = node->GetComponent<UI::RectTransform>();
    bubble->ToggleAnimate(true);
    Run(1.0);
    // One second takes the bubble down 10 units and the next brings it back, so a full cycle lasts
    // two seconds.
    EXPECT_NEAR(rect->AnchoredPosition().y, -10.0f, 0.5f);
    Run(1.0);
    EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 0.5f);
    // Clear has to undo everything Setup and ToggleAnimate did: the floating, the mirroring and
    // the text.
    bubble->Clear();
    EXPECT_FALSE(bubble->IsFloating());
    EXPECT_EQ(bubble->m_content->LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(bubble->m_titleLabel->m_labels[0]->GetText(), "");
}

TEST_F(WidgetsTest, ALoaderButtonSwapsItsLabelForASpinner)
{
    Node* node = Rect(canvas, "Loader", {300, 100})->GetNode();
    auto* button = node->AddComponent<LoaderButton>();
    button->m_label = Label(node, "Label");
    Node* spin = Rect(node, "Spinner", {60, 60})->GetNode();
    auto* spinner = spin->AddComponent<Norva::Features::Shared::Spinner>();
    spinner->m_rotatingPart = Rect(spin, "Wheel", {60, 60})->GetNode();
    spinner->m_frequency = 2.0f;
    button->m_spinner = spinner;
    // The text is given while the loader shows. It must be stored even though the label is hidden,
    // since it is read back at the end.
    button->Setup("Join", true);
    EXPECT_FALSE(button->m_label->GetNode()->ActiveSelf());
    EXPECT_TRUE(spinner->IsSpinning());
    Run(0.125); // about a quarter turn at two turns a second (whole frames of 1/60 s)
    // Two turns a second is 12 degrees a frame. The 0.125 s are 7.5 frames, so 7 or 8 of them run,
    // giving 84 or 96 degrees, both inside the tolerance of 8.
    EXPECT_NEAR(spinner->m_rotatingPart->LocalEulerAngles().z, -90.0f, 8.0f);
    button->ToggleLoader(false);
    EXPECT_TRUE(button->m_label->GetNode()->ActiveSelf());
    // Switching the loader off hides the whole spinner node and not just its rotating part.
    EXPECT_FALSE(spin->ActiveSelf());
    EXPECT_EQ(button->m_label->GetText(), "Join");
}

TEST_F(WidgetsTest, AQualifierShowsOnlyForHardLevels)
{
    using SW::Models::Game::Difficulty;
    Node* node = Rect(canvas, "Play", {300, 100})->GetNode();
    auto* button = node->AddComponent<QualifierButton>();
    button->m_background = node->AddComponent<UI::Image>();
    button->m_qualifierBackground = Rect(node, "Qualifier", {100, 40})->GetNode()->AddComponent<UI::Image>();
    button->m_qualifierLabel = Label(button->m_qualifierBackground->GetNode(), "Label");
    // Three distinct texture numbers make it visible which background was chosen.
    button->m_mainBackgroundSP.Texture = 1;
    button->m_hardBackgroundSP.Texture = 2;
    button->m_veryHardBackgroundSP.Texture = 3;
    button->Setup(Difficulty::VeryHard);
    EXPECT_EQ(button->m_background->GetSprite().Texture, 3u);
    EXPECT_EQ(button->m_qualifierLabel->GetText(), "Very hard");
    EXPECT_TRUE(button->m_qualifierBackground->GetNode()->ActiveSelf());
    button->Setup(Difficulty::Hard);
    EXPECT_EQ(button->m_background->GetSprite().Texture, 2u);
    // These levels come after a hard one on the same button, so Setup must take back the special
    // background, the text and the badge and not merely leave them unset.
    for (Difficulty d : {Difficulty::Normal, Difficulty::Unspecified})
    {
        button->Setup(d);
        EXPECT_EQ(button->m_background->GetSprite().Texture, 1u);
        EXPECT_EQ(button->m_qualifierLabel->GetText(), "");
        EXPECT_FALSE(button->m_qualifierBackground->GetNode()->ActiveSelf());
    }
}
