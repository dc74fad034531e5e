#include "Controllers/Views/GameAutoplay.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "UI/JokerButton.hpp"
#include "UI/StorageBar.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace SW::Models::Game;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using SW::Controllers::Views::GameLosePopup;
using SW::Controllers::Views::GameView;
using SW::Controllers::Views::GameWinPopup;
using SW::Controllers::Views::PerkBuyPopup;
using TumbleTest::GameViewFixture;

namespace
{
bool InField(const SW::Controllers::Game::MainGameplayController& game, const ItemPtr& item)
{
    const auto field = game.PlaygroundItems();
    return std::find(field.begin(), field.end(), item) != field.end();
}

bool InBar(const SW::Controllers::Game::MainGameplayController& game, const ItemPtr& item)
{
    const auto bar = game.StorageBarItems();
    return std::find(bar.begin(), bar.end(), item) != bar.end();
}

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
    const ItemPtr item = prop->Item();
    // What the finger is over when it lifts is what gets collected, whatever was listed first.
    ASSERT_EQ(m_refs.Field->Detector()->Pick(point), prop);

    Tap(point);
    EXPECT_FALSE(InField(game, item));
    EXPECT_TRUE(InBar(game, item));
    EXPECT_EQ(game.StorageBarCount(), 1u);
}

TEST_F(GameViewTest, APressThatStartsOnAButtonNeverCollects)
{
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
    const Engine::Vector2 onButton = CentreOf(Game().m_joker_A_Button->GetNode());

    Engine::Input::Scripted().Press(onButton).Wait(2).Move(point).Wait(2).Release(point);
    Run(0.5);
    EXPECT_TRUE(InField(game, prop->Item()));
    EXPECT_EQ(game.StorageBarCount(), 0u);

    // The same finger, pressed on the item this time, does collect it.
    Tap(point);
    EXPECT_EQ(game.StorageBarCount(), 1u);
}

TEST_F(GameViewTest, TheMergeOfATapIsPresentedAfterItsSlideIntoTheSlot)
{
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    // Three items of one type, tapped one after the other.
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
    const ItemType type = prop->Item()->Type;
    Tap(point);
    Run(0.3);
    ASSERT_TRUE(FindTappable([&](const ItemPtr& i) { return i->Type == type; }, prop, point));
    Tap(point);
    Run(0.3);
    ASSERT_TRUE(FindTappable([&](const ItemPtr& i) { return i->Type == type; }, prop, point));
    ItemProp* third = prop;
    const ItemPtr thirdItem = third->Item();
    const int slot = 2;
    const Engine::Vector3 slotPosition = Game().SlotWorldPosition(slot);

    std::vector<std::string> presented;
    float distanceAtMerge = -1.0f;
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
    EXPECT_LT(collectDone, merge) << "the merge began before the collect had been presented";
    EXPECT_GE(distanceAtMerge, 0.0f);
    EXPECT_LT(distanceAtMerge, 0.05f) << "the third item was not in its slot when the merge began";
    EXPECT_EQ(game.StorageBarCount(), 0u);
    EXPECT_FALSE(InBar(game, thirdItem));
    EXPECT_EQ(Game().PropCount(), game.PlaygroundCount());
}

TEST_F(GameViewTest, AJokerWithoutStockHoldsTheClockAndOffersAPack)
{
    RaiseReachedLevel(3);
    SetBalance(WalletCurrency::Jokers_A, 0);
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();

    TapButton(Game().m_joker_A_Button->m_button);
    Run(1.0);
    EXPECT_TRUE(IsOpen(PerkBuyPopup::CT_VIEW_ID));
    EXPECT_TRUE(Game().IsTimerPaused());
    const int held = game.RemainingTime();
    Run(3.0);
    EXPECT_EQ(game.RemainingTime(), held) << "the clock ran while the pack was offered";

    auto* perk = dynamic_cast<PerkBuyPopup*>(View(PerkBuyPopup::CT_VIEW_ID));
    ASSERT_NE(perk, nullptr);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PerkBuyPopup::CT_VIEW_ID); }, 3.0));
    TapButton(perk->m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !Game().IsTimerPaused(); }, 3.0));
    Run(2.2);
    EXPECT_LT(game.RemainingTime(), held);
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_A), 0);
}

TEST_F(GameViewTest, AJokerWithStockSpendsExactlyOneUnit)
{
    RaiseReachedLevel(3);
    SetBalance(WalletCurrency::Jokers_A, 2);
    ASSERT_TRUE(StartLevel(4));
    int jokerEvents = 0;
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        { jokerEvents += name == "GameplayJokerEvent" && !finished ? 1 : 0; });
    const std::size_t before = Game().Gameplay()->PlaygroundCount();

    TapButton(Game().m_joker_A_Button->m_button);
    Run(2.0);
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Jokers_A), 1);
    EXPECT_EQ(jokerEvents, 1);
    EXPECT_FALSE(IsOpen(PerkBuyPopup::CT_VIEW_ID));
    EXPECT_EQ(Game().Gameplay()->PlaygroundCount(), before - 3) << "the magnet takes one whole triple";
    EXPECT_EQ(Game().m_joker_A_Button->ShownStock(), 1);
}

TEST_F(GameViewTest, JokerDHoldsTheClockForTenSeconds)
{
    RaiseReachedLevel(9);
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
    ASSERT_TRUE(RunUntil([&] { return IsReady(GameLosePopup::CT_VIEW_ID); }, game.RemainingTime() + 5.0));
    EXPECT_EQ(game.RemainingTime(), 0);
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->CurrentState(), GameLosePopup::State::CatchUp);
    EXPECT_EQ(lose->Price(), 100);

    TapButton(lose->m_actionButton);
    ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning(); }, 3.0));
    EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Coins), 400);
    EXPECT_GE(game.RemainingTime(), 59);
    EXPECT_TRUE(game.Playing());
    ASSERT_EQ(game.Catchups().size(), 1u);
    EXPECT_EQ(game.Catchups()[0], Catchup::TimeUp);
}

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
    for (int i = 0; i < 3; ++i)
    {
        TapButton(lose->m_closeButton);
        Run(0.3);
    }
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(GameView::CT_VIEW_ID); }, 5.0));
    EXPECT_EQ(LivesManager::GetLivesBalance(), lives);
    EXPECT_FALSE(LivesManager::HasPendingPledge());
}

TEST_F(GameViewTest, AFullBarsCatchUpsCost100Then150Then200)
{
    SetBalance(WalletCurrency::Coins, 1000);
    ASSERT_TRUE(StartLevel(4));
    auto& game = *Game().Gameplay();
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    int coins = 1000;
    for (int price : {100, 150, 200})
    {
        // Fill the bar with items that never make a triple: at most two of a type.
        for (int guard = 0; guard < 40 && !IsOpen(GameLosePopup::CT_VIEW_ID); ++guard)
        {
            ItemProp* prop = nullptr;
            Engine::Vector2 point;
            const auto bar = game.StorageBarItems();
            auto few = [&](const ItemPtr& item)
            {
                return std::count_if(bar.begin(), bar.end(),
                                     [&](const ItemPtr& b) { return b->Type == item->Type; }) < 2 &&
                       ItemManager::GetCategory(item->Type) == ItemCategory::Standard;
            };
            if (!FindTappable(few, prop, point))
            {
                Run(0.5);
                continue;
            }
            Tap(point);
            Run(0.2);
        }
        ASSERT_TRUE(RunUntil([&] { return IsReady(GameLosePopup::CT_VIEW_ID); }, 5.0))
            << "the bar did not fill";
        EXPECT_EQ(lose->Price(), price);
        TapButton(lose->m_actionButton);
        coins -= price;
        ASSERT_TRUE(RunUntil([&] { return Game().IsTimerRunning() && game.StorageBarCount() == 0; }, 5.0));
        EXPECT_EQ(Wallet::GetBalance(WalletCurrency::Coins), coins);
        Run(1.0);
    }
}

TEST_F(GameViewTest, AWonLevelRaisesTheLevelBooksTheStarsAndSettlesTheLife)
{
    const int level = SW::Appendix::Player::GetReachedLevel();
    const int stars = SW::Appendix::Player::GetEarnedStars();
    const int lives = LivesManager::GetLivesBalance();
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

TEST_F(GameViewTest, BoostersChosenBeforeTheLevelComeHalfASecondApartAfterTheStart)
{
    std::vector<std::pair<std::string, double>> presented;
    auto token = GameView::OnEventPresented.Subscribe(
        [&](std::string_view name, bool finished)
        { presented.emplace_back(std::string(name) + (finished ? " done" : ""), Engine::Time::GameTime()); });
    std::vector<double> published;
    Engine::EventToken gameToken;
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
    EXPECT_NEAR(published[1] - published[0], 0.5, CT_FRAME + 1e-3);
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

TEST_F(GameViewTest, OpeningTheGameWithoutGameParametersGoesToMain)
{
    ExpectError("[QT4] Valid game parameters must be provided.");
    m_refs.UI->OpenView(GameView::CT_VIEW_ID, std::string("nonsense"));
    Run(0.2);
    EXPECT_EQ(Game().Gameplay(), nullptr);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return m_refs.UI->NextViewId() == std::optional<std::string>("main") ||
                   (m_refs.UI->CurrentView() != nullptr && m_refs.UI->CurrentView()->Id() == "main");
        },
        3.0));
}

TEST_F(GameViewTest, BuyingAJokerPackWithExactlyItsPriceResumesTheLevel)
{
    RaiseReachedLevel(7);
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
