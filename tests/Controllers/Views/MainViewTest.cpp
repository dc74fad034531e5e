// The main view, its home panel and the out-of-lives popup, on the program's own scene, through
// scripted taps.
#include "Controllers/Views/MainView.hpp"

#include "Appendix/Timeline.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/DailyGiftPopup.hpp"
#include "Controllers/Views/FreeLifeListView.hpp"
#include "Controllers/Views/FreeLifeListViewCell.hpp"
#include "Controllers/Views/FreeLifesView.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/OutOfLifePopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Models/Game/GameResult.hpp"
#include "UI/DailyGiftButton.hpp"
#include "UI/MissionBadge.hpp"
#include "UI/NavigationBar.hpp"
#include "UI/NavigationBarButton.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/WeeklyChallengeBadge.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace SW::Controllers::Views;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using Norva::Features::Metagameplay::WeeklyChallengeLedger;
using SW::Models::Game::GameplayStopReason;
using SW::Models::Game::GameResult;

// Main() and Home() look the view up on every call and dereference the cast at once, so they may
// be used only while the id resolves to a MainView whose home panel is a HomeView. Nothing is
// cached between calls.
class MainViewTest : public TumbleTest::GameViewFixture
{
protected:
    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }
    HomeView& Home() { return *dynamic_cast<HomeView*>(Main().Panel(NavPanel::Home)); }

    // An empty std::any asks for no panel, which leaves the view on Home. The wait covers the
    // navigation bar as well as the view, so a test can read the slide cursor right after the call
    // without catching it in motion.
    void OpenMain(std::any parameters = {})
    {
        m_refs.UI->OpenView(MainView::CT_VIEW_ID, std::move(parameters));
        ASSERT_TRUE(
            RunUntil([&] { return IsReady(MainView::CT_VIEW_ID) && !Main().Navbar()->IsSliding(); }, 5.0));
    }

    // The check on the level is an EXPECT because gtest's ASSERT macros return void and cannot
    // stand in a function with a return value. The result is a success at the player's next level,
    // with `stars` and `specials` as the outcome's two variable parts.
    static GameResult Won(int stars, std::map<SW::Models::Game::ItemType, std::int32_t> specials = {})
    {
        SW::Models::Game::GameParams params = SW::Appendix::Player::GetNextGameParams();
        std::optional<SW::Models::Game::Level> level;
        EXPECT_TRUE(SW::Models::Game::Level::TryCreateFallback(params, level));
        SW::Models::Game::GameOutcome outcome;
        outcome.Stars = stars;
        outcome.SpecialItems = std::move(specials);
        return GameResult{params, *level, {}, GameplayStopReason::LevelSuccess, outcome, {}};
    }
};

TEST_F(MainViewTest, OpensOnTheAskedPanelOrHome)
{
    RaiseReachedLevel(5);
    OpenMain(NavPanel::Lifes);
    EXPECT_EQ(Main().OpenedPanel(), NavPanel::Lifes);
    EXPECT_TRUE(Main().Panel(NavPanel::Lifes)->GetNode()->ActiveSelf());
    EXPECT_FALSE(Main().Panel(NavPanel::Home)->GetNode()->ActiveSelf());
    // The cursor rests at the middle of the button's share of the bar. Lifes has index 0 of 4, so
    // that is (0 + 0.5) / 4 = 0.125.
    EXPECT_NEAR(Main().Navbar()->SlideCursor(), 0.125f, 1e-4f);
}

TEST_F(MainViewTest, TheNavigationBarSlidesToTheTappedPanelAndTheShownOneOnlyClicks)
{
    RaiseReachedLevel(5);
    OpenMain();
    SW::UI::NavigationBar* bar = Main().Navbar();
    ASSERT_EQ(bar->m_buttons.size(), 4u);
    // With no panel asked for, the bar rests on Home, index 1: (1 + 0.5) / 4 = 0.375. The slide
    // tested further down starts from this value.
    EXPECT_NEAR(bar->SlideCursor(), 0.375f, 1e-4f);

    // The shown panel's button: nothing is opened again.
    int opened = 0;
    // Subscribed after the main view has opened, so Home's first opening is not counted and a
    // second one would show as 1.
    auto token = Home().OnViewOpened.Subscribe([&] { ++opened; });
    TapButton(bar->m_buttons[1]->m_button);
    Run(0.5);
    EXPECT_EQ(Main().OpenedPanel(), NavPanel::Home);
    EXPECT_EQ(opened, 0);

    // Index 2 of 4: the cursor reaches (2 + 0.5) / 4 in 0.2 s.
    Main().OnNavbarItemClicked(2);
    // The opened panel changes within the call itself, while the cursor has yet to slide there.
    EXPECT_EQ(Main().OpenedPanel(), NavPanel::Leaderboards);
    Run(0.1);
    // Halfway through the slide the cursor must only lie strictly between its two rest positions,
    // so the check holds whatever the easing curve is.
    EXPECT_GT(bar->SlideCursor(), 0.375f);
    EXPECT_LT(bar->SlideCursor(), 0.625f);
    Run(0.1);
    EXPECT_NEAR(bar->SlideCursor(), 0.625f, 1e-4f);
    // The panel that was left is deactivated by the time the slide has ended.
    EXPECT_FALSE(Main().Panel(NavPanel::Home)->GetNode()->ActiveSelf());
}

TEST_F(MainViewTest, ButtonsSpikeWithTheCursor)
{
    // The spike peaks at 0.5 and falls off faster than a straight line: at 0.25, halfway to the
    // edge, it is 0.25 and not 0.5. A cursor of -1 expects the full spike, so negative input must
    // not be clamped to 0, which would give 0.
    struct Case
    {
        float Cursor, Spike;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 1.0f}, {0.75f, 0.25f}, {1.0f, 0.0f}, {-1.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(SW::UI::NavigationBarButton::Spike(c.Cursor), c.Spike, 1e-5f) << c.Cursor;
}

TEST_F(MainViewTest, AResultWithoutStarsOrItemsOnlyReachesTheLevelChestThenReleasesTheBlocker)
{
    RaiseReachedLevel(2); // only the level chest is open this early
    m_refs.UI->OpenView(MainView::CT_VIEW_ID, Won(0));
    ASSERT_TRUE(RunUntil([&] { return Home().IsApplyingResults(); }, 5.0));
    EXPECT_FALSE(Main().IsInteractable()) << "the blocker is on while the results play";
    // The wait above ends on the frame that first reports the results as playing, so the
    // difference taken below measures the length of the timeline without the view's own opening.
    // The 0.05 tolerance leaves room for whole frames.
    const double started = Engine::Time::UnscaledTime();
    ASSERT_TRUE(RunUntil([&] { return !Home().IsApplyingResults(); }, 1.0));
    // The level chest's step at 0.6 s, then the tenth of a second of empty time.
    EXPECT_NEAR(Engine::Time::UnscaledTime() - started, 0.7, 0.05);
    EXPECT_TRUE(Main().IsInteractable());
    EXPECT_FALSE(IsOpen("p_generic")) << "no feature, no popup";
}

TEST_F(MainViewTest, ResultsCreditTheStarChestAsTheStarsLandAndTheComboDoublesWeeklyItems)
{
    RaiseReachedLevel(40);
    WeeklyChallengeLedger::Sync();
    // The introduction is marked as read before the view opens, because an unread one comes up by
    // itself over the home screen at this level.
    WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
    ASSERT_TRUE(SW::Appendix::Timeline::CanUseFeature(SW::Appendix::Timeline::Feature::WeeklyChallenge));
    WeeklyChallengeLedger::EnableSpecialItemCombo(std::chrono::minutes(30));
    const auto weekly = WeeklyChallengeLedger::GetCurrentChallengeItemType();
    ASSERT_TRUE(weekly.has_value());
    // Both figures are taken before the view opens. The weekly progress moves as soon as the
    // timeline is built, so a later reading would already contain the credit.
    const int before = WeeklyChallengeLedger::GetCurrentState().Progress;
    const int starsBefore = Norva::Features::Metagameplay::StarChestLedger::CurrentUnits();

    m_refs.UI->OpenView(MainView::CT_VIEW_ID, Won(2, {{*weekly, 1}}));
    ASSERT_TRUE(RunUntil([&] { return Home().IsApplyingResults(); }, 5.0));
    // The weekly credit is booked when the timeline is built, the star chest's when its stars land.
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Progress, before + 2);
    EXPECT_EQ(Norva::Features::Metagameplay::StarChestLedger::CurrentUnits(), starsBefore);
    ASSERT_TRUE(RunUntil([&] { return !Home().IsApplyingResults(); }, 5.0));
    EXPECT_EQ(Norva::Features::Metagameplay::StarChestLedger::CurrentUnits(), starsBefore + 2);
    EXPECT_TRUE(Main().IsInteractable());
}

TEST_F(MainViewTest, PlayWithoutLivesOpensTheOutOfLivesPopupWhoseRefillNeedsTheCoins)
{
    RaiseReachedLevel(5);
    OpenMain();
    Wallet::Set(0, Currency::Lives, false);
    // Regeneration is updated right after the balance is emptied, before any button is tapped. The
    // test relies on the balance still being 0 when the popup's play button is pressed.
    LivesManager::UpdateRegeneration();
    Wallet::Set(40, Currency::Coins, false);
    // Home's play button leads to the booster popup first. It is that popup's own play button that
    // meets the empty balance and brings up the out-of-lives popup instead of the game view.
    TapButton(Home().m_playButtonTap);
    ASSERT_TRUE(RunUntil([&] { return IsReady(BoosterPopup::CT_VIEW_ID); }, 3.0));
    TapButton(dynamic_cast<BoosterPopup*>(View(BoosterPopup::CT_VIEW_ID))->m_playButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(OutOfLifePopup::CT_VIEW_ID); }, 3.0));
    EXPECT_FALSE(IsOpen(GameView::CT_VIEW_ID));
    auto* popup = dynamic_cast<OutOfLifePopup*>(View(OutOfLifePopup::CT_VIEW_ID));
    EXPECT_FALSE(popup->m_fromGame);

    // 40 coins do not pay for 100: the popup stays and nothing is spent.
    TapButton(popup->m_refillButton);
    // Long enough for a popup that had accepted the tap to start closing, so finding it open
    // afterwards means the refill was refused.
    Run(0.6);
    EXPECT_TRUE(IsOpen(OutOfLifePopup::CT_VIEW_ID));
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 40);
    EXPECT_EQ(LivesManager::GetLivesBalance(), 0);

    // The same popup is tapped again after the balance changes, so the price is checked at each
    // tap and not just when the popup opens. The refill costs 100: 150 - 100 = 50.
    Wallet::Set(150, Currency::Coins, false);
    TapButton(popup->m_refillButton);
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(OutOfLifePopup::CT_VIEW_ID); }, 3.0));
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 50);
    EXPECT_TRUE(LivesManager::IsFullLivesBalance());
}

TEST_F(MainViewTest, AFreeLifeRowTurnsIntoALifeAndTheHeaderLeadsToTheTeams)
{
    RaiseReachedLevel(5);
    Wallet::Set(2, Currency::FreeLives, false);
    // Three lives leave room for one more, which the accepted row needs in order to raise the
    // balance to 4.
    Wallet::Set(3, Currency::Lives, false);
    OpenMain(NavPanel::Lifes);
    auto* lifes = dynamic_cast<FreeLifesView*>(Main().Panel(NavPanel::Lifes));
    ASSERT_EQ(lifes->m_listView->Cells().size(), 3u) << "the team invitation and two free lives";
    Run(0.3);
    // Cell 0 is the team invitation, so the first free life is at index 1.
    auto* cell = dynamic_cast<FreeLifeListViewCell*>(lifes->m_listView->Cells()[1]);
    ASSERT_NE(cell, nullptr);
    TapButton(cell->m_button);
    Run(0.2);
    EXPECT_EQ(LivesManager::GetLivesBalance(), 4);
    EXPECT_EQ(LivesManager::GetFreeLivesBalance(), 1);
    // Accepting moves one unit between the balances, 3 + 1 = 4 lives and 2 - 1 = 1 free life, and
    // its row leaves the list: the invitation and one free life remain.
    ASSERT_EQ(lifes->m_listView->Cells().size(), 2u);

    // The cells are read again because the list has changed since the first lookup.
    auto* header = dynamic_cast<FreeLifeListViewCell*>(lifes->m_listView->Cells()[0]);
    TapButton(header->m_button);
    Run(0.2);
    EXPECT_EQ(Main().OpenedPanel(), NavPanel::Teams);
}

TEST_F(MainViewTest, TheDailyGiftBadgeOpensTheWeekWhoseDueDayIsClaimedThroughTheLedger)
{
    RaiseReachedLevel(40);
    OpenMain();
    // The daily gift is due on a first visit once it is unlocked.
    ASSERT_TRUE(Home().m_dailyGiftBadge->GetNode()->ActiveInHierarchy());
    ASSERT_TRUE(Home().m_dailyGiftBadge->IsClaim());
    // Taken before anything is claimed, so the final check covers both the claim in the popup and
    // the delivery by the overlay. A gift booked at each of the two would show as 40 more coins.
    const int coins = Wallet::GetBalance(Currency::Coins);
    // The weekly challenge's introduction comes first on this save; a player reads it and goes on.
    ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengeIntroPopup::CT_VIEW_ID); }, 3.0));
    TapButton(
        dynamic_cast<WeeklyChallengeIntroPopup*>(View(WeeklyChallengeIntroPopup::CT_VIEW_ID))->m_okButton);
    ASSERT_TRUE(RunUntil([&] { return !View(WeeklyChallengeIntroPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));
    TapButton(Home().m_dailyGiftBadge->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(DailyGiftPopup::CT_VIEW_ID); }, 3.0));
    auto* gift = dynamic_cast<DailyGiftPopup*>(View(DailyGiftPopup::CT_VIEW_ID));
    ASSERT_NE(gift->ClaimableButton(), nullptr);
    TapButton(gift->ClaimableButton()->m_button);
    EXPECT_FALSE(Home().m_dailyGiftBadge->IsClaim()) << "claimed at the tap, through the ledger";
    // The overlay is found by type in the scene, as it is not opened under a view id. The pointer
    // is filled inside the polling lambda and is null until the overlay exists.
    SW::UI::Rewards::RewardOverlay* overlay = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            overlay = Engine::SceneManager::FindObjectOfType<SW::UI::Rewards::RewardOverlay>();
            return overlay != nullptr && overlay->IsClickable();
        },
        3.0));
    // The first tap opens the gift and the second delivers it. Between them the overlay has to
    // become clickable again.
    TapButton(overlay->m_tapArea);
    ASSERT_TRUE(RunUntil([&] { return overlay->IsClickable(); }, 3.0));
    TapButton(overlay->m_tapArea);
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins + 20) << "day 1's 20 coins, once";
}

} // namespace
