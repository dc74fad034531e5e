// The two tutorial overlays as the game view's templates build them, over the program's own game
// view: where the cut-out, the bubble and the hand go, the bubble kept inside the screen, the hand's
// moves, and each overlay's one opening and one closing.
#include "Controllers/Views/GameViewFixture.hpp"
#include "Engine/Animation/Animation.hpp"
#include "UI/Bubble.hpp"
#include "UI/GameplayTutorialOverlay.hpp"
#include "UI/JokerButton.hpp"
#include "UI/TutorialOverlay.hpp"

#include <gtest/gtest.h>
#include <memory>

using SW::Models::Game::Joker;
using SW::UI::GameplayTutorialOverlay;
using SW::UI::TutorialOverlay;

namespace
{
// Each test builds its overlay from a template of the game view, under the view's own node, and
// runs half a second after opening and after closing so that the clips can end. An overlay has to
// be gone before its loop round or test ends, because callbacks capture local counters by
// reference.
class TutorialOverlaysTest : public TumbleTest::GameViewFixture
{
protected:
    void SetUp() override
    {
        GameViewFixture::SetUp();
        RaiseReachedLevel(9);
        SkipTutorials();
        ASSERT_TRUE(StartLevel(10));
    }

    static Engine::UI::RectTransform* RectOf(Engine::Component* component)
    {
        return component->GetNode()->GetComponent<Engine::UI::RectTransform>();
    }
    // A closed node may be freed, or still held somewhere and only marked as destroyed; both count
    // as gone.
    static bool Gone(const std::weak_ptr<Engine::Node>& node)
    {
        const auto alive = node.lock();
        return alive == nullptr || alive->IsDestroyed();
    }
    static void ExpectNear(Engine::Vector2 actual, Engine::Vector2 expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
    }
};
} // namespace

TEST_F(TutorialOverlaysTest, TheCutOutFitsItsButtonAndTheBubbleTurnsOverOnlyWhereItWouldLeaveTheScreen)
{
    for (const bool shouldReverse : {true, false})
        for (const Joker joker : {Joker::A, Joker::B, Joker::C, Joker::D})
        {
            // The letter is picked by the enumerator's value, so this needs A to D to be 0 to 3.
            SCOPED_TRACE(std::string("joker ") + "ABCD"[static_cast<int>(joker)] +
                         (shouldReverse ? ", may turn over" : ", never turns over"));
            auto* overlay = Game().m_tutorialTemplate->Instantiate<TutorialOverlay>(Game().GetNode());
            ASSERT_NE(overlay, nullptr);
            const std::weak_ptr<Engine::Node> node = overlay->GetNode()->WeakFromThis();
            Engine::UI::RectTransform* target = RectOf(Game().JokerButtonOf(joker));
            int opened = 0, closed = 0;
            overlay->Open(
                "Title", "Text", target, shouldReverse, [&] { ++opened; }, [&] { ++closed; });

            // No time has run since Open, so the cut-out, the bubble and the hand must be placed
            // by Open itself, not by the opening clip.
            const Engine::Rect hole = overlay->m_unmaskedArea->ScreenRect();
            const Engine::Rect button = target->ScreenRect();
            EXPECT_NEAR(hole.x, button.x, 1.0f);
            EXPECT_NEAR(hole.y, button.y, 1.0f);
            EXPECT_NEAR(hole.width, button.width, 1.0f);
            EXPECT_NEAR(hole.height, button.height, 1.0f);

            const Engine::Vector2 cutOut = overlay->m_unmaskedArea->AnchoredPosition();
            const float halfWidth = RectOf(overlay)->Size().x / 2.0f;
            // The bubble turns over when a point 180 units to the right of the cut-out's position
            // reaches the overlay's edge, and it moves left by the excess. With a half width of
            // 540, a cut-out at 400 gives 580, so the bubble is reversed, shifted by -40 and
            // stands at x 360; a cut-out at 300 gives 480 and no change.
            const bool reversed = shouldReverse && cutOut.x + 180.0f >= halfWidth;
            const float shift = reversed ? -(cutOut.x + 180.0f - halfWidth) : 0.0f;
            EXPECT_EQ(overlay->m_bubble->IsReversed(), reversed);
            // Of the four buttons only the rightmost is that near the edge.
            EXPECT_EQ(reversed, shouldReverse && joker == Joker::D);
            ExpectNear(RectOf(overlay->m_bubble)->AnchoredPosition(), {cutOut.x + shift, cutOut.y + 40.0f},
                       "the bubble stands 40 units over the cut-out");
            ExpectNear(overlay->m_hand->AnchoredPosition(),
                       {cutOut.x + overlay->m_unmaskedArea->SizeDelta().x / 2.0f, cutOut.y},
                       "the hand is on the cut-out's right edge");

            Run(0.5);
            EXPECT_EQ(opened, 1);
            EXPECT_TRUE(overlay->IsShown());
            EXPECT_TRUE(overlay->m_bubble->IsFloating());
            EXPECT_TRUE(overlay->m_handAnimations->IsPlaying());
            // The whole bubble on screen, whichever button it explains.
            const Engine::Rect bubble = RectOf(overlay->m_bubble)->ScreenRect();
            const Engine::Rect screen = RectOf(overlay)->ScreenRect();
            // This has to hold for the rightmost button too when turning over is not allowed.
            EXPECT_GE(bubble.x, screen.x);
            EXPECT_LE(bubble.xMax(), screen.xMax());

            // The second call must have no effect: the closed callback comes from the end of the
            // closing clip, so the count is still 0 here and exactly 1 after half a second.
            overlay->Close();
            overlay->Close();
            EXPECT_EQ(closed, 0) << "closed before its closing clip ended";
            Run(0.5);
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(closed, 1);
            EXPECT_TRUE(Gone(node));
        }
}

TEST_F(TutorialOverlaysTest, TheDarkPartRefusesTapsAndTheCutOutLetsThemThrough)
{
    auto* overlay = Game().m_tutorialTemplate->Instantiate<TutorialOverlay>(Game().GetNode());
    ASSERT_NE(overlay, nullptr);
    overlay->Open("Title", "Text", RectOf(Game().m_joker_C_Button), true, {}, {});
    Run(0.5);
    // Noted before the tap: an unchanged count shows that the tap did not reach the game.
    const std::size_t field = Game().Gameplay()->PlaygroundCount();
    // An item under the dark part is out of reach; the joker in the cut-out is not.
    Engine::UI::Widget* hit = Engine::UI::EventSystem::Current()->Raycast(CentreOf(Game().GetNode()));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->GetNode()->IsChildOf(overlay->GetNode())) << hit->GetNode()->Name();
    Tap(CentreOf(Game().GetNode()));
    EXPECT_EQ(Game().Gameplay()->PlaygroundCount(), field);
    EXPECT_TRUE(overlay->IsShown());
    hit = Engine::UI::EventSystem::Current()->Raycast(CentreOf(Game().m_joker_C_Button->GetNode()));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->GetNode()->IsChildOf(Game().m_joker_C_Button->GetNode()) ||
                hit->GetNode() == Game().m_joker_C_Button->GetNode())
        << hit->GetNode()->Name();
    overlay->Close();
    Run(0.5);
}

TEST_F(TutorialOverlaysTest, TheBubbleStandsAHundredUnitsUnderTheHandAndTenInsideTheEdges)
{
    const Engine::Vector2 area = RectOf(&Game())->Size();
    struct Case
    {
        const char* Name;
        Engine::Vector2 Hand;
    } cases[] = {
        {"middle", {0, 0}},
        {"left edge", {-area.x / 2 + 5, 0}},
        {"right edge", {area.x / 2 - 5, 200}},
        {"bottom edge", {100, -area.y / 2 + 20}},
        {"top edge", {0, area.y / 2 - 5}},
        {"bottom left corner", {-area.x / 2, -area.y / 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto* overlay =
            Game().m_gameplayTutorialTemplate->Instantiate<GameplayTutorialOverlay>(Game().GetNode());
        ASSERT_NE(overlay, nullptr);
        overlay->OpenWithBubble("Darts", "Tap the darts to remove three matching items", c.Hand, {}, {});
        Run(0.5);
        ASSERT_TRUE(overlay->HasBubble());
        const Engine::Vector2 size = RectOf(overlay->m_bubble)->Size();
        // The height comes from the texts, so it is read after frames have run; the limits below
        // depend on it.
        ASSERT_GT(size.y, 40.0f) << "the bubble did not take its texts' height";
        const Engine::Vector2 at = RectOf(overlay->m_bubble)->AnchoredPosition();
        // The bubble's centre may range over the view less 10 units and half the bubble on each
        // side. In a view 1080 wide a bubble 400 wide is held between -330 and 330, so a hand at
        // -535 gets a bubble at -330. std::clamp needs its lower limit not to exceed the upper
        // one, so the bubble must be at least 20 units narrower and lower than the view.
        const float left = -area.x / 2 + 10 + size.x / 2, right = area.x / 2 - 10 - size.x / 2;
        const float bottom = -area.y / 2 + 10 + size.y / 2, top = area.y / 2 - 10 - size.y / 2;
        EXPECT_NEAR(at.x, std::clamp(c.Hand.x, left, right), 0.5f);
        // The distance of 100 units gives way to the edges: under a hand 20 units above the bottom
        // the bubble's centre would lie 80 units off the screen, so it is pushed back up.
        EXPECT_NEAR(at.y, std::clamp(c.Hand.y - 100.0f, bottom, top), 0.5f);
        // Inside the overlay by 10 units at least, on every side.
        EXPECT_GE(at.x - size.x / 2, -area.x / 2 + 10 - 0.5f);
        EXPECT_LE(at.x + size.x / 2, area.x / 2 - 10 + 0.5f);
        EXPECT_GE(at.y - size.y / 2, -area.y / 2 + 10 - 0.5f);
        EXPECT_LE(at.y + size.y / 2, area.y / 2 - 10 + 0.5f);
        overlay->Close();
        Run(0.5);
    }
}

TEST_F(TutorialOverlaysTest, TheHandMovesToTheNextMoveInAFifthOfASecondAndStaysForTheSameOne)
{
    auto* overlay = Game().m_gameplayTutorialTemplate->Instantiate<GameplayTutorialOverlay>(Game().GetNode());
    ASSERT_NE(overlay, nullptr);
    const std::weak_ptr<Engine::Node> node = overlay->GetNode()->WeakFromThis();
    int opened = 0, closed = 0;
    overlay->Open(
        {-200, 300}, [&] { ++opened; }, [&] { ++closed; });
    EXPECT_FALSE(overlay->HasBubble());
    Run(0.5);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(overlay->m_handAnimation->IsPlaying());
    ExpectNear(overlay->m_handGroup->AnchoredPosition(), {-200, 300}, "the hand starts on the first move");

    overlay->NextMove({-200, 300});
    EXPECT_FALSE(overlay->IsHandMoving()) << "it is there already";
    overlay->NextMove({100, -50});
    // A move takes 0.2 s: after 0.1 s the hand is between the two places, and after 0.23 s in all
    // it has arrived.
    Run(0.1);
    EXPECT_TRUE(overlay->IsHandMoving());
    const Engine::Vector2 halfway = overlay->m_handGroup->AnchoredPosition();
    EXPECT_GT(halfway.x, -200.0f);
    EXPECT_LT(halfway.x, 100.0f);
    Run(0.13);
    EXPECT_FALSE(overlay->IsHandMoving());
    ExpectNear(overlay->m_handGroup->AnchoredPosition(), {100, -50}, "the hand is on the next move");
    // A move asked for while one runs replaces it.
    overlay->NextMove({0, 0});
    Run(0.05);
    // This comes 0.05 s into a move of 0.2 s. If moves were queued, the second would end after
    // 0.15 + 0.2 = 0.35 s, later than the 0.3 s run here, so a hand already on the spot shows that
    // the first move was dropped.
    overlay->NextMove({300, 300});
    Run(0.3);
    ExpectNear(overlay->m_handGroup->AnchoredPosition(), {300, 300}, "the last move asked for wins");

    overlay->Close();
    Run(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Gone(node));
}
