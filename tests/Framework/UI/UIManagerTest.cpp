/*
 * Drives UIManager against a running App with three views on one canvas, and checks which view
 * opens, when, and with what parameters. Requests go in through the manager, the views fade as
 * simulated time passes, and the recording overrides note what reached them. A view fades for 0.2
 * s and then waits 0.1 s after disappearing, so a full close takes about 0.3 s; read the durations
 * given to Run against those two marks.
 */
#include "Framework/UI/UIManager.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/Core/StateManager.hpp"
#include "Framework/UI/UIView.hpp"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Norva::UI::UIManager;
using Norva::UI::UIView;

namespace
{
// A view that records what it was opened with.
class RecordingView : public UIView
{
public:
    std::vector<std::string> Opened;
    int Closed = 0;
    void Open(std::any parameters) override
    {
        // The pointer form of any_cast gives null rather than throwing, so an open with no
        // parameters, or with something other than a std::string, is recorded as "-".
        const auto* text = std::any_cast<std::string>(&parameters);
        // text points into parameters, so its string must be copied before the move below hands
        // the contents on.
        Opened.push_back(text ? *text : std::string("-"));
        UIView::Open(std::move(parameters));
    }
    void CloseComplete() override
    {
        ++Closed;
        UIView::CloseComplete();
    }
};

class UIManagerTest : public ::testing::Test
{
protected:
    // Members are initialised in this order: the app before anything asks for the active scene,
    // the canvas before AddView uses it, and the manager last, once the views are in place.
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();
    RecordingView* main = AddView("main", 0.1f);
    RecordingView* game = AddView("game", 0.1f);
    RecordingView* popup = AddView("p_pause", 0.1f);
    UIManager* ui = SceneManager::ActiveScene()->CreateNode("UI")->AddComponent<UIManager>();

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    RecordingView* AddView(const std::string& id, float after)
    {
        Node* node = canvas->CreateChild(id);
        node->AddComponent<UI::RectTransform>()->Stretch();
        auto* view = node->AddComponent<RecordingView>();
        view->m_viewId = id;
        view->m_fadingTime = 0.2f;
        view->m_timeAfterDisappearance = after;
        return view;
    }
    void Run(double seconds) { app.RunSeconds(seconds); }
};
} // namespace

TEST_F(UIManagerTest, ViewsStartHiddenAndAreGathered)
{
    EXPECT_EQ(ui->Views().size(), 3u);
    for (RecordingView* view : {main, game, popup})
    {
        EXPECT_FALSE(view->GetNode()->ActiveSelf());
        EXPECT_FALSE(view->IsOpened());
        EXPECT_EQ(view->Group()->Alpha, 0.0f);
    }
}

TEST_F(UIManagerTest, OpeningFadesInAndRaisesOpenedAtTheEnd)
{
    int opened = 0;
    auto token = main->OnViewOpened.Subscribe([&] { ++opened; });
    ui->OpenView("main", std::string("p"));
    EXPECT_TRUE(main->IsOpened());
    EXPECT_TRUE(main->GetNode()->ActiveSelf());
    EXPECT_FALSE(main->Group()->Interactable); // no input while fading
    // Halfway through the 0.2 s fade. A linear fade would stand near 0.5; the wide bounds leave
    // room for frame steps and easing.
    Run(0.1);
    EXPECT_GT(main->Group()->Alpha, 0.2f);
    EXPECT_LT(main->Group()->Alpha, 0.9f);
    EXPECT_EQ(opened, 0);
    Run(0.2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(main->Group()->Alpha, 1.0f);
    EXPECT_TRUE(main->Group()->Interactable);
    EXPECT_EQ(ui->CurrentView(), main);
}

TEST_F(UIManagerTest, OpeningTheCurrentViewAgainDoesNothingEvenWithOtherParameters)
{
    ui->OpenView("main", std::string("first"));
    Run(0.5);
    ui->OpenView("main", std::string("second"));
    Run(0.5);
    EXPECT_EQ(main->Opened, (std::vector<std::string>{"first"}));
    EXPECT_EQ(main->Closed, 0);
    EXPECT_EQ(std::any_cast<std::string>(main->Parameters()), "first");
}

TEST_F(UIManagerTest, AReplacingViewWaitsForTheFullCloseOfTheCurrentOne)
{
    ui->OpenView("main");
    Run(0.5);
    ui->OpenView("game", std::string("g"));
    EXPECT_TRUE(main->IsOpened()); // fading out, still counted open
    Run(0.25);                     // fade done, the after-delay still running
    EXPECT_FALSE(game->GetNode()->ActiveSelf());
    // 0.35 s since the request, beyond 0.2 + 0.1, so main has finished closing and game opens with
    // the parameters kept from the request.
    Run(0.1);
    EXPECT_FALSE(main->IsOpened());
    EXPECT_FALSE(main->GetNode()->ActiveSelf());
    EXPECT_EQ(game->Opened, (std::vector<std::string>{"g"}));
    EXPECT_EQ(ui->CurrentView(), game);
}

TEST_F(UIManagerTest, TheLastPendingRequestWins)
{
    ui->OpenView("main");
    Run(0.5);
    ui->OpenView("game", std::string("p1"));
    // Main is 0.05 s into its fade, so game is still waiting and the next request can take its
    // place.
    Run(0.05);
    ui->OpenView("p_pause", std::string("p2"));
    Run(1.0);
    EXPECT_TRUE(game->Opened.empty());
    EXPECT_EQ(popup->Opened, (std::vector<std::string>{"p2"}));
    EXPECT_EQ(ui->CurrentView(), popup);
    // Two requests to replace main still close it once.
    EXPECT_EQ(main->Closed, 1);
}

TEST_F(UIManagerTest, AnAdditiveOpenOfAnOpenOrClosingViewIsIgnored)
{
    ui->OpenView("main");
    ui->OpenViewAdditive("p_pause", std::string("a"));
    Run(0.5);
    ui->OpenViewAdditive("p_pause", std::string("b"));
    EXPECT_EQ(popup->Opened, (std::vector<std::string>{"a"}));
    ui->CloseView("p_pause");
    Run(0.1); // fading out
    ui->OpenViewAdditive("p_pause", std::string("c"));
    EXPECT_EQ(popup->Opened, (std::vector<std::string>{"a"}));
    // 0.6 s after CloseView the close is complete. Had "c" been queued, the popup would be open
    // again here.
    Run(0.5);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(std::any_cast<std::string>(popup->Parameters()), "a");
    EXPECT_EQ(ui->CurrentView(), main); // the full-screen view is untouched
    EXPECT_TRUE(main->IsOpened());
}

TEST_F(UIManagerTest, UnknownIdsAreReportedAndChangeNothing)
{
    Log::Capture capture;
    ui->OpenView("nowhere");
    ui->OpenViewAdditive("nowhere");
    ui->CloseView("nowhere");
    EXPECT_EQ(capture.Count(LogLevel::Error, "Unknown view : nowhere"), 3u);
    // In the list but without a view object under the canvas.
    ui->OpenView("p_settings");
    EXPECT_EQ(capture.Count(LogLevel::Error, "Unknown view : p_settings"), 1u);
    EXPECT_EQ(ui->CurrentView(), nullptr);
    EXPECT_EQ(ui->GetView("nowhere"), nullptr);
    EXPECT_EQ(ui->GetView("main"), main);
}

TEST_F(UIManagerTest, AViewThatClosesByItselfLeavesNoCurrentView)
{
    ui->OpenView("game");
    Run(0.5);
    game->Close();
    Run(0.5);
    EXPECT_EQ(ui->CurrentView(), nullptr);
    ui->OpenView("main");
    // No Run is needed: with no current view to close first, the new one becomes current within
    // the call.
    EXPECT_EQ(ui->CurrentView(), main);
}

TEST_F(UIManagerTest, AStateLinkOpensItsViewTheFirstLinkOnly)
{
    auto* states =
        SceneManager::ActiveScene()->CreateNode("States")->AddComponent<Norva::Core::StateManager>();
    // The manager subscribes when it wakes: make a new one now that states exist.
    Node::DestroyImmediate(ui->GetNode());
    // Created outside the scene so that the links can be filled in before AddChild brings the
    // manager in and wakes it. The fixture's ui is destroyed by now and must not be used.
    auto uiNode = Node::Create("UI2");
    auto* linked = uiNode->AddComponent<UIManager>();
    // State "game" is linked twice, and its first entry is the one that must win; "menu" names a
    // view that does not exist.
    linked->m_autolinkedViews = {{"game", "game"}, {"game", "main"}, {"menu", "not_a_view"}};
    SceneManager::ActiveScene()->Root()->AddChild(uiNode);
    states->ChangeState("game");
    EXPECT_EQ(linked->CurrentView(), game);
    Log::Capture capture;
    states->ChangeState("menu"); // an id outside the view list opens nothing
    EXPECT_EQ(capture.Count("Unknown view"), 0u);
    EXPECT_EQ(linked->CurrentView(), game);
}

TEST_F(UIManagerTest, FadesRunOnRealTime)
{
    // At scale 0 scaled time stands still, so alpha can reach 1 here just by counting unscaled
    // time.
    Time::SetTimeScale(0.0f);
    ui->OpenView("main");
    Run(0.3);
    EXPECT_EQ(main->Group()->Alpha, 1.0f);
    // The scale is static, so it must be put back for later tests in the same process.
    Time::SetTimeScale(1.0f);
}
