/*
 * Plays the real game scene headless and checks its rules from the outside: scripted taps go in,
 * frames are stepped, and the outcome is read back from the view, its gameplay controller, the
 * popups, the wallet and the lives. A test that needs a certain rank, stock or tutorial state sets
 * it before the level starts, because starting builds the board and stakes a life. Where order
 * matters, the view's presentation events are recorded with their names or times and compared
 * afterwards. The second half works on geometry: it projects resting props to the screen and asks
 * whether a player could see and tap them.
 */
#include "Appendix/Timeline.hpp"
#include "Controllers/Game/NextLevelPreloader.hpp"
#include "Controllers/Views/GameAutoplay.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/LeaveGameAsk.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "Models/Game/Level.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/BoosterButton.hpp"
#include "UI/BoosterFragment.hpp"
#include "UI/BouncableCounter.hpp"
#include "UI/Bubble.hpp"
#include "UI/ComboBar.hpp"
#include "UI/GameTexts.hpp"
#include "UI/GameplayTutorialOverlay.hpp"
#include "UI/ItemCounterPanel.hpp"
#include "UI/JokerButton.hpp"
#include "UI/StorageBar.hpp"
#include "UI/Textable.hpp"
#include "UI/TimeLabel.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace SW::Models::Game;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using SW::Controllers::Views::GameLosePopup;
using SW::Controllers::Views::GameView;
using SW::Controllers::Views::GameWinPopup;
using SW::Controllers::Views::PausePopup;
using SW::Controllers::Views::PerkBuyPopup;
using TumbleTest::GameViewFixture;

namespace
{
// Looks for this very item, so another item of the same type does not count. The list is taken
// into one local first, so that both iterators belong to the same container even if the accessor
// builds a new list on each call.
bool InField(const SW::Controllers::Game::MainGameplayController& game, const ItemPtr& item)
{
    const auto field = game.PlaygroundItems();
    return std::find(field.begin(), field.end(), item) != field.end();
}

// An item can be in neither place: after a merge it has left the field and the bar alike. A false
// answer here therefore does not mean that the item is still in the field.
bool InBar(const SW::Controllers::Game::MainGameplayController& game, const ItemPtr& item)
{
    const auto bar = game.StorageBarItems();
    return std::find(bar.begin(), bar.end(), item) != bar.end();
}

// Lets a test fix stock and coins before it starts a level, so that prices and counts can be
// checked as exact numbers and do not depend on what a fresh save holds.
class GameViewTest : public GameViewFixture
{
protected:
    // Balance of a currency set to exactly `amount`.
    static void SetBalance(Norva::Features::Economy::Currency currency, int amount)
    {
        Wallet::Set(amount, currency, true);
    }
};
} // namespace

TEST_F(GameViewTest, ATapCollectsTheItemUnderTheFinger)
{
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
    // The item is kept apart from its prop, so the checks after the tap ask the controller's lists
    // and need nothing more from the prop.
    const ItemPtr item = prop->Item();
    // What the finger is over when it lifts is what gets collected, whatever was listed first.
    ASSERT_EQ(m_refs.Field->Detector()->Pick(point), prop);

    // Tap steps 0.2 s itself, which is six frames of 1/30 s, so the press and release have been
    // played by the time the lists are read.
    Tap(point);
    EXPECT_FALSE(InField(game, item));
    EXPECT_TRUE(InBar(game, item));
    EXPECT_EQ(game.StorageBarCount(), 1u);
}

// The finger goes down on a joker button and lifts over an item that is known to be tappable.
// Where the press began must decide, or a finger sliding off a button would collect whatever it
// happens to lift over.
TEST_F(GameViewTest, APressThatStartsOnAButtonNeverCollects)
{
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
    const Engine::Vector2 onButton = CentreOf(Game().m_joker_A_Button->GetNode());

    // The gesture is scripted as a whole and then played out by the 15 frames of Run(0.5). The
    // later plain tap on the same point is the control: it shows that the point still picks an
    // item, so the empty bar was due to where the press began.
    Engine::Input::Scripted().Press(onButton).Wait(2).Move(point).Wait(2).Release(point);
    Run(0.5);
    EXPECT_TRUE(InField(game, prop->Item()));
    EXPECT_EQ(game.StorageBarCount(), 0u);

    // The same finger, pressed on the item this time, does collect it.
    Tap(point);
    EXPECT_EQ(game.StorageBarCount(), 1u);
}

// The controller settles a tap at once, while the view presents its events one by one. This checks
// the view's side: the collect is finished, with the third item in its slot, before the merge
// starts to play.
TEST_F(GameViewTest, TheMergeOfATapIsPresentedAfterItsSlideIntoTheSlot)
{
    ASSERT_TRUE(StartLevel(30));
    auto& game = *Game().Gameplay();
    // Three items of one type, all in reach, tapped one after the other.
    const auto reachable = TypeWithTappable(3);
    ASSERT_TRUE(reachable.has_value()) << "no type has three items in reach";
    const ItemType type = *reachable;
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([&](const ItemPtr& i) { return i->Type == type; }, prop, point));
    Tap(point);
    Run(0.3);
    // The prop is looked up again before each tap, since taking an item out can shift the pile and
    // the earlier point may no longer hit one of this type.
    ASSERT_TRUE(FindTappable([&](const ItemPtr& i) { return i->Type == type; }, prop, point));
    Tap(point);
    Run(0.3);
    ASSERT_TRUE(FindTappable([&](const ItemPtr& i) { return i->Type == type; }, prop, point));
    ItemProp* third = prop;
    const ItemPtr thirdItem = third->Item();
    // Slots count from zero: the two items already stored take 0 and 1, so the third of the type
    // slides into 2.
    const int slot = 2;
    const Engine::Vector3 slotPosition = Game().SlotWorldPosition(slot);

    std::vector<std::string> presented;
    // Negative means not measured. It stays so if no merge begins or the prop is already destroyed
    // when one does, and the later check for at least 0 then fails instead of taking a missing
    // value for a perfect fit.
    float distanceAtMerge = -1.0f;
    // Each event is reported twice, at its beginning and at its end; the suffix tells the two
    // apart in one list. Subscribing this late keeps the first two taps' collects from being
    // mistaken for the third's. The distance is taken inside the callback, because the merge goes
    // on to remove the prop.
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        {
            presented.push_back(std::string(name) + (finished ? " done" : ""));
            if (name == "GameplayMergeEvent" && !finished && !third->IsDestroyed())
                distanceAtMerge = (third->GetNode()->Position() - slotPosition).Magnitude();
        });
    Tap(point);
    Run(1.0);

    const auto collect = std::find(presented.begin(), presented.end(), "GameplayStandardItemCollectEvent");
    const auto collectDone =
        std::find(presented.begin(), presented.end(), "GameplayStandardItemCollectEvent done");
    const auto merge = std::find(presented.begin(), presented.end(), "GameplayMergeEvent");
    ASSERT_NE(collect, presented.end());
    ASSERT_NE(merge, presented.end());
    EXPECT_LT(collect, collectDone);
    // These are positions in the same vector, so a smaller iterator means presented earlier. A
    // collect that never finished gives end(), which lies after any merge found, and so fails here
    // as well.
    EXPECT_LT(collectDone, merge) << "the merge began before the collect had been presented";
    EXPECT_GE(distanceAtMerge, 0.0f);
    EXPECT_LT(distanceAtMerge, 0.05f) << "the third item was not in its slot when the merge began";
    EXPECT_EQ(game.StorageBarCount(), 0u);
    EXPECT_FALSE(InBar(game, thirdItem));
    // With the bar empty, the props left must match the field's items one for one; a higher prop
    // count would mean that a merged item had left its prop behind.
    EXPECT_EQ(Game().PropCount(), game.PlaygroundCount());
}

// Follows the offer from opening to refusal: an empty stock opens the pack popup and holds the
// clock, and closing it lets the level go on without giving or taking a joker.
TEST_F(GameViewTest, AJokerWithoutStockHoldsTheClockAndOffersAPack)
{
    RaiseReachedLevel(3);
    SkipTutorials();
    SetBalance(WalletCurrency::Jokers_A, 0);
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();

    TapButton(Game().m_joker_A_Button->m_button);
    Run(1.0);
    EXPECT_TRUE(IsOpen(PerkBuyPopup::CT_VIEW_ID));
    EXPECT_TRUE(Game().IsTimerPaused());
    // By now 1.2 s have passed since the tap: 0.2 s inside it and 1.0 s after. The second that was
    // under way when the clock was held has run out, so the value read here should stay put for
    // the next 3 s.
    const int held = game.RemainingTime();
    Run(3.0);
    EXPECT_EQ(game.RemainingTime(), held) << "the clock ran while the pack was offered";

    auto* perk = dynamic_cast<PerkBuyPopup*>(View(PerkBuyPopup::CT_VIEW_ID));
    ASSERT_NE(perk, nullptr);
    // Open is not enough for a tap: IsReady also waits for the popup's canvas group to become
    // interactable, so the close button is not tapped while the popup is still coming in.
    ASSERT_TRUE(RunUntil([&] { return IsReady(PerkBuyPopup::CT_VIEW_ID); }, 3.0));
    TapButton(perk->m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !Game().IsTimerPaused(); }, 3.0));
    // The countdown moves in whole seconds, so a little more than two are run; at least one tick
    // must fall in that time, wherever in a second the clock resumed.
    Run(2.2);
    EXPECT_LT(game.RemainingTime(), held);
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_A), 0);
}

TEST_F(GameViewTest, AJokerWithStockSpendsExactlyOneUnit)
{
    RaiseReachedLevel(3);
    SkipTutorials();
    SetBalance(WalletCurrency::Jokers_A, 2);
    ASSERT_TRUE(StartLevel(4));
    int jokerEvents = 0;
    // The conditional covers the whole comparison, so 1 is added when a joker event begins and 0
    // for its end or for any other event. One use must therefore count as exactly 1.
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        { jokerEvents += name == "GameplayJokerEvent" && !finished ? 1 : 0; });
    const std::size_t before = Game().Gameplay()->PlaygroundCount();

    // One tap is followed through all it touches: the wallet goes from 2 to 1, one event is
    // presented, three items leave the field, the button shows 1, and no pack is offered.
    TapButton(Game().m_joker_A_Button->m_button);
    Run(2.0);
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_A), 1);
    EXPECT_EQ(jokerEvents, 1);
    EXPECT_FALSE(IsOpen(PerkBuyPopup::CT_VIEW_ID));
    EXPECT_EQ(Game().Gameplay()->PlaygroundCount(), before - 3) << "the magnet takes one whole triple";
    EXPECT_EQ(Game().m_joker_A_Button->ShownStock(), 1);
}

// The bounds leave room for the tap falling anywhere within a running second. That second still
// counts, ten frozen ones follow, and the next real tick comes between 11 and 12 s after the tap.
TEST_F(GameViewTest, JokerDHoldsTheClockForTenSeconds)
{
    RaiseReachedLevel(9);
    SkipTutorials();
    SetBalance(WalletCurrency::Jokers_D, 1);
    ASSERT_TRUE(StartLevel(10));
    auto& game = *Game().Gameplay();
    const int before = game.RemainingTime();

    TapButton(Game().m_joker_D_Button->m_button);
    EXPECT_TRUE(Game().m_freezeOverlay->ActiveSelf()) << "the frost shows at once";
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_D), 0);
    // The second under way is consumed, then ten frozen ones.
    Run(10.5);
    EXPECT_GE(game.RemainingTime(), before - 1);
    // The first check was made about 10.7 s after the tap, when at most one second may be gone.
    // These two more seconds reach 12.7 s, past the latest moment for the second tick, so at least
    // two must be gone by then.
    Run(2.0);
    EXPECT_LE(game.RemainingTime(), before - 2);
    EXPECT_FALSE(Game().m_freezeOverlay->ActiveSelf());
    EXPECT_EQ(Game().TimerFreezingTime(), 0);
}

TEST_F(GameViewTest, ATimeUpOpensTheLosePopupAndACatchUpBuysSixtySeconds)
{
    SetBalance(WalletCurrency::Coins, 500);
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    // The limit follows the level's own remaining time, so the test holds for a level of any
    // length; the extra 5 s are for the popup to open and become ready.
    ASSERT_TRUE(RunUntil([&] { return IsReady(GameLosePopup::CT_VIEW_ID); }, game.RemainingTime() + 5.0));
    EXPECT_EQ(game.RemainingTime(), 0);
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->CurrentState(), GameLosePopup::State::CatchUp);
    EXPECT_EQ(lose->Price(), 100);

    // Paying takes 500 coins down to 400 and restarts the countdown. The time is checked against
    // 59 and not 60, as the first second may already have ticked off before it is read.
    TapButton(lose->m_actionButton);
    ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning(); }, 3.0));
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Coins), 400);
    EXPECT_GE(game.RemainingTime(), 59);
    EXPECT_TRUE(game.Playing());
    ASSERT_EQ(game.Catchups().size(), 1u);
    EXPECT_EQ(game.Catchups()[0], Catchup::TimeUp);
}

// 99 coins are one short of the first catch-up's price of 100, the closest case that must still be
// refused. The popup has to stay in its catch-up state with the coins untouched.
TEST_F(GameViewTest, WithoutEnoughCoinsACatchUpChangesNothing)
{
    SetBalance(WalletCurrency::Coins, 99);
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    ASSERT_TRUE(RunUntil([&] { return IsReady(GameLosePopup::CT_VIEW_ID); }, game.RemainingTime() + 5.0));
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    TapButton(lose->m_actionButton);
    Run(1.0);
    EXPECT_TRUE(IsOpen(GameLosePopup::CT_VIEW_ID));
    EXPECT_EQ(lose->CurrentState(), GameLosePopup::State::CatchUp);
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Coins), 99);
    // Closing three times leaves the level; its life stays spent.
    const int lives = LivesManager::GetLivesBalance();
    // The first two closes step down to the replay offer and the third leaves the level. The
    // balance was read after the loss, when the staked life had already been taken, so an equal
    // balance at the end means that it was not handed back.
    for (int i = 0; i < 3; ++i)
    {
        TapButton(lose->m_closeButton);
        Run(0.3);
    }
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(GameView::CT_VIEW_ID); }, 5.0));
    EXPECT_EQ(LivesManager::GetLivesBalance(), lives);
    EXPECT_FALSE(LivesManager::HasPendingPledge());
}

// The price rises with each catch-up inside one level, so all three are bought in a single run.
// Starting the level anew between them would not show the rise.
TEST_F(GameViewTest, AFullBarsCatchUpsCost100Then150Then200)
{
    SetBalance(WalletCurrency::Coins, 1000);
    // A level of fifteen item types: ten stored items need never make a triple.
    ASSERT_TRUE(StartLevel(30));
    auto& game = *Game().Gameplay();
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    // Kept by hand next to the wallet: 1000, then 900, 750 and 550 after the three prices.
    // Comparing on each round shows which purchase took a wrong amount.
    int coins = 1000;
    for (int price : {100, 150, 200})
    {
        ASSERT_TRUE(FillBarWithoutTriples()) << "the bar did not fill";
        EXPECT_EQ(lose->Price(), price);
        TapButton(lose->m_actionButton);
        coins -= price;
        // Both conditions are needed before the next round: the clock runs again, and the bar has
        // been emptied. The second of play after the checks gives the returned items time to fall
        // before new ones are looked for.
        ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning() && game.StorageBarCount() == 0; }, 5.0));
        EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Coins), coins);
        Run(1.0);
    }
}

// Follows the stake of a life through a win. With 5 lives, say, the balance is 4 while the level
// runs and 5 again after it, so the balances from before the start have to be read first.
TEST_F(GameViewTest, AWonLevelRaisesTheLevelBooksTheStarsAndSettlesTheLife)
{
    const int level = SW::Appendix::Player::GetReachedLevel();
    const int stars = SW::Appendix::Player::GetEarnedStars();
    const int lives = LivesManager::GetLivesBalance();
    // The bot is added before the level starts and plays the whole of it; with m_levels at 1 it
    // should leave one report. Its stars are then compared with what the player's total gained.
    auto* bot = m_refs.Canvas->GetNode()->AddComponent<SW::Controllers::Views::GameAutoplay>();
    bot->m_levels = 1;
    ASSERT_TRUE(StartLevel(level));
    EXPECT_TRUE(LivesManager::HasPendingPledge());
    EXPECT_EQ(LivesManager::GetLivesBalance(), lives - 1) << "a life is staked while the level runs";

    ASSERT_TRUE(RunUntil([&] { return IsReady(GameWinPopup::CT_VIEW_ID); }, 200.0)) << "the bot did not win";
    ASSERT_EQ(bot->Reports().size(), 1u);
    const auto& report = bot->Reports()[0];
    EXPECT_EQ(report.Reason, GameplayStopReason::LevelSuccess);
    EXPECT_GT(report.Stars, 0);
    EXPECT_EQ(SW::Appendix::Player::GetReachedLevel(), level + 1);
    EXPECT_EQ(SW::Appendix::Player::GetEarnedStars(), stars + report.Stars);
    EXPECT_EQ(LivesManager::GetLivesBalance(), lives);
    EXPECT_FALSE(LivesManager::HasPendingPledge());
}

// Two timelines are compared: when the controller enqueues a booster, and when the view presents
// it. The first carries the half-second spacing; the second must wait until the start routine has
// been presented to its end.
TEST_F(GameViewTest, BoostersChosenBeforeTheLevelComeHalfASecondApartAfterTheStart)
{
    std::vector<std::pair<std::string, double>> presented;
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        { presented.emplace_back(std::string(name) + (finished ? " done" : ""), Engine::Time::GameTime()); });
    std::vector<double> published;
    // Lives outside the callback that fills it: a token local to that callback would be gone as
    // soon as it returned, long before the first booster.
    Engine::EventToken gameToken;
    // The controller belongs to one run of the level and is not there before the start. Its event
    // can first be subscribed to here, and this is still early enough to catch both boosters.
    auto started = GameView::OnGameStarted.Subscribe(
        [&](GameView& view)
        {
            gameToken = view.Gameplay()->OnGameplayEventEnqueued.Subscribe(
                [&](const IGameplayEvent& event)
                {
                    if (std::holds_alternative<GameplayBoosterEvent>(event))
                        published.push_back(Engine::Time::GameTime());
                });
        });
    ASSERT_TRUE(StartLevel(4, {Booster::A, Booster::B}));
    Run(3.0);

    ASSERT_EQ(published.size(), 2u);
    // Things happen on frame boundaries, so a time can be off by one frame, about 0.033 s; the
    // extra 0.001 s is for rounding. The two boosters may thus lie between about 0.466 and 0.534 s
    // apart.
    EXPECT_NEAR(published[1] - published[0], 0.5, CT_FRAME + 1e-3);
    // Gives the time of the first entry with that name, or -1 when there is none. Game times are
    // not negative, so a check for at least 0 tells a missing event from an early one.
    auto at = [&](const std::string& name)
    {
        auto it =
            std::find_if(presented.begin(), presented.end(), [&](const auto& p) { return p.first == name; });
        return it == presented.end() ? -1.0 : it->second;
    };
    const double startBegan = at("GameplayStartEvent");
    const double startDone = at("GameplayStartEvent done");
    ASSERT_GE(startBegan, 0.0);
    EXPECT_NEAR(published[0] - startBegan, 1.0, CT_FRAME + 1e-3)
        << "the first booster comes after the 1 s settle";
    const double firstBooster = at("GameplayBoosterEvent");
    ASSERT_GE(firstBooster, 0.0);
    EXPECT_GE(firstBooster, startDone) << "a booster was presented inside the start routine";
    EXPECT_GT(Game().Gameplay()->RemainingTime(), 72) << "booster B's time was added";
}

// Watches the pour frame by frame. The props must be spread out so that no frame makes more than
// the field's limit, yet all be in when the countdown begins one second after the start.
TEST_F(GameViewTest, TheStartPoursTheItemsInOverFramesWithinItsFirstSecond)
{
    RaiseReachedLevel(20);
    SkipTutorials();
    double startBegan = -1.0;
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        {
            if (name == "GameplayStartEvent" && !finished)
                startBegan = Engine::Time::GameTime();
        });
    // The view is opened directly because StartLevel returns a second after the countdown began,
    // when the pour is long over.
    m_refs.UI->OpenView(GameView::CT_VIEW_ID,
                        GameParams(Gameplay::Main, {}, 20, true, std::vector<Booster>{}));
    // RunUntil checks its condition before stepping on, so it stops right after the frame in which
    // the start event began. The prop count read next is therefore what that one frame made.
    ASSERT_TRUE(RunUntil([&] { return startBegan >= 0.0; }, 20.0));
    const std::size_t items = Game().Gameplay()->PlaygroundCount();
    ASSERT_GT(items, static_cast<std::size_t>(m_refs.Field->m_pourMaxPerFrame))
        << "too small a level to pour";
    std::vector<std::size_t> perFrame{Game().PropCount()};
    EXPECT_LT(perFrame[0], items) << "every prop came in the start event's own frame";
    double timerAt = -1.0;
    // At most 120 frames, or 4 s, so that a countdown that never begins ends in a failed check and
    // not in an endless loop.
    for (int frame = 0; frame < 120 && timerAt < 0.0; ++frame)
    {
        const std::size_t before = Game().PropCount();
        Frame();
        // Unsigned difference: if props went away during the pour, it would wrap to a huge number
        // and fail the limit below, so a shrinking count is noticed as well.
        perFrame.push_back(Game().PropCount() - before);
        if (Game().IsTimerRunning())
            timerAt = Engine::Time::GameTime();
    }
    ASSERT_GE(timerAt, 0.0);
    for (std::size_t n : perFrame)
        EXPECT_LE(n, static_cast<std::size_t>(m_refs.Field->m_pourMaxPerFrame));
    EXPECT_EQ(Game().PropCount(), items) << "the countdown began before every item was in";
    EXPECT_NEAR(timerAt - startBegan, 1.0, CT_FRAME + 1e-3) << "the start's second is no longer a second";
    EXPECT_GT(Game().LastSpawnMilliseconds(), 0.0);
}

// Checks both ends of looking ahead: the kinds of the coming level are prepared before it starts,
// and kinds no longer needed are let go once the player has moved on.
TEST_F(GameViewTest, TheNextLevelsPropsArePreparedBeforeItStartsSoItsPourMakesNoneOfAKind)
{
    auto* field = m_refs.Field;
    auto* preloader = field->GetNode()->GetComponent<SW::Controllers::Game::NextLevelPreloader>();
    ASSERT_NE(preloader, nullptr) << "the scene's field prepares no level ahead";
    RaiseReachedLevel(20);
    // Both have to be over: the refresh works out which kinds are wanted, and the field then
    // prepares them over time. Looking after the first alone could find kinds still on their way.
    ASSERT_TRUE(RunUntil([&] { return !preloader->IsRefreshPending() && !field->IsPreparingAhead(); }, 5.0));
    // Offline, the local level of the rank is the one the start plays.
    std::optional<Level> level;
    {
        // Making a level draws random numbers. The scope keeps this copy, made just for
        // comparison, from moving the shared sequence that the real start will use.
        Engine::ScopedRandomState untouched;
        ASSERT_TRUE(Level::TryCreateFallback(GameParams(Gameplay::Main, {}, 20, false, std::nullopt), level));
    }
    for (ItemType type : level->Params.Tuples)
        EXPECT_TRUE(field->IsPropPrepared(type)) << ItemTypeExtensions::ToString(type);
    // Looking ahead (a local level made, the special items asked for) leaves the level start the
    // same shared random sequence.
    const auto randomState = Engine::Random::GetState();
    preloader->RefreshNow();
    EXPECT_EQ(Engine::Random::GetState(), randomState);
    // A kind first made during the pour would raise this count, so an equal count after the start
    // means that each kind the level needed was there beforehand.
    const std::size_t prepared = field->PreparedPropCount();
    ASSERT_TRUE(StartLevel(20));
    EXPECT_EQ(field->PreparedPropCount(), prepared) << "the pour made the first prop of a kind";
    EXPECT_EQ(Game().PropCount(), Game().Gameplay()->PlaygroundCount());

    // Back home and twenty levels on, the kinds of this level that the next ones lack are freed.
    m_refs.UI->OpenView("main");
    ASSERT_TRUE(RunUntil([&] { return Game().PropCount() == 0; }, 10.0));
    RaiseReachedLevel(40);
    ASSERT_TRUE(RunUntil([&] { return !preloader->IsRefreshPending() && !field->IsPreparingAhead(); }, 5.0));
    // Kinds the preloader wants now may also belong to the old level, and those rightly stay. They
    // are skipped below, and the freed counter makes sure that at least one kind was left to
    // judge.
    const std::set<ItemType> wanted(preloader->WantedKinds().begin(), preloader->WantedKinds().end());
    int freed = 0;
    for (ItemType type : level->Params.Tuples)
    {
        if (wanted.count(type) != 0)
            continue;
        EXPECT_FALSE(field->IsPropPrepared(type)) << ItemTypeExtensions::ToString(type) << " stayed";
        ++freed;
    }
    EXPECT_GT(freed, 0) << "levels 20 and 40 share every kind: nothing was tested";
    EXPECT_LE(field->PreparedPropCount(), wanted.size());
}

TEST_F(GameViewTest, OpeningTheGameWithoutGameParametersGoesToMain)
{
    // Announced before the view opens, because the fixture fails a test at its end for any error
    // line that no announced text matches.
    ExpectError("[QT4] Valid game parameters must be provided.");
    m_refs.UI->OpenView(GameView::CT_VIEW_ID, std::string("nonsense"));
    Run(0.2);
    EXPECT_EQ(Game().Gameplay(), nullptr);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The way to main takes some frames: it is first the next view and later the current
            // one. Either counts, so the result does not depend on how far the transition has
            // come.
            return m_refs.UI->NextViewId() == std::optional<std::string>("main") ||
                   (m_refs.UI->CurrentView() != nullptr && m_refs.UI->CurrentView()->Id() == "main");
        },
        3.0));
}

// The edge of the price check: 120 coins for a pack of 120 must be enough and leave 0. The pack
// adds three jokers to the stock of 0 and uses none of them.
TEST_F(GameViewTest, BuyingAJokerPackWithExactlyItsPriceResumesTheLevel)
{
    RaiseReachedLevel(7);
    SkipTutorials();
    SetBalance(WalletCurrency::Jokers_B, 0);
    SetBalance(WalletCurrency::Coins, 120);
    ASSERT_TRUE(StartLevel(8));
    // Joker B needs something in the bar to send back.
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
    Tap(point);
    Run(0.3);

    TapButton(Game().m_joker_B_Button->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PerkBuyPopup::CT_VIEW_ID); }, 3.0));
    auto* perk = dynamic_cast<PerkBuyPopup*>(View(PerkBuyPopup::CT_VIEW_ID));
    ASSERT_TRUE(std::holds_alternative<Joker>(perk->Perk()));
    EXPECT_EQ(perk->m_actionButtonQualifierLabel->GetText(), "120");
    EXPECT_TRUE(Game().IsTimerPaused());

    TapButton(perk->m_actionButton);
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(PerkBuyPopup::CT_VIEW_ID) && !Game().IsTimerPaused(); }, 3.0));
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Coins), 0);
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_B), 3);
    EXPECT_EQ(Game().m_joker_B_Button->ShownStock(), 3);
    // Bought, not used: the stored item is still in the bar.
    EXPECT_EQ(Game().Gameplay()->StorageBarCount(), 1u);
}

// The same level is started twice, once for each way out of the pause popup, so that both buttons
// are held to the same rule: the clock stands still while the popup is up and runs again after it.
TEST_F(GameViewTest, ThePausePopupsResumeAndCloseButtonsBothResumeTheHeldLevel)
{
    for (const bool viaClose : {false, true})
    {
        SCOPED_TRACE(viaClose ? "close button" : "resume button");
        ASSERT_TRUE(StartLevel(4));
        auto& game = *Game().Gameplay();
        TapButton(Game().m_pauseButton);
        ASSERT_TRUE(RunUntil([&] { return IsReady(PausePopup::CT_VIEW_ID); }, 3.0));
        auto* pause = dynamic_cast<PausePopup*>(View(PausePopup::CT_VIEW_ID));
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(pause->m_closeButton, nullptr);
        // The second under way when the pause began is still consumed.
        Run(1.1);
        const int held = game.RemainingTime();
        Run(2.2);
        EXPECT_EQ(game.RemainingTime(), held) << "the clock ran under the pause popup";

        TapButton(viaClose ? pause->m_closeButton : pause->m_resumeButton);
        ASSERT_TRUE(
            RunUntil([&] { return !IsOpen(PausePopup::CT_VIEW_ID) && !Game().IsTimerPaused(); }, 3.0));
        Run(2.2);
        EXPECT_LT(game.RemainingTime(), held);
        EXPECT_TRUE(game.Playing());
    }
}

// The same pack popup resumes the clock when it was opened from a running level. Here the level
// under it is already lost, so closing the offer must leave the controller stopped and the lose
// popup in its last state.
TEST_F(GameViewTest, APerkPackOfferedOverTheLosePopupLeavesTheLostLevelStopped)
{
    RaiseReachedLevel(10);
    SkipTutorials();
    SetBalance(WalletCurrency::Boosters_A, 0);
    SetBalance(WalletCurrency::Coins, 0);
    ASSERT_TRUE(StartLevel(10));
    auto& game = *Game().Gameplay();
    ASSERT_TRUE(RunUntil([&] { return IsReady(GameLosePopup::CT_VIEW_ID); }, game.RemainingTime() + 5.0));
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    // Down to the replay offer, where the booster buttons sell packs.
    for (int i = 0; i < 2; ++i)
    {
        TapButton(lose->m_closeButton);
        Run(0.3);
    }
    ASSERT_EQ(lose->CurrentState(), GameLosePopup::State::GameOver);
    TapButton(lose->m_boostersFragment->m_booster_A_Button->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PerkBuyPopup::CT_VIEW_ID); }, 3.0));
    auto* perk = dynamic_cast<PerkBuyPopup*>(View(PerkBuyPopup::CT_VIEW_ID));
    ASSERT_NE(perk, nullptr);

    TapButton(perk->m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(PerkBuyPopup::CT_VIEW_ID); }, 3.0));
    // Closing could restart the clock some frames later, so two seconds are played before the
    // checks; a late resume would have shown by then.
    Run(2.0);
    EXPECT_EQ(game.State(), GameplayState::Stopped);
    EXPECT_FALSE(Game().IsTimerRunning());
    EXPECT_TRUE(IsOpen(GameLosePopup::CT_VIEW_ID));
    EXPECT_EQ(lose->CurrentState(), GameLosePopup::State::GameOver);
}

// The system's Back, as the window hands it over (Android's back key, Escape): it closes the topmost
// popup as its close button would (the pause popup resumes the level); with none open it asks
// before leaving, Back again keeps the game, and the ask's action ends it.
TEST_F(GameViewTest, BackClosesTheTopPopupThenAsksBeforeLeaving)
{
    using Engine::Platform::SdlWindow;
    using SW::Controllers::Views::LeaveGameAsk;
    // Has to come before the window is created, since SDL picks its video driver when video
    // starts. The last argument 0 leaves a driver already chosen in the environment as it is.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Platform::WindowOptions options;
    options.Hidden = true;
    std::unique_ptr<SdlWindow> window;
    ASSERT_TRUE(SdlWindow::TryCreate(options, window));
    // The event goes straight to the window's handler, with no SDL queue in between. The 0.6 s
    // after it, 18 frames, let a popup open or close before the next check.
    auto back = [&](SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        window->HandleEvent(e);
        Run(0.6);
    };
    ASSERT_TRUE(StartLevel(4));
    TapButton(Game().m_pauseButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PausePopup::CT_VIEW_ID); }, 3.0));

    back(SDLK_AC_BACK);
    EXPECT_FALSE(IsOpen(PausePopup::CT_VIEW_ID));
    ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning() && !Game().IsTimerPaused(); }, 3.0))
        << "closing the pause popup by Back resumes the level";
    EXPECT_FALSE(IsOpen(LeaveGameAsk::CT_VIEW_ID)) << "one Back, one step";

    // For each key, the first press opens the ask and the second closes it again, which brings the
    // level back to where it was. That is why the second key can go through the same steps, and
    // why nothing may have asked to quit yet.
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK})
    {
        SCOPED_TRACE(key == SDLK_ESCAPE ? "escape" : "back key");
        back(key);
        ASSERT_TRUE(RunUntil([&] { return IsReady(LeaveGameAsk::CT_VIEW_ID); }, 3.0));
        auto* ask = dynamic_cast<SW::UI::ActionPopup*>(View(LeaveGameAsk::CT_VIEW_ID));
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->m_titleLabel->GetText(), SW::UI::GameTexts::Get("leave.title"));
        EXPECT_EQ(ask->m_actionButtonLabel->GetText(), SW::UI::GameTexts::Get("btn.leave"));
        back(key);
        EXPECT_FALSE(IsOpen(LeaveGameAsk::CT_VIEW_ID));
        EXPECT_FALSE(m_app->QuitRequested());
    }

    back(SDLK_AC_BACK);
    ASSERT_TRUE(RunUntil([&] { return IsReady(LeaveGameAsk::CT_VIEW_ID); }, 3.0));
    auto* ask = dynamic_cast<SW::UI::ActionPopup*>(View(LeaveGameAsk::CT_VIEW_ID));
    ASSERT_NE(ask, nullptr);
    Engine::Node* action = ask->GetNode()->FindDeep("ActionButton");
    ASSERT_NE(action, nullptr);
    Tap(CentreOf(action));
    EXPECT_TRUE(RunUntil([&] { return m_app->QuitRequested(); }, 3.0)) << "the ask's action leaves the game";
}

// The window minimised, its focus lost, the system's background notice: each reaches the game
// through the platform and the App, holds the clock and opens the pause popup; coming back changes
// nothing until the player resumes.
TEST_F(GameViewTest, GoingToTheBackgroundPausesTheLevelUnderThePausePopup)
{
    using Engine::Platform::SdlWindow;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Platform::WindowOptions options;
    options.Width = 540;
    options.Height = 1170;
    options.Hidden = true;
    std::unique_ptr<SdlWindow> window;
    ASSERT_TRUE(SdlWindow::TryCreate(options, window));
    // Takes the window away from the app when the test ends, also when an ASSERT returns early. It
    // is declared after the window and so destroyed before it; the app belongs to the fixture,
    // outlives both, and would otherwise keep a pointer to a destroyed window.
    struct Detach
    {
        Engine::App& App;
        ~Detach() { App.SetPlatform(nullptr); }
    } detach{*m_app};
    m_app->SetPlatform(window.get());
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    // Looked up before it has ever been opened, which works because the scene registers its popups
    // when it is built. The one pointer serves all three cases.
    auto* pause = dynamic_cast<SW::Controllers::Views::PausePopup*>(View("p_pause"));
    ASSERT_NE(pause, nullptr);

    auto windowEvent = [](SDL_WindowEventID id)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    };
    auto appEvent = [](SDL_EventType type)
    {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // Each row pairs a way of leaving with its way back. They run in one level, one after the
    // other, and each ends with the player resuming, which gives the next row the running clock
    // and closed popup it asserts first.
    const struct
    {
        const char* Name;
        SDL_Event Leave, Back;
    } cases[] = {
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"system background", appEvent(SDL_APP_DIDENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(IsOpen("p_pause"));
        ASSERT_FALSE(Game().IsTimerPaused());
        window->HandleEvent(c.Leave);
        // A single frame must be enough to hold the clock. The popup may take longer to come in,
        // which is why it is waited for separately.
        Frame();
        EXPECT_TRUE(m_app->IsApplicationPaused());
        EXPECT_TRUE(Game().IsTimerPaused());
        ASSERT_TRUE(RunUntil([&] { return IsReady("p_pause"); }, 3.0));
        // The second under way when the pause began is still consumed.
        Run(1.1);
        const int held = game.RemainingTime();

        // Being back and resuming are two different things: the app is no longer paused, but the
        // level stays held for these 2.5 s until the resume button is tapped.
        window->HandleEvent(c.Back);
        Run(2.5);
        EXPECT_FALSE(m_app->IsApplicationPaused());
        EXPECT_TRUE(IsOpen("p_pause")) << "coming back closed the pause popup";
        EXPECT_EQ(game.RemainingTime(), held) << "the clock ran behind the pause popup";

        TapButton(pause->m_resumeButton);
        ASSERT_TRUE(RunUntil([&] { return !Game().IsTimerPaused() && !IsOpen("p_pause"); }, 3.0));
        Run(2.2);
        EXPECT_LT(game.RemainingTime(), held) << "the clock did not run again after resuming";
    }
}

// ---------------------------------------------------------------------------------------------
// Where the items are: in front of the player, in reach of a finger.

namespace
{
// Adds the geometry the placement tests share: what the widgets cover on the screen, and whether a
// prop's middle can be seen. Being tappable is a separate question, as a prop in plain sight may
// lie under another one.
class GameViewFieldTest : public GameViewTest
{
protected:
    // The screen rectangles of the heads-up display's widgets, which hide what lies under them.
    std::vector<std::pair<std::string, Engine::Rect>> HudRects()
    {
        std::vector<std::pair<std::string, Engine::Rect>> rects;
        auto add = [&](const char* name, Engine::Component* widget)
        {
            // A widget that is missing or hidden covers nothing, so it must not count against a
            // prop. The list is built anew on each call and so follows widgets that come and go.
            if (widget == nullptr || !widget->GetNode()->ActiveInHierarchy())
                return;
            if (auto* rect = widget->GetNode()->GetComponent<Engine::UI::RectTransform>())
                rects.emplace_back(name, rect->ScreenRect());
        };
        add("combo bar", Game().m_comboBar);
        add("timer", Game().m_timer);
        add("star counter", Game().m_starCounter);
        add("pause button", Game().m_pauseButton);
        add("special counters", Game().m_specialCounters);
        add("storage bar", Game().m_storageBar);
        for (auto* joker : {Game().m_joker_A_Button, Game().m_joker_B_Button, Game().m_joker_C_Button,
                            Game().m_joker_D_Button})
            add("joker button", joker);
        return rects;
    }

    // Why a resting prop is out of the player's sight: empty when its middle shows inside the
    // picking area, under no widget, and it lies within the box's walls.
    std::string OutOfSight(ItemProp* prop)
    {
        // The checks go from the world to the screen, and the first that fails gives the reason.
        // Walls are measured from the middle of the floor: in a box 4 wide, a prop may be up to 2
        // to either side. The prop's middle alone is judged, so an edge may stick out or be
        // covered.
        auto* field = m_refs.Field;
        const Engine::Vector3 p = prop->GetNode()->Position();
        const Engine::Vector3 c = field->BoxBottomCenter();
        if (std::fabs(p.x - c.x) > field->BoxWidth() * 0.5f ||
            std::fabs(p.z - c.z) > field->BoxDepth() * 0.5f)
            return "outside the walls";
        if (p.y < c.y)
            return "under the floor";
        const Engine::Vector2 s = field->WorldToScreen(p);
        const Engine::Rect area = Game().m_pickingArea->ScreenRect();
        if (!area.Contains(s))
            return "outside the picking area at " + std::to_string(s.x) + ", " + std::to_string(s.y);
        for (const auto& [name, rect] : HudRects())
            if (rect.Contains(s))
                return "under the " + name;
        return {};
    }

    // The prop of an item, or null.
    ItemProp* PropOf(const ItemPtr& item)
    {
        ItemProp* prop = nullptr;
        return Game().TryGetProp(item, prop) ? prop : nullptr;
    }
};

// Watches two stored items over 150 frames, which is 5 s, and keeps the worst angle seen. A single
// look at the end would miss an item that turns away and comes back.
TEST_F(GameViewFieldTest, StoredItemsKeepFacingThePlayer)
{
    ASSERT_TRUE(StartLevel(4));
    std::vector<ItemProp*> stored;
    for (int i = 0; i < 2; ++i)
    {
        ItemProp* prop = nullptr;
        Engine::Vector2 point;
        ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
        Tap(point);
        stored.push_back(prop);
    }
    Run(0.3);
    const Engine::Vector3 view = m_refs.Field->GetCamera()->GetNode()->Forward();
    // Both faces carry the drawing; either must stay turned to the camera, never edge-on.
    float worst = 0.0f;
    for (int frame = 0; frame < 150; ++frame)
    {
        Frame();
        for (ItemProp* prop : stored)
        {
            ASSERT_FALSE(prop->IsDestroyed());
            // The absolute value treats front and back alike: -1 and 1 both mean facing the
            // camera, and 0 means edge-on. A cosine of 0.98 is about 11.5 degrees and passes; 0.97
            // is about 14 and fails.
            const float cosine = std::fabs(Engine::Vector3::Dot(prop->GetNode()->Forward(), view));
            // Rounding can push the product of two unit vectors slightly above 1, where acos gives
            // NaN; the min keeps it within range.
            worst = std::max(worst, std::acos(std::min(1.0f, cosine)) * Engine::kRad2Deg);
        }
    }
    EXPECT_LT(worst, 12.0f) << "a stored item turned " << worst << " degrees away from the camera";
}

TEST_F(GameViewFieldTest, ALevelsPileShowsInsideTheBoxAndUnderNoWidget)
{
    // The lower rank has to come first: RaiseReachedLevel can raise the reached level but not
    // lower it.
    for (int rank : {4, 30})
    {
        RaiseReachedLevel(rank);
        SkipTutorials();
        ASSERT_TRUE(StartLevel(rank)) << rank;
        // Adds 4 s to the second StartLevel already waits, so that the props are judged at rest
        // and not while still falling.
        Run(4.0);
        std::vector<ItemProp*> props;
        m_refs.Field->GetProps(props);
        ASSERT_FALSE(props.empty());
        for (ItemProp* prop : props)
        {
            const std::string why = OutOfSight(prop);
            EXPECT_TRUE(why.empty()) << "level " << rank << ": " << prop->GetNode()->Name() << " " << why;
        }
        // Clears the board and goes back to main before the next rank, so that the field's props
        // asked for in the next round belong to that level alone.
        Game().Cleanup();
        m_refs.UI->OpenView("main", {});
        Run(1.0);
    }
}

TEST_F(GameViewFieldTest, ItemsAFullBarsCatchUpSendsBackLandWhereTheyCanBeTapped)
{
    SetBalance(WalletCurrency::Coins, 1000);
    // Enough types to fill the bar without a triple.
    ASSERT_TRUE(StartLevel(30));
    auto& game = *Game().Gameplay();
    ASSERT_TRUE(FillBarWithoutTriples()) << "the bar did not fill";
    // Copied before paying, as the catch-up empties the bar and there would be nothing left to say
    // which items were sent back.
    const std::vector<ItemPtr> returned = game.StorageBarItems();
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    TapButton(lose->m_actionButton);
    ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning() && game.StorageBarCount() == 0; }, 5.0));
    Run(2.5);
    int back = 0, tappable = 0;
    for (const ItemPtr& item : returned)
    {
        // Items that did not end up in the field are not judged. The count of those that did has
        // to reach 3, so the test cannot pass by finding nothing to look at.
        if (!InField(game, item))
            continue;
        ++back;
        ItemProp* prop = PropOf(item);
        ASSERT_NE(prop, nullptr);
        const std::string why = OutOfSight(prop);
        EXPECT_TRUE(why.empty()) << prop->GetNode()->Name() << " " << why;
        tappable += TapPoint(prop).has_value() ? 1 : 0;
    }
    EXPECT_GE(back, 3) << "the catch-up sent back too few items to judge";
    // They fall together, so one may come to rest on another; the rest are in reach at once.
    EXPECT_GE(tappable, back - 1);
}

TEST_F(GameViewFieldTest, TheBoxingGloveDropsItsItemWhereItCanBeTapped)
{
    RaiseReachedLevel(7);
    SkipTutorials();
    SetBalance(WalletCurrency::Jokers_B, 6);
    ASSERT_TRUE(StartLevel(8));
    auto& game = *Game().Gameplay();
    // One item per slot position, so that the glove punches from the left, the middle and the right.
    for (int round = 0; round < 3; ++round)
    {
        // Rounds 0, 1 and 2 store 1, 3 and 5 items, so the bar is filled to a different length
        // before each punch.
        for (int i = 0; i <= round * 2; ++i)
        {
            ItemProp* prop = nullptr;
            Engine::Vector2 point;
            const auto bar = game.StorageBarItems();
            // Takes a type the bar does not hold yet. With no two alike, nothing can merge, and
            // the number of stored items stays the number of taps.
            auto fresh = [&](const ItemPtr& item)
            {
                return ItemManager::GetCategory(item->Type) == ItemCategory::Standard &&
                       std::none_of(bar.begin(), bar.end(),
                                    [&](const ItemPtr& b) { return b->Type == item->Type; });
            };
            ASSERT_TRUE(FindTappable(fresh, prop, point));
            Tap(point);
            Run(0.3);
        }
        const auto bar = game.StorageBarItems();
        ASSERT_FALSE(bar.empty());
        TapButton(Game().m_joker_B_Button->m_button);
        Run(3.0);
        std::vector<ItemPtr> back;
        for (const ItemPtr& item : bar)
            if (InField(game, item))
                back.push_back(item);
        // The bar was copied before the joker was used, so any of its items now in the field was
        // sent back by it. One use must return exactly one.
        ASSERT_EQ(back.size(), 1u) << "round " << round;
        ItemProp* prop = PropOf(back.front());
        ASSERT_NE(prop, nullptr);
        const std::string why = OutOfSight(prop);
        EXPECT_TRUE(why.empty()) << "round " << round << ": " << why;
        EXPECT_TRUE(TapPoint(prop).has_value()) << "round " << round << ": it cannot be tapped";
        // Empty the bar for the next round.
        while (game.StorageBarCount() > 0 && Wallet::GetBalance(WalletCurrency::Jokers_B) > 0)
        {
            TapButton(Game().m_joker_B_Button->m_button);
            Run(2.0);
        }
        SetBalance(WalletCurrency::Jokers_B, 6);
    }
}

TEST_F(GameViewFieldTest, ThePowerballOfItsTutorialWaitsASecondThenHangsInSightWithItsBubbleUntilTapped)
{
    using SW::Appendix::Timeline;
    // The joker tutorials alone are marked as shown. SkipTutorials would mark the powerball ones
    // too, and the tutorial under test would then not open.
    RaiseReachedLevel(24);
    for (Timeline::Event joker : GameView::CT_JOKER_TUTORIALS)
        Timeline::MarkTriggeredEvent(joker);
    ASSERT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Powerball_A));
    double startedAt = -1.0;
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        {
            if (name == "GameplayStartEvent" && !finished)
                startedAt = Engine::Time::GameTime();
        });
    m_refs.UI->OpenView(GameView::CT_VIEW_ID, SW::Models::Game::GameParams(Gameplay::Main, {}, 24, true, {}));
    // Hidden through the start's first second, until its tutorial holds it up.
    ItemProp* powerball = nullptr;
    bool shownEarly = false;
    // The condition also does the watching. On each frame it looks for the powerball until it is
    // found, then notes whether it is already visible. The tutorial is checked first, so the frame
    // in which it opens and shows the powerball does not count as too early.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (Game().Gameplay() != nullptr && powerball == nullptr)
                for (const ItemPtr& item : Game().Gameplay()->PlaygroundItems())
                    if (item->Type == ItemType::Powerball_A && (powerball = PropOf(item)) != nullptr)
                        break;
            if (Game().PowerballTutorial() != nullptr)
                return true;
            shownEarly = shownEarly || (powerball != nullptr && powerball->GetNode()->ActiveInHierarchy());
            return false;
        },
        15.0));
    ASSERT_NE(powerball, nullptr) << "the level holds no powerball A";
    EXPECT_FALSE(shownEarly) << "the powerball showed before its drop";
    ASSERT_GE(startedAt, 0.0);
    EXPECT_GE(Engine::Time::GameTime() - startedAt, 1.0);
    // Marked as soon as it opens; the clock is not held for it.
    EXPECT_FALSE(Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Powerball_A));
    ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning(); }, 3.0));
    Run(3.0);
    EXPECT_FALSE(Game().IsTimerPaused());
    SW::UI::GameplayTutorialOverlay* tutorial = Game().PowerballTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->HasBubble());
    EXPECT_EQ(tutorial->m_bubble->m_titleLabel->m_labels[0]->GetText(),
              SW::UI::GameTexts::Get("booster.A.title"));

    // Held where it was dropped, over the pile, in sight and under the hand.
    EXPECT_TRUE(powerball->GetNode()->ActiveInHierarchy());
    // The expected place comes from the field itself. At least 3 s have been played since the
    // tutorial opened, so a powerball left to fall would be far more than 0.01 away from it.
    const Engine::Vector3 held = m_refs.Field->GetTutorialGridSpawnPosition(0, 0, 1, 1, 2.0f);
    EXPECT_LT((powerball->GetNode()->Position() - held).Magnitude(), 0.01f)
        << "it fell from where it was held";
    const std::string why = OutOfSight(powerball);
    EXPECT_TRUE(why.empty()) << why;
    const Engine::Vector2 hand = tutorial->HandTarget();
    const Engine::Vector2 shown = Game().GetItemPropPositionInScreenspace(*powerball);
    EXPECT_NEAR(hand.x, shown.x, 1.0f);
    EXPECT_NEAR(hand.y, shown.y, 1.0f);

    // Tapped, it fires, and its tutorial goes.
    const ItemPtr item = powerball->Item();
    // TapPoint rejects points where an interface element is hit, so finding one also shows that
    // the tutorial's overlay lets the finger through to the powerball.
    const auto point = TapPoint(powerball);
    ASSERT_TRUE(point.has_value()) << "the held powerball cannot be tapped";
    Tap(*point);
    ASSERT_TRUE(RunUntil([&] { return Game().PowerballTutorial() == nullptr; }, 3.0));
    EXPECT_FALSE(InField(*Game().Gameplay(), item));
}

// Level 1 lays its items out in a grid and does not pour them, so two things are checked: each
// item is in sight, and none lies on another.
TEST_F(GameViewFieldTest, TheTutorialGridFitsTheBox)
{
    ASSERT_TRUE(StartLevel(1));
    ASSERT_TRUE(Game().IsTutorialMode());
    Run(1.0);
    std::vector<ItemProp*> props;
    m_refs.Field->GetProps(props);
    ASSERT_FALSE(props.empty());
    for (ItemProp* prop : props)
    {
        const std::string why = OutOfSight(prop);
        EXPECT_TRUE(why.empty()) << prop->GetNode()->Name() << " " << why;
    }
    // Laid out side by side, not stacked: no two items closer than about an item's width.
    float closest = 1e9f;
    // Goes over each pair once, as j starts after i; 9 items would give 36 distances. The smallest
    // one decides, since a single stacked pair is enough to break the grid.
    for (std::size_t i = 0; i < props.size(); ++i)
        for (std::size_t j = i + 1; j < props.size(); ++j)
            closest = std::min(
                closest, (props[i]->GetNode()->Position() - props[j]->GetNode()->Position()).Magnitude());
    EXPECT_GT(closest, 0.9f) << "of " << props.size() << " items";
}
} // namespace
