// The tutorials of a level and of the booster popup, on the program's own scene, through scripted
// taps: the first level's hand, the joker tutorials and the clock they hold, the booster tutorials.
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "Storage/PrefStorage.hpp"
#include "UI/BoosterButton.hpp"
#include "UI/BoosterFragment.hpp"
#include "UI/GameplayTutorialOverlay.hpp"
#include "UI/JokerButton.hpp"
#include "UI/TutorialOverlay.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace SW::Models::Game;
using Norva::Features::Economy::Wallet;
using SW::Appendix::Timeline;
using SW::Controllers::Views::BoosterPopup;
using SW::Controllers::Views::GameView;
using SW::Controllers::Views::HomeView;
using SW::Controllers::Views::MainView;
using SW::Controllers::Views::NavPanel;
using SW::Controllers::Views::PerkBuyPopup;
using SW::Controllers::Views::WeeklyChallengeIntroPopup;
using SW::UI::GameplayTutorialOverlay;
using SW::UI::TutorialOverlay;

namespace
{
// Shared ground for the tests below. The helpers open a level or the booster popup through the
// real views and compare what is on screen, while each test sets its own progress, stock and event
// marks first. The reached level and marks are stored state that decides which tutorial is due, so
// a test that starts a level or opens the popup to get a tutorial must set them before that.
class GameViewTutorialsTest : public TumbleTest::GameViewFixture
{
protected:
    // Opens "game" on a level and runs until a joker tutorial is there (false when none came).
    [[nodiscard]] bool OpenLevelUntilTutorial(int rank)
    {
        m_refs.UI->OpenView(GameView::CT_VIEW_ID, GameParams(Gameplay::Main, {}, rank, true, {}));
        // Returns as soon as the tutorial is pending, which is before it reports itself shown. The
        // clock test depends on this to watch the opening frame by frame.
        return RunUntil([&] { return Game().PendingTutorial() != nullptr; }, 20.0);
    }
    // Makes an event due again by deleting its stored mark; an event that has no key is left
    // alone. A test that goes through the same tutorial twice needs this, since closing it marks
    // the event.
    static void Unmark(Timeline::Event event)
    {
        if (const auto* key = Timeline::GetEventKey(event))
            Keel::Storage::PrefStorage::Delete(*key);
    }
    // The weak pointer keeps the test from holding the node alive. A node that something else
    // still holds but that is already destroyed counts as gone too.
    static bool Gone(const std::weak_ptr<Engine::Node>& node)
    {
        const auto alive = node.lock();
        return alive == nullptr || alive->IsDestroyed();
    }
    // Null when the view has no prop for the item, so callers assert on the result before asking
    // for a tap point.
    ItemProp* PropOf(const ItemPtr& item)
    {
        ItemProp* prop = nullptr;
        return Game().TryGetProp(item, prop) ? prop : nullptr;
    }
    static Engine::Rect ScreenRectOf(Engine::Component* component)
    {
        return component->GetNode()->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    }
    static bool SameRect(const Engine::Rect& a, const Engine::Rect& b)
    {
        // Each of the four values may differ by less than one unit: 10.0 and 10.9 match, 10 and 11
        // do not.
        return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
               std::abs(a.height - b.height) < 1;
    }

    // These three accessors dereference the cast at once, so the view must have been opened before
    // they are called. Boosters() is also used after the popup has closed, which relies on View
    // still finding it.
    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }
    HomeView& Home() { return *dynamic_cast<HomeView*>(Main().Panel(NavPanel::Home)); }
    BoosterPopup& Boosters() { return *dynamic_cast<BoosterPopup*>(View(BoosterPopup::CT_VIEW_ID)); }
    // The home screen's play button, up to the booster popup taking taps.
    void OpenBoosterPopup()
    {
        m_refs.UI->OpenView(MainView::CT_VIEW_ID, {});
        ASSERT_TRUE(RunUntil([&] { return IsReady(MainView::CT_VIEW_ID) && Main().IsInteractable(); }, 5.0));
        // A feature's notice may open over home first (the weekly challenge at this level).
        Run(1.0);
        // The notice is optional, so its absence is no failure. When it is there, it has to be
        // gone and the main view interactable again before the next tap, or that tap would not
        // reach home.
        if (IsOpen("p_generic"))
        {
            ASSERT_TRUE(RunUntil([&] { return IsReady("p_generic"); }, 3.0));
            Engine::Node* action = View("p_generic")->GetNode()->FindDeep("ActionButton");
            ASSERT_NE(action, nullptr);
            TapButton(action->GetComponent<Engine::UI::Button>());
            ASSERT_TRUE(RunUntil([&] { return !IsOpen("p_generic") && Main().IsInteractable(); }, 3.0));
        }
        // The week's introduction is home's one popup on a save past level 10: read it first.
        if (IsOpen(WeeklyChallengeIntroPopup::CT_VIEW_ID))
        {
            ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengeIntroPopup::CT_VIEW_ID); }, 3.0));
            TapButton(dynamic_cast<WeeklyChallengeIntroPopup*>(View(WeeklyChallengeIntroPopup::CT_VIEW_ID))
                          ->m_okButton);
            ASSERT_TRUE(
                RunUntil([&] { return !View(WeeklyChallengeIntroPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));
        }
        TapButton(Home().m_playButtonTap);
        // Returns once the popup is ready, without waiting for its half-second tutorial delay. One
        // test closes it inside that gap and another measures the gap.
        ASSERT_TRUE(RunUntil([&] { return IsReady(BoosterPopup::CT_VIEW_ID); }, 3.0));
    }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// The first level

TEST_F(GameViewTutorialsTest, TheFirstLevelsHandWalksTheItemsByTypeAndStaysOnItsMoveWhenAnotherIsTaken)
{
    ASSERT_TRUE(StartLevel(1));
    ASSERT_TRUE(Game().IsTutorialMode());
    GameplayTutorialOverlay* guide = Game().GameplayTutorial();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->HasBubble());

    // One type after the other, each type's items in the level's order.
    std::vector<ItemPtr> expected = Game().Gameplay()->PlaygroundItems();
    // The sort has to be stable: types 2, 1, 2, 1 become 1, 1, 2, 2 with each pair still in
    // playground order. A plain sort could swap equal types and break the comparison with the
    // guide's moves.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const ItemPtr& a, const ItemPtr& b) { return a->Type < b->Type; });
    ASSERT_EQ(Game().GameplayTutorialMoves(), expected);
    // The test takes the last item first and the first item second, then expects the second entry
    // to lead. That needs these three to be different items, and the type check below makes the
    // last one belong to another kind than the first.
    ASSERT_GE(expected.size(), 6u);
    ASSERT_NE(expected.front()->Type, expected.back()->Type) << "the first level needs two kinds to judge";
    // Reads the item's screen position at the time of the call, so it stays right if the item has
    // shifted meanwhile. An item without a position counts as not pointed at.
    auto handOn = [&](const ItemPtr& item)
    {
        Engine::Vector2 at;
        if (!Game().TryGetItemPositionInScreenspace(item, at))
            return false;
        const Engine::Vector2 hand = guide->HandTarget();
        return std::abs(hand.x - at.x) < 1.0f && std::abs(hand.y - at.y) < 1.0f;
    };
    const ItemPtr pointed = expected.front();
    ASSERT_NE(PropOf(pointed), nullptr);
    EXPECT_TRUE(handOn(pointed));

    // Another item taken: it leaves the moves, the hand stays where it was.
    const ItemPtr other = expected.back();
    ASSERT_NE(PropOf(other), nullptr);
    auto otherPoint = TapPoint(PropOf(other));
    ASSERT_TRUE(otherPoint.has_value());
    Tap(*otherPoint);
    Run(0.3);
    ASSERT_FALSE(Game().Gameplay()->StorageBarItems().empty());
    const auto& moves = Game().GameplayTutorialMoves();
    EXPECT_EQ(std::find(moves.begin(), moves.end(), other), moves.end());
    EXPECT_EQ(moves.front(), pointed);
    // A hand that had moved on would have arrived within the 0.3 s already run, so IsHandMoving
    // being false is not enough by itself. The target has to be checked as well to show that the
    // hand stayed.
    EXPECT_TRUE(handOn(pointed));
    EXPECT_FALSE(guide->IsHandMoving());

    // The pointed one taken: the hand goes on to the next move, in a fifth of a second.
    auto pointedPoint = TapPoint(PropOf(pointed));
    ASSERT_TRUE(pointedPoint.has_value());
    Engine::Input::Scripted().Tap(*pointedPoint, 1);
    // Stops on the first frame where the hand is seen moving, so the count below covers the move
    // and not the wait before it.
    ASSERT_TRUE(RunUntil([&] { return guide->IsHandMoving(); }, 1.0));
    int moving = 0;
    // The duration is frames times the frame length. With a frame of 1/60 s, 12 frames make 0.2 s,
    // and 10 to 14 are within the tolerance. The cap of 30 ends the loop if the hand never
    // settles.
    while (guide->IsHandMoving() && moving < 30)
    {
        Frame();
        ++moving;
    }
    EXPECT_NEAR(moving * CT_FRAME, 0.2, 0.05);
    EXPECT_TRUE(handOn(Game().GameplayTutorialMoves().front()));
    // The first entry was just taken and the last one left the list earlier, so the second entry
    // now leads.
    EXPECT_EQ(Game().GameplayTutorialMoves().front(), expected[1]);

    // Following the hand to the end solves the level; the guide is gone with the last move.
    const std::weak_ptr<Engine::Node> node = guide->GetNode()->WeakFromThis();
    // The front of the moves is read anew on each pass because every taken item shortens the list.
    // The guard ends the loop after 40 taps if the guide does not go away.
    for (int guard = 0; guard < 40 && Game().GameplayTutorial() != nullptr; ++guard)
    {
        const ItemPtr next = Game().GameplayTutorialMoves().front();
        ASSERT_NE(PropOf(next), nullptr);
        auto point = TapPoint(PropOf(next));
        ASSERT_TRUE(point.has_value());
        Tap(*point);
        Run(0.4);
    }
    EXPECT_EQ(Game().GameplayTutorial(), nullptr);
    EXPECT_TRUE(Game().GameplayTutorialMoves().empty());
    Run(0.5);
    EXPECT_TRUE(Gone(node));
    EXPECT_EQ(Game().Gameplay()->PlaygroundCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Joker tutorials

TEST_F(GameViewTutorialsTest, AJokerTutorialHoldsTheClockFromTheEndOfItsOpeningToTheEndOfItsClosing)
{
    struct Case
    {
        const char* Name;
        int Stock;
    } cases[] = {{"with stock the magnet is used", 1}, {"without stock a pack is offered", 0}};
    RaiseReachedLevel(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The first pass ends with this event marked, so without clearing it the second pass would
        // wait for a tutorial that is no longer due.
        Unmark(Timeline::Event::Tutorial_Joker_A);
        Wallet::Set(c.Stock, WalletCurrency::Jokers_A, true);
        ASSERT_TRUE(OpenLevelUntilTutorial(4));
        TutorialOverlay* tutorial = Game().PendingTutorial();
        // The overlay is destroyed after its closing, so from the joker's tap on it is followed
        // through this weak pointer and not through the raw one.
        const std::weak_ptr<Engine::Node> node = tutorial->GetNode()->WeakFromThis();
        EXPECT_TRUE(SameRect(tutorial->m_unmaskedArea->ScreenRect(), ScreenRectOf(Game().m_joker_A_Button)));
        EXPECT_TRUE(Game().IsTimerRunning());
        // Opening: the clock still runs.
        bool heldWhileOpening = false;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                // Sampled inside the wait and kept once true, so even a single paused frame during
                // the opening is caught. A check made only after the wait would miss it.
                heldWhileOpening = heldWhileOpening || (!tutorial->IsShown() && Game().IsTimerPaused());
                return tutorial->IsShown();
            },
            2.0));
        EXPECT_FALSE(heldWhileOpening);
        EXPECT_TRUE(Game().IsTimerPaused());
        auto& game = *Game().Gameplay();
        // The second under way when the hold began is still consumed.
        Run(1.1);
        // Read after 1.1 s, when the second under way has been counted off. The 2 s that follow
        // would take more off a running clock, so an unchanged value shows that it is held.
        const int held = game.RemainingTime();
        // The dark part takes no item; the clock stays held.
        Tap(CentreOf(Game().GetNode()));
        Run(2.0);
        EXPECT_EQ(game.RemainingTime(), held) << "the clock ran under the tutorial";
        EXPECT_EQ(game.StorageBarCount(), 0u);
        EXPECT_TRUE(tutorial->IsShown());
        // Being shown does not mark the event; it stays due until the tutorial has closed.
        EXPECT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Joker_A));

        // Its joker's tap closes it; the hold lasts to the end of the closing, then the event is marked.
        TapButton(Game().m_joker_A_Button->m_button);
        // The view lets go of the tutorial at the tap, while its node lives on through the closing
        // animation. A null pending tutorial therefore does not mean that the hold is over.
        EXPECT_EQ(Game().PendingTutorial(), nullptr);
        bool heldToTheEnd = true;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                // Tested before the clock, because the hold may already be released on the frame
                // where the node is gone. The other order would report that frame as an early
                // release.
                if (Gone(node))
                    return true;
                heldToTheEnd = heldToTheEnd && Game().IsTimerPaused();
                return false;
            },
            2.0));
        EXPECT_TRUE(heldToTheEnd) << "the clock ran again before the tutorial had closed";
        EXPECT_FALSE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Joker_A));
        if (c.Stock > 0)
        {
            EXPECT_FALSE(Game().IsTimerPaused());
            EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_A), 0);
            // More than two seconds, so at least one whole second is counted off wherever in a
            // second the clock resumed.
            Run(2.2);
            EXPECT_LT(game.RemainingTime(), held);
        }
        else
        {
            // The pack on offer holds the game on its own until it closes.
            ASSERT_TRUE(RunUntil([&] { return IsReady(PerkBuyPopup::CT_VIEW_ID); }, 3.0));
            EXPECT_TRUE(Game().IsTimerPaused());
            Run(2.0);
            EXPECT_EQ(game.RemainingTime(), held);
            TapButton(dynamic_cast<PerkBuyPopup*>(View(PerkBuyPopup::CT_VIEW_ID))->m_closeButton);
            // The popup takes time to close, so the release is waited for before the clock is
            // measured.
            ASSERT_TRUE(RunUntil([&] { return !Game().IsTimerPaused(); }, 3.0));
            Run(2.2);
            EXPECT_LT(game.RemainingTime(), held);
        }
        // The level is torn down and the main view opened, so that the next case starts its level
        // afresh.
        Game().Cleanup();
        m_refs.UI->OpenView("main", {});
        Run(1.0);
    }
}

TEST_F(GameViewTutorialsTest, WhenTheFirstDueJokerCannotBeUsedTheNextDueOneIsShownAndTheFirstStaysDue)
{
    // Nothing is due when the level starts; then joker B's tutorial is due with an empty bar.
    ASSERT_TRUE(StartLevel(10));
    EXPECT_EQ(Game().PendingTutorial(), nullptr);
    // Raised only after the level has started, so the start itself finds nothing due. The joker
    // buttons are then set up again for the new reached level, and marking joker A leaves B as the
    // first due.
    RaiseReachedLevel(9);
    Game().SetupJokerButtons();
    Timeline::MarkTriggeredEvent(Timeline::Event::Tutorial_Joker_A);
    ASSERT_EQ(Game().GetNextTriggeringEvent(), Timeline::Event::Tutorial_Joker_B);
    ASSERT_FALSE(Game().Gameplay()->CanUseJoker(Joker::B));

    // Asked for B by name, the call fails because B cannot be used with an empty bar. Without an
    // argument it goes on to the next due joker, which is C.
    EXPECT_FALSE(Game().TriggerTutorialsIfNeeded(Timeline::Event::Tutorial_Joker_B));
    ASSERT_TRUE(Game().TriggerTutorialsIfNeeded());
    ASSERT_NE(Game().PendingTutorial(), nullptr);
    EXPECT_TRUE(
        SameRect(Game().PendingTutorial()->Target()->ScreenRect(), ScreenRectOf(Game().m_joker_C_Button)));
    // One at a time.
    EXPECT_FALSE(Game().TriggerTutorialsIfNeeded());
    EXPECT_FALSE(Game().DisplayTutorial(Timeline::Event::Tutorial_Joker_D));
    EXPECT_FALSE(Game().DisplayTutorial(Timeline::Event::Discover_CrownAssist));

    ASSERT_TRUE(RunUntil([&] { return Game().PendingTutorial()->IsShown(); }, 2.0));
    // With one in stock the tap uses the joker; with none it would bring up the pack offer, as in
    // the clock test.
    Wallet::Set(1, WalletCurrency::Jokers_C, true);
    TapButton(Game().m_joker_C_Button->m_button);
    Run(1.0);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Joker_C));
    // Showing C neither marks nor skips B, so B is again the next event even though a later one is
    // done.
    EXPECT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Joker_B));
    EXPECT_EQ(Game().GetNextTriggeringEvent(), Timeline::Event::Tutorial_Joker_B);
}

TEST_F(GameViewTutorialsTest, TheBoxingGlovesTutorialFindsAnItemStoredForItAtTheStart)
{
    RaiseReachedLevel(7);
    // With A marked, B is the first due. B cannot be used with an empty bar, so its tutorial
    // depends on the item stored at the start.
    Timeline::MarkTriggeredEvent(Timeline::Event::Tutorial_Joker_A);
    ASSERT_TRUE(OpenLevelUntilTutorial(8));
    EXPECT_TRUE(
        SameRect(Game().PendingTutorial()->Target()->ScreenRect(), ScreenRectOf(Game().m_joker_B_Button)));
    const auto bar = Game().Gameplay()->StorageBarItems();
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(ItemManager::GetCategory(bar.front()->Type), ItemCategory::Standard);
}

TEST_F(GameViewTutorialsTest, ALevelLeftUnderAJokerTutorialLeavesTheNextOneUnheld)
{
    RaiseReachedLevel(3);
    ASSERT_TRUE(OpenLevelUntilTutorial(4));
    // Waits for the hold as well as the overlay, so that the replay really starts while the clock
    // is held.
    ASSERT_TRUE(RunUntil([&] { return Game().PendingTutorial()->IsShown() && Game().IsTimerPaused(); }, 2.0));
    const std::weak_ptr<Engine::Node> node = Game().PendingTutorial()->GetNode()->WeakFromThis();
    // A replay starts over under it.
    Game().StartGame(GameParams(Gameplay::Main, {}, 4, true, {}));
    // The game model may be absent while the level is being set up, so it is checked before the
    // timer is asked.
    ASSERT_TRUE(RunUntil([&] { return Game().Gameplay() != nullptr && Game().IsTimerRunning(); }, 20.0));
    EXPECT_TRUE(Gone(node));
    EXPECT_EQ(Game().PendingTutorial(), nullptr) << "it was shown once already";
    const int before = Game().Gameplay()->RemainingTime();
    Run(2.2);
    EXPECT_FALSE(Game().IsTimerPaused());
    EXPECT_LT(Game().Gameplay()->RemainingTime(), before);
}

// ---------------------------------------------------------------------------------------------
// Booster tutorials

TEST_F(GameViewTutorialsTest, TheBoosterPopupShowsTheFirstDueBoosterTutorialHalfASecondAfterItOpened)
{
    RaiseReachedLevel(14);
    ASSERT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_A));
    ASSERT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_B));
    Wallet::Set(2, WalletCurrency::Boosters_A, true);
    OpenBoosterPopup();
    BoosterPopup& popup = Boosters();
    // From the end of its opening animation, half a second.
    auto* animations = popup.GetNode()->GetComponent<Norva::UI::ViewAnimationPlayer>();
    ASSERT_NE(animations, nullptr);
    // The delay counts from the end of the opening animation, so the frame count may only start
    // here; counting from readiness could include part of the animation.
    ASSERT_TRUE(RunUntil([&] { return !animations->IsPlaying(); }, 2.0));
    EXPECT_TRUE(popup.AreEventsScheduled());
    int frames = 0;
    while (popup.PendingTutorial() == nullptr && frames < 60)
    {
        Frame();
        ++frames;
    }
    ASSERT_NE(popup.PendingTutorial(), nullptr);
    // With a frame of 1/60 s, 30 frames make 0.5 s, and 26 to 34 are within the tolerance. If no
    // tutorial comes, the cap of 60 ends the loop and the assertion above fails.
    EXPECT_NEAR(frames * CT_FRAME, 0.5, 0.07);
    EXPECT_FALSE(popup.AreEventsScheduled());
    TutorialOverlay* tutorial = popup.PendingTutorial();
    EXPECT_TRUE(SameRect(tutorial->Target()->ScreenRect(), popup.m_boostersFragment->BoosterA_Target()
                                                               ->GetComponent<Engine::UI::RectTransform>()
                                                               ->ScreenRect()));
    ASSERT_TRUE(RunUntil([&] { return tutorial->IsShown(); }, 2.0));
    // The play button is out of reach until the booster is tapped.
    TapButton(popup.m_playButton);
    // Gives the game time to open if the tap had got through; the popup must still be there and no
    // game view open.
    Run(0.5);
    EXPECT_TRUE(IsOpen(BoosterPopup::CT_VIEW_ID));
    EXPECT_FALSE(IsOpen(GameView::CT_VIEW_ID));

    TapButton(popup.m_boostersFragment->m_booster_A_Button->m_button);
    Run(1.0);
    EXPECT_EQ(popup.PendingTutorial(), nullptr);
    EXPECT_FALSE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_A));
    // The tap does two things: it closes the tutorial and still reaches the button under it, which
    // selects the booster.
    EXPECT_TRUE(popup.m_boostersFragment->IsSelected(Booster::A));
    // Booster B's waits for the next opening.
    Run(2.0);
    EXPECT_EQ(popup.PendingTutorial(), nullptr);
    EXPECT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_B));

    TapButton(popup.m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(BoosterPopup::CT_VIEW_ID); }, 3.0));
    Run(0.5);
    TapButton(Home().m_playButtonTap);
    // The limit covers the popup's opening animation and the half second after it.
    ASSERT_TRUE(RunUntil([&] { return Boosters().PendingTutorial() != nullptr; }, 5.0));
    EXPECT_TRUE(SameRect(Boosters().PendingTutorial()->Target()->ScreenRect(),
                         popup.m_boostersFragment->BoosterB_Target()
                             ->GetComponent<Engine::UI::RectTransform>()
                             ->ScreenRect()));
}

TEST_F(GameViewTutorialsTest, ClosingTheBoosterPopupBeforeItsHalfSecondShowsNoTutorial)
{
    RaiseReachedLevel(10);
    OpenBoosterPopup();
    // Tapped as soon as the popup is ready, before the delay can have run out. The 2 s afterwards
    // outlast it, so a tutorial still scheduled would have shown up by then.
    TapButton(Boosters().m_closeButton);
    Run(2.0);
    EXPECT_FALSE(IsOpen(BoosterPopup::CT_VIEW_ID));
    EXPECT_EQ(Boosters().PendingTutorial(), nullptr);
    // Shows that the tutorial was due all along, so its absence comes from the early closing, and
    // that closing early does not use it up.
    EXPECT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_A));
}
