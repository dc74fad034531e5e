// The home screen's metagame on the program's own scene, through scripted taps: which popup or
// reward overlay each badge opens, the daily gift's week, the weekly ladder, and claims booked once
// on a save that tumble-profile advanced.
#include "Appendix/ConnectivityChecker.hpp"
#include "Controllers/Views/CoinChallengePopup.hpp"
#include "Controllers/Views/DailyGiftPopup.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/LevelChestPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/StarChestPopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Controllers/Views/WeeklyChallengePopup.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Platform/Reachability.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/ModelImage.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/RewardCollection.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"
#include "Models/Game/GameResult.hpp"
#include "UI/CountdownFormat.hpp"
#include "UI/CrownBadge.hpp"
#include "UI/CurrencyCounter.hpp"
#include "UI/DailyGiftButton.hpp"
#include "UI/LifeCounter.hpp"
#include "UI/MissionBadge.hpp"
#include "UI/NavigationBar.hpp"
#include "UI/Rewards/PayoutCounter.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/Rewards/SafeVault.hpp"
#include "UI/Rewards/WeeklyRewardOverlay.hpp"
#include "UI/WeeklyChallengeBadge.hpp"
#include "UI/WeeklyChallengeStepCell.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

namespace
{
using namespace SW::Controllers::Views;
using namespace Norva::Features::Metagameplay;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;
using Norva::Features::Economy::Reward;
using Norva::Features::Economy::Wallet;
using SW::UI::Rewards::GiftBox;
using SW::UI::Rewards::RewardOverlay;
using SW::UI::Rewards::TreasureChest;
using LockLine = SW::UI::WeeklyChallengeStepCell::LockLine;

// Also the base of the run on a profile-made save. The state its tests touch in the ledgers, the
// reachability override and the weekly rewards is static, so it outlives a test unless TearDown
// puts it back.
class MetagamePopupsTest : public TumbleTest::GameViewFixture
{
protected:
    void SetUp() override
    {
        GameViewFixture::SetUp();
        // Reachability is forced so that the weekly badge behaves the same on a machine without a
        // network. Tests that need to be offline force it again themselves.
        Engine::Reachability::SetForced(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The instance may be null. Without verbose output the refusals would not reach the log
        // lines that RefusedTaps() counts.
        if (auto* haptics = Norva::FX::HapticManager::Instance())
            haptics->m_verbose = true; // a refused tap is told by its haptic
    }
    void TearDown() override
    {
        // Both overrides are static and would leak into the next test: nullopt ends the forced
        // reachability, and a null collection withdraws the rewards that the ladder tests install.
        Engine::Reachability::SetForced(std::nullopt);
        WeeklyChallengeLedger::SetRewards(nullptr);
        GameViewFixture::TearDown();
    }

    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }
    HomeView& Home() { return *dynamic_cast<HomeView*>(Main().Panel(NavPanel::Home)); }

    // The home screen at `level`, the week's introduction already read unless told.
    void OpenHome(int level = 40, bool introShown = true)
    {
        // The level and the introduction's mark are settled before the view opens, because the
        // home screen decides from them which badges are active and whether the introduction comes
        // up by itself.
        RaiseReachedLevel(level);
        WeeklyChallengeLedger::Sync();
        if (introShown)
            WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
        m_refs.UI->OpenView(MainView::CT_VIEW_ID);
        ASSERT_TRUE(
            RunUntil([&] { return IsReady(MainView::CT_VIEW_ID) && !Main().Navbar()->IsSliding(); }, 5.0));
    }

    // Its opening played and the list come to rest on its step.
    static bool Standing(WeeklyChallengePopup& popup)
    {
        return !popup.Animations()->IsPlaying() && !popup.IsScrolling();
    }

    // The scene is searched on every call, so the result turns null once the overlay has gone.
    // CollectOverlay() uses this to see the end, and a pointer kept by a caller must not be used
    // after that.
    static RewardOverlay* Overlay() { return Engine::SceneManager::FindObjectOfType<RewardOverlay>(); }
    [[nodiscard]] bool WaitForOverlay(double seconds = 3.0)
    {
        return RunUntil([&] { return Overlay() != nullptr && Overlay()->IsClickable(); }, seconds);
    }
    // The overlay's two taps: open, then deliver; then it goes away.
    [[nodiscard]] bool CollectOverlay()
    {
        // False means that one of the stages was not reached in time. The result is nodiscard, so
        // callers assert it and do not go on with an overlay still on screen.
        if (!WaitForOverlay())
            return false;
        RewardOverlay* overlay = Overlay();
        TapButton(overlay->m_tapArea);
        // Being clickable is not enough here, since the overlay was clickable before the first tap
        // too. State 1 tells the opened overlay from one that has not reacted yet.
        if (!RunUntil([&] { return overlay->IsClickable() && overlay->State() == 1; }, 4.0))
            return false;
        // The end is awaited through a fresh search and not through `overlay`, which may point to
        // a destroyed object by then.
        TapButton(overlay->m_tapArea);
        return RunUntil([&] { return Overlay() == nullptr; }, 4.0);
    }
    // What the overlay's counters show, per currency.
    static std::map<PayoutType, int> Shown(const RewardOverlay& overlay)
    {
        // Counts are added up, because two counters may show the same currency. The map entry
        // starts at 0 on first use.
        std::map<PayoutType, int> out;
        for (const auto* counter : overlay.Counters())
            out[counter->GetPayout().Type] += counter->GetPayout().Count;
        return out;
    }
    // This is a running total since the log began, so tests take it before a tap and compare the
    // difference. One refused tap raises it by exactly 1.
    std::size_t RefusedTaps() { return LogLines().Count("HapticWarning"); }
    // A popup of this issue that is open, if any.
    const char* OpenPopup()
    {
        // The first open one in this order is returned. Null means that none of these six is open
        // and says nothing about other views such as the main view.
        for (const char* id : {DailyGiftPopup::CT_VIEW_ID, LevelChestPopup::CT_VIEW_ID,
                               StarChestPopup::CT_VIEW_ID, CoinChallengePopup::CT_VIEW_ID,
                               WeeklyChallengeIntroPopup::CT_VIEW_ID, WeeklyChallengePopup::CT_VIEW_ID})
            if (View(id)->IsOpened())
                return id;
        return nullptr;
    }

    // Exactly one day of ticks before now. A last claim at this moment keeps the daily streak
    // alive and leaves today's gift unclaimed.
    static std::int64_t Yesterday() { return LocalCalendar::NowTicks() - LocalCalendar::TicksPerDay; }
    static std::shared_ptr<Norva::Features::Economy::RewardCollection> CoinRewards(int steps)
    {
        // Each step pays 10 coins more than the one before: 10 for step 1, 20 for step 2 and 100
        // for step 10. An amount therefore tells which step it belongs to.
        auto rewards = std::make_shared<Norva::Features::Economy::RewardCollection>();
        for (int i = 0; i < steps; ++i)
            rewards->Rewards.push_back(Reward::Create({Payout{PayoutType::Coins, 10 * (i + 1)}}));
        return rewards;
    }
    static void SetWeeklyRank(int rank)
    {
        // The current state is read and written back with two fields changed, so the rest, such as
        // the introduction's mark, survives. Progress goes to 0 so that no units carry over into
        // the new step.
        WeeklyChallengeState state = WeeklyChallengeLedger::GetCurrentState();
        state.Rank = rank;
        state.Progress = 0;
        WeeklyChallengeLedger::SaveState(state, true);
    }
};

TEST_F(MetagamePopupsTest, EachBadgeOpensItsOverlayWhenSomethingIsDueAndItsPopupOtherwise)
{
    struct Case
    {
        const char* Name;
        std::function<void()> MakeDue; // null: nothing due
        std::function<SW::UI::MissionBadge*(HomeView&)> Badge;
        const char* Popup;                        // opened when nothing is due
        std::optional<TreasureChest::Type> Chest; // when due: a chest of this type, else the safe vault
    };
    // The badges are fetched through functions because this table is built before OpenHome(), when
    // there is no opened home panel to take them from.
    const auto star = [](HomeView& h) { return h.m_starChestBadge; };
    const auto level = [](HomeView& h) { return h.m_levelChestBadge; };
    const auto coins = [](HomeView& h) { return h.m_coinChallengeBadge; };
    // The order of the rows matters, as all of them share one scene and one save. Each badge is
    // tried with nothing due before its ledger is credited, and the overlay row then claims that
    // credit.
    const Case cases[] = {
        {"star chest", nullptr, star, StarChestPopup::CT_VIEW_ID, {}},
        {"star chest due", [] { StarChestLedger::CreditStars(500, true); }, star, nullptr,
         TreasureChest::Type::StarChest},
        {"level chest", nullptr, level, LevelChestPopup::CT_VIEW_ID, {}},
        {"level chest due", [] { LevelChestLedger::ReachLevel(10, true); }, level, nullptr,
         TreasureChest::Type::LevelChest},
        {"coin challenge", nullptr, coins, CoinChallengePopup::CT_VIEW_ID, {}},
        {"coin challenge due", [] { CoinChallengeLedger::CreditUnits(50, true); }, coins, nullptr, {}},
    };
    // Raising the reached level to 40 does not by itself make a level chest due here: the row with
    // nothing due expects no claim, and the chest becomes due through LevelChestLedger::ReachLevel
    // in the next row.
    OpenHome();
    ASSERT_TRUE(CoinChallengeLedger::ActiveChallenge()) << "the fixture's clock stands on a Friday";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        if (c.MakeDue)
            c.MakeDue();
        SW::UI::MissionBadge* badge = c.Badge(Home());
        ASSERT_TRUE(badge->GetNode()->ActiveInHierarchy());
        // The badge has to follow the ledger straight after the credit, with no frames run in
        // between by the test.
        EXPECT_EQ(badge->IsClaim(), c.MakeDue != nullptr);
        TapButton(badge->m_button);
        if (c.Popup != nullptr)
        {
            ASSERT_TRUE(RunUntil([&] { return IsReady(c.Popup); }, 3.0));
            EXPECT_EQ(Overlay(), nullptr);
            // All three popups in this table share the ProgressPopup base, so one cast reaches the
            // button that closes any of them. The popup has to be gone before the next row taps a
            // badge.
            TapButton(dynamic_cast<ProgressPopup*>(View(c.Popup))->m_okButton);
            ASSERT_TRUE(RunUntil([&] { return !IsOpen(c.Popup); }, 3.0));
            continue;
        }
        ASSERT_TRUE(WaitForOverlay());
        // A due reward goes straight to its overlay, with no popup under it.
        EXPECT_EQ(OpenPopup(), nullptr);
        auto* chest = dynamic_cast<TreasureChest*>(Overlay()->Container());
        // A due row without a chest type is the coin challenge, whose container is the safe vault.
        // The cast above is then null, and that is the expected outcome.
        if (c.Chest)
        {
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(chest->CurrentType(), *c.Chest);
        }
        else
            EXPECT_NE(dynamic_cast<SW::UI::Rewards::SafeVault*>(Overlay()->Container()), nullptr);
        ASSERT_TRUE(CollectOverlay());
        EXPECT_FALSE(c.Badge(Home())->IsClaim()) << "claimed through its ledger";
    }
    // A rank of 1 in each ledger shows that the tap and the delivery together advanced it by one
    // step and not by two.
    EXPECT_EQ(StarChestLedger::GetCurrentState().Rank, 1);
    EXPECT_EQ(LevelChestLedger::GetCurrentState().Rank, 1);
    EXPECT_EQ(CoinChallengeLedger::GetCurrentState().Rank, 1);
}

TEST_F(MetagamePopupsTest, AChestIsDeliveredOnceWithoutTheWalletsEventAndItsCoinsLandOnTheCounter)
{
    OpenHome();
    LevelChestLedger::ReachLevel(10, true);
    TapButton(Home().m_levelChestBadge->m_button);
    ASSERT_TRUE(WaitForOverlay());
    RewardOverlay* overlay = Overlay();
    // The amounts are read off the overlay before it is tapped. The chest's coins are not fixed
    // numbers in this test, so what is shown is the only measure for what must be paid.
    const std::map<PayoutType, int> shown = Shown(*overlay);
    ASSERT_GT(shown.count(PayoutType::Coins), 0u) << "a chest always holds coins";
    const int coins = Wallet::GetBalance(Currency::Coins);
    SW::UI::CurrencyCounter* counter = Main().m_coinCounter;
    ASSERT_EQ(counter->Shown(), coins);

    // Counting starts after the home screen is open and the chest is due, so it covers just the
    // opening and the delivery.
    int balanceEvents = 0;
    auto token = Wallet::OnCurrencyBalanceChanged.Subscribe([&](int, int, Currency) { ++balanceEvents; });
    TapButton(overlay->m_tapArea);
    ASSERT_TRUE(RunUntil([&] { return overlay->IsClickable(); }, 4.0));
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins) << "nothing before the second tap";
    TapButton(overlay->m_tapArea);
    // The wallet is credited in full at the second tap, while the coins are still to fly across
    // the screen. A player who quits during the flight has already been paid.
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins + shown.at(PayoutType::Coins));
    // The delivery raises no balance event. The counter is moved by the landing coins instead,
    // which is why it still shows less than the wallet on the check below.
    EXPECT_EQ(balanceEvents, 0);
    EXPECT_EQ(LevelChestLedger::GetCurrentState().Rank, 1);
    EXPECT_LT(counter->Shown(), Wallet::GetBalance(Currency::Coins)) << "the counter waits for the flight";
    ASSERT_TRUE(RunUntil([&] { return counter->Shown() == Wallet::GetBalance(Currency::Coins); }, 4.0));
    ASSERT_TRUE(RunUntil([&] { return Overlay() == nullptr; }, 3.0));

    // Nothing is due any more: the badge opens the chest's popup, and nothing is paid twice.
    TapButton(Home().m_levelChestBadge->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(LevelChestPopup::CT_VIEW_ID); }, 3.0));
    EXPECT_EQ(Overlay(), nullptr);
    // The balance is compared with the same sum as after the delivery, so a second credit booked
    // late, during the flight or with the overlay's exit, would show here.
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins + shown.at(PayoutType::Coins));
}

TEST_F(MetagamePopupsTest, TheDailyGiftsDueDayOpensItsGiftAndTheSeventhAChest)
{
    // Index and StreakDay both follow from ClaimedDays: the due day is one more than the days
    // claimed, and its button is ClaimedDays modulo 7. Seven claimed days give day 8 on button 0.
    struct Case
    {
        int ClaimedDays;   // claimed up to yesterday
        std::size_t Index; // the button that is due
        int StreakDay;
        bool Chest;
    };
    // Day 5 holds infinite lives: they land on the life counter with their flight.
    const Case cases[] = {
        {0, 0, 1, false}, {2, 2, 3, false}, {4, 4, 5, false}, {6, 6, 7, true}, {7, 0, 8, false}};
    OpenHome();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.StreakDay);
        DailyGiftState state;
        state.ClaimedDays = c.ClaimedDays;
        // With no day claimed there is no last date, hence 0. Otherwise the last claim was
        // yesterday, so the streak goes on and the next day is due today.
        state.m_lastClaimedDateTicks = c.ClaimedDays > 0 ? Yesterday() : 0;
        // Each row overwrites the state left by the previous row's claim, which would otherwise
        // count as today's gift and leave nothing due.
        DailyGiftLedger::SaveState(state, true);
        TapButton(Home().m_dailyGiftBadge->m_button);
        ASSERT_TRUE(RunUntil([&] { return IsReady(DailyGiftPopup::CT_VIEW_ID); }, 3.0));
        auto* popup = dynamic_cast<DailyGiftPopup*>(View(DailyGiftPopup::CT_VIEW_ID));
        // The week that holds the due day: the eighth day is the next week's first.
        for (std::size_t i = 0; i < popup->m_buttons.size(); ++i)
            EXPECT_EQ(popup->m_buttons[i]->Day(), static_cast<int>(i) + 1 + (c.StreakDay > 7 ? 7 : 0)) << i;
        // The button numbers above run from 1 to 7, or from 8 to 14 once the streak has passed the
        // first week. Just one of the seven buttons is the claimable one.
        ASSERT_EQ(popup->ClaimableButton(), popup->m_buttons[c.Index]);
        EXPECT_EQ(popup->m_buttons[6]->IsChest(), true);
        TapButton(popup->m_buttons[c.Index]->m_button);
        // The popup has to be closed before the overlay is awaited, as the gift is not shown on
        // top of the week.
        ASSERT_TRUE(RunUntil([&] { return !IsOpen(DailyGiftPopup::CT_VIEW_ID); }, 3.0))
            << "the popup goes first";
        ASSERT_TRUE(WaitForOverlay());
        // The id carries the streak day as it is, without wrapping at the end of a week: the
        // eighth day is "daily_D8" although it sits on the first button.
        EXPECT_EQ(Overlay()->ItemID(), "daily_D" + std::to_string(c.StreakDay));
        if (c.Chest)
        {
            auto* chest = dynamic_cast<TreasureChest*>(Overlay()->Container());
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(chest->CurrentType(), TreasureChest::Type::DailyGift);
        }
        else
        {
            auto* gift = dynamic_cast<GiftBox*>(Overlay()->Container());
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->CurrentType(), GiftBox::Type::TierDaily);
        }
        // The overlay shows one counter for each payout of the day's reward, so a payout that was
        // dropped or merged would change the size.
        EXPECT_EQ(Overlay()->Counters().size(), DailyGiftLedger::GetReward(c.StreakDay)->Payouts.size());
        ASSERT_TRUE(CollectOverlay());
        EXPECT_EQ(DailyGiftLedger::GetCurrentState().ClaimedDays, c.ClaimedDays + 1);
        if (c.StreakDay == 5)
        {
            // Infinite mode is already on in the lives manager when the overlay has gone. The sign
            // on the counter may follow later, so it is awaited and not read at once.
            ASSERT_TRUE(Norva::Features::Lives::LivesManager::IsInfiniteMode());
            EXPECT_TRUE(RunUntil([&] { return Main().m_lifeCounter->m_infiniteSign->ActiveSelf(); }, 3.0));
        }
    }
}

TEST_F(MetagamePopupsTest, ALockedOrClaimedDaySaysNoAndChangesNothing)
{
    OpenHome();
    DailyGiftState state;
    // Two days claimed up to yesterday make day 3, at index 2, the one that is due. The loop below
    // avoids that index.
    state.ClaimedDays = 2;
    state.m_lastClaimedDateTicks = Yesterday();
    DailyGiftLedger::SaveState(state, true);
    TapButton(Home().m_dailyGiftBadge->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(DailyGiftPopup::CT_VIEW_ID); }, 3.0));
    auto* popup = dynamic_cast<DailyGiftPopup*>(View(DailyGiftPopup::CT_VIEW_ID));
    const int coins = Wallet::GetBalance(Currency::Coins);
    // Index 0 is a day already claimed, while 4 and 6 are days 5 and 7, still locked. Index 6 also
    // covers the chest button, which must refuse in the same way as a gift.
    for (std::size_t index : {std::size_t{0}, std::size_t{4}, std::size_t{6}})
    {
        SCOPED_TRACE(index);
        EXPECT_NE(popup->m_buttons[index]->Status(), DailyGiftLedger::ClaimStatus::Claimable);
        const std::size_t refused = RefusedTaps();
        TapButton(popup->m_buttons[index]->m_button);
        // Half a second gives a wrongly accepted tap time to close the popup or bring up an
        // overlay before the checks look for either.
        Run(0.5);
        EXPECT_EQ(RefusedTaps(), refused + 1);
        EXPECT_TRUE(IsReady(DailyGiftPopup::CT_VIEW_ID));
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_EQ(DailyGiftLedger::GetCurrentState().ClaimedDays, 2);
        EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins);
    }
    // A claimed day shows its rewards instead of the gift; a locked one keeps them hidden.
    EXPECT_TRUE(popup->m_buttons[0]->m_rewardsRoot->ActiveSelf());
    EXPECT_FALSE(popup->m_buttons[0]->m_giftRoot->ActiveSelf());
    EXPECT_FALSE(popup->m_buttons[4]->m_rewardsRoot->ActiveSelf());
    EXPECT_TRUE(popup->m_buttons[4]->m_giftRoot->ActiveSelf());
    // The claimed day lists its reward in full, with one counter per payout.
    EXPECT_EQ(popup->m_buttons[0]->Counters().size(), DailyGiftLedger::GetReward(1)->Payouts.size());
}

TEST_F(MetagamePopupsTest, TheWeeklyBadgeOpensTheIntroductionThenTheLadderAndNothingOffline)
{
    // The introduction is left unread, so that the home screen brings it up without a tap.
    OpenHome(40, false);
    // The home screen's one popup: the week's introduction.
    ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengeIntroPopup::CT_VIEW_ID); }, 3.0));
    // Read once its opening has played out.
    Run(0.4);
    EXPECT_TRUE(WeeklyChallengeLedger::HasDisplayedIntroduction());
    TapButton(
        dynamic_cast<WeeklyChallengeIntroPopup*>(View(WeeklyChallengeIntroPopup::CT_VIEW_ID))->m_okButton);
    ASSERT_TRUE(RunUntil([&] { return OpenPopup() == nullptr; }, 3.0));

    SW::UI::WeeklyChallengeBadge* badge = Home().m_weeklyChallengeBadge;
    Engine::Reachability::SetForced(Engine::NetworkReachability::NotReachable);
    // Taken after going offline and just before the tap, so that the difference is the answer to
    // this tap alone.
    const std::size_t refused = RefusedTaps();
    TapButton(badge->m_button);
    // A full second without any popup is needed to show that nothing opens late. Checking straight
    // after the tap would prove little.
    Run(1.0);
    EXPECT_EQ(OpenPopup(), nullptr) << "nothing opens offline";
    EXPECT_EQ(RefusedTaps(), refused + 1);

    Engine::Reachability::SetForced(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    TapButton(badge->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengePopup::CT_VIEW_ID); }, 3.0));

    // Before the introduction, the badge opens it instead.
    TapButton(dynamic_cast<WeeklyChallengePopup*>(View(WeeklyChallengePopup::CT_VIEW_ID))->m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return OpenPopup() == nullptr; }, 3.0));
    // The state is copied and saved with just the mark cleared, so the week, its rank and its
    // progress stay as they are.
    WeeklyChallengeState state = WeeklyChallengeLedger::GetCurrentState();
    state.m_displayedIntroduction = false;
    WeeklyChallengeLedger::SaveState(state, true);
    TapButton(badge->m_button);
    // IsOpen is checked at once and without waiting, because the next line depends on the opening
    // having barely begun. By the time it has played out, the mark is set.
    ASSERT_TRUE(IsOpen(WeeklyChallengeIntroPopup::CT_VIEW_ID));
    EXPECT_FALSE(WeeklyChallengeLedger::HasDisplayedIntroduction()) << "marked once it stands, not before";
    ASSERT_TRUE(RunUntil([&] { return WeeklyChallengeLedger::HasDisplayedIntroduction(); }, 3.0));
    // Reading the introduction does not lead on to the ladder by itself. The badge has to be
    // tapped again for that.
    EXPECT_FALSE(IsOpen(WeeklyChallengePopup::CT_VIEW_ID));

    // Closed by a quick tap before its opening has played out, it counts as read all the same.
    auto* intro = dynamic_cast<WeeklyChallengeIntroPopup*>(View(WeeklyChallengeIntroPopup::CT_VIEW_ID));
    TapButton(intro->m_okButton);
    ASSERT_TRUE(RunUntil([&] { return !intro->IsOpened(); }, 3.0));
    // The state is read afresh, since the popup has changed the stored one after the earlier copy
    // was taken.
    state = WeeklyChallengeLedger::GetCurrentState();
    state.m_displayedIntroduction = false;
    WeeklyChallengeLedger::SaveState(state, true);
    TapButton(badge->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengeIntroPopup::CT_VIEW_ID); }, 3.0));
    // The rest of the test depends on this: the popup is ready to take a tap, yet its opening has
    // not played out and has not set the mark. If the mark were already set, the final check would
    // prove nothing about closing early.
    ASSERT_FALSE(WeeklyChallengeLedger::HasDisplayedIntroduction()) << "its opening is still playing";
    // The tap goes straight to the scripted input at the button's centre and not through
    // TapButton(), while the opening is still running.
    Engine::Input::Scripted().Tap(CentreOf(intro->m_okButton->GetNode()), 1);
    ASSERT_TRUE(RunUntil([&] { return !intro->IsOpened(); }, 3.0));
    EXPECT_TRUE(WeeklyChallengeLedger::HasDisplayedIntroduction());
}

TEST_F(MetagamePopupsTest, TheLadderStacksStepOneAtTheBottomAndScrollsToTheStepInProgress)
{
    struct Case
    {
        int Rank;       // steps completed
        float Position; // normalised, 0 the bottom
    };
    // The position is the rank divided by the number of steps, except that the list is at the very
    // top once the step in progress is the last one. Rank 5 of 10 gives 0.5, while rank 9 gives
    // 1.0 and not 0.9.
    const Case cases[] = {{0, 0.0f}, {5, 0.5f}, {9, 1.0f}, {10, 1.0f}};
    // Installed before the home screen opens, so that the number of steps and the amounts are
    // known and do not depend on the week. TearDown takes them away again.
    WeeklyChallengeLedger::SetRewards(CoinRewards(10));
    OpenHome();
    // View() returns the popup although it is not open yet, so one pointer serves all rows.
    auto* popup = dynamic_cast<WeeklyChallengePopup*>(View(WeeklyChallengePopup::CT_VIEW_ID));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Rank);
        // The rank is stored while the popup is closed. The popup builds its cells and chooses its
        // scroll position from the ledger as it opens, so each row needs an opening of its own.
        SetWeeklyRank(c.Rank);
        m_refs.UI->OpenViewAdditive(WeeklyChallengePopup::CT_VIEW_ID);
        ASSERT_TRUE(
            RunUntil([&] { return IsReady(WeeklyChallengePopup::CT_VIEW_ID) && Standing(*popup); }, 4.0));
        EXPECT_NEAR(popup->m_scroll->VerticalNormalizedPosition(), c.Position, 0.01f);

        // The cells run from the top of the list to the bottom, while the ranks run upwards. The
        // front cell is therefore step 10, the grand prize, and the back cell is step 1.
        const auto& cells = popup->Cells();
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells.back()->ShownStep().Rank, 1) << "step 1 at the bottom";
        EXPECT_EQ(cells.front()->ShownStep().Rank, 10);
        EXPECT_TRUE(cells.front()->IsGrandPrize());
        for (const auto* cell : cells)
            EXPECT_EQ(cell->IsGrandPrize(), cell->ShownStep().Rank == 10);
        // Every step but the grand prize shows its first payout at half size.
        EXPECT_EQ(cells.back()->RewardCounter()->GetPayout().Count, 10);
        EXPECT_FLOAT_EQ(cells.back()->RewardCounter()->GetNode()->LocalScale().x, 0.5f);

        // The week's item turns in the header while the popup is open, and goes with it.
        ASSERT_NE(popup->ItemModel(), nullptr);
        EXPECT_NE(popup->ItemModel()->GetComponent<Engine::UI::ModelImage>()->Mesh,
                  Engine::Render::kInvalidId);
        TapButton(popup->m_closeButton);
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpened(); }, 3.0));
        // Both the popup's reference and the node itself have to go. A model left in the tree
        // would pile up with every reopening, and this loop opens the popup four times.
        EXPECT_EQ(popup->ItemModel(), nullptr);
        EXPECT_EQ(popup->GetNode()->FindDeep("ItemModel"), nullptr);
    }
}

TEST_F(MetagamePopupsTest, TheGrandPrizesBandGrowsWithTheOverscrollAndItsShadowWithTheScroll)
{
    WeeklyChallengeLedger::SetRewards(CoinRewards(10));
    OpenHome();
    SetWeeklyRank(5);
    m_refs.UI->OpenViewAdditive(WeeklyChallengePopup::CT_VIEW_ID);
    auto* popup = dynamic_cast<WeeklyChallengePopup*>(View(WeeklyChallengePopup::CT_VIEW_ID));
    ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengePopup::CT_VIEW_ID) && Standing(*popup); }, 4.0));
    // The list held where a finger holds it (no pull back) while the band is read.
    popup->m_scroll->Movement = Engine::UI::ScrollRect::MovementType::Unrestricted;
    struct Case
    {
        float ContentY; // the list's top: below 0 pulled down past it
        float Height, ShadowAlpha;
    };
    // The band is 60 high at rest and grows by the distance the list is pulled down: 60 + 80 =
    // 140. Scrolling the other way leaves it at 60 and brings in the shadow instead, which has
    // reached 0.25 at 120 and stands at 0.5 by 900.
    const Case cases[] = {
        {-80.0f, 140.0f, 0.0f}, {0.0f, 60.0f, 0.0f}, {120.0f, 60.0f, 0.25f}, {900.0f, 60.0f, 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ContentY);
        // Any speed left from the previous position is removed first, or the list would drift away
        // from the set value during the frame.
        popup->m_scroll->StopMovement();
        popup->m_content->SetAnchoredPosition({0, c.ContentY});
        // One frame lets the popup read the new position and resize the header. Without it the
        // checks would still see the previous row's values.
        Frame();
        EXPECT_NEAR(popup->m_grandPrizeHeader->SizeDelta().y, c.Height, 0.5f);
        EXPECT_NEAR(popup->m_headerShadow->Alpha(), c.ShadowAlpha, 0.01f);
    }
}

TEST(WeeklyChallengeLadderTest, LockLinesRunUpThroughTheLockedStepsAndTheListRestsOnTheStepInProgress)
{
    using Status = WeeklyChallengeStep::Status;
    // Builds steps with ranks counted from 1. Those up to `rank` are completed, the next is in
    // progress and the rest are locked. With rank 5 of 5 all are completed and none is in
    // progress.
    auto ladder = [](int steps, int rank)
    {
        std::vector<WeeklyChallengeStep> out;
        for (int i = 1; i <= steps; ++i)
        {
            WeeklyChallengeStep step;
            step.Rank = i;
            step.TotalRank = steps;
            step.TotalItems = 10;
            step.CurrentStatus = i <= rank       ? Status::Completed
                                 : i == rank + 1 ? Status::InProgress
                                                 : Status::Locked;
            out.push_back(step);
        }
        return out;
    };
    // Lines[0] belongs to step 1, the lowest on screen. An empty list skips the line checks, as
    // the row with ten steps does, and leaves just the position to compare.
    struct Case
    {
        int Steps, Rank;
        std::vector<LockLine> Lines;
        float Position;
    };
    // The line starts at the step in progress. That step and the first locked one are cut at the
    // top, the last step is cut at the bottom, and those between are plain. With 5 steps and rank
    // 0: steps 1 and 2 top, 3 and 4 plain, 5 bottom. With rank 3, step 5 is both the first locked
    // and the last, and the bottom cut wins. With no locked step left there is no line.
    const Case cases[] = {
        {5,
         2,
         {LockLine::None, LockLine::None, LockLine::CutAtTop, LockLine::CutAtTop, LockLine::CutAtBottom},
         0.4f},
        {5,
         0,
         {LockLine::CutAtTop, LockLine::CutAtTop, LockLine::Plain, LockLine::Plain, LockLine::CutAtBottom},
         0.0f},
        {5,
         3,
         {LockLine::None, LockLine::None, LockLine::None, LockLine::CutAtTop, LockLine::CutAtBottom},
         0.6f},
        {5, 4, {LockLine::None, LockLine::None, LockLine::None, LockLine::None, LockLine::None}, 1.0f},
        {5, 5, {LockLine::None, LockLine::None, LockLine::None, LockLine::None, LockLine::None}, 1.0f},
        {10, 5, {}, 0.5f},
        {1, 0, {LockLine::None}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Steps) + " steps, rank " + std::to_string(c.Rank));
        const auto steps = ladder(c.Steps, c.Rank);
        for (std::size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(SW::UI::WeeklyChallengeStepCell::LockLineOf(steps, i), c.Lines[i]) << "step " << i + 1;
        // The position is rank / steps, so 2 of 5 gives 0.4, and it jumps to 1 when the last step
        // is the one in progress. A ladder of a single step starts out in that case, hence 1 at
        // rank 0.
        EXPECT_NEAR(WeeklyChallengePopup::ScrollPositionFor(steps), c.Position, 1e-5f);
    }
}

TEST_F(MetagamePopupsTest, AFullWeeklyStepLeavesTheBadgeInTheWeeklyOverlayAndIsPaidOnce)
{
    OpenHome();
    const auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
    ASSERT_TRUE(type.has_value());
    const auto step = WeeklyChallengeLedger::GetCurrentStep();
    // The test compares coins alone, so it requires that the first payout of the step's reward is
    // in coins. `step` is tested before its reward and the reward before its payouts.
    ASSERT_TRUE(step && step->Reward && step->Reward->Payouts.front().Type == PayoutType::Coins);
    const int reward = step->Reward->Payouts.front().Count;
    const int coins = Wallet::GetBalance(Currency::Coins);
    ASSERT_NE(Home().m_weeklyChallengeBadge->RewardObject(), nullptr);
    EXPECT_NE(Home().m_weeklyChallengeBadge->RewardObject()->GetComponent<SW::UI::Rewards::PayoutCounter>(),
              nullptr);

    SW::Models::Game::GameParams params = SW::Appendix::Player::GetNextGameParams();
    std::optional<SW::Models::Game::Level> level;
    ASSERT_TRUE(SW::Models::Game::Level::TryCreateFallback(params, level));
    SW::Models::Game::GameOutcome outcome;
    // Exactly as many items as the step asks for, collected in a single level, so this one result
    // completes the step.
    outcome.SpecialItems[*type] = step->TotalItems;
    // The results are handed over as the opening parameter of the main view, so the view already
    // on screen has to be closed completely and opened again with them.
    m_refs.UI->CloseView(MainView::CT_VIEW_ID);
    ASSERT_TRUE(RunUntil([&] { return !View(MainView::CT_VIEW_ID)->IsOpened(); }, 3.0));
    m_refs.UI->OpenView(
        MainView::CT_VIEW_ID,
        SW::Models::Game::GameResult{
            params, *level, {}, SW::Models::Game::GameplayStopReason::LevelSuccess, outcome, {}});
    ASSERT_TRUE(RunUntil([&] { return Home().IsApplyingResults(); }, 5.0));
    // The overlay comes and goes while the results play and has vanished by the time they end. The
    // flag is therefore set from inside the polling and checked afterwards.
    bool overlaySeen = false;
    Engine::Node* copy = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (auto* weekly = Engine::SceneManager::FindObjectOfType<SW::UI::Rewards::WeeklyRewardOverlay>())
            {
                overlaySeen = true;
                copy = copy != nullptr ? copy : weekly->CopyObject();
                // Checked on every poll that finds the overlay, so the badge's own reward has to
                // stay hidden for the overlay's whole time on screen and not just at its start.
                EXPECT_FALSE(Home().m_weeklyChallengeBadge->m_rewardRoot->ActiveSelf())
                    << "the badge's reward left";
            }
            return !Home().IsApplyingResults();
        },
        6.0));
    EXPECT_TRUE(overlaySeen);
    EXPECT_EQ(WeeklyChallengeLedger::GetCurrentState().Rank, 1);
    // The exact sum rules out a second payment, for example one when the step is booked and
    // another when the overlay delivers it.
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins + reward);
    EXPECT_TRUE(Home().m_weeklyChallengeBadge->m_rewardRoot->ActiveSelf())
        << "the next step's reward is in place";
}

TEST_F(MetagamePopupsTest, TheCrownShinesFromTheFirstWinOfAStreakAndTheWeeklyBadgeTellsWhenItIsOffline)
{
    OpenHome();
    SW::UI::CrownBadge* crown = Home().m_crownBadge;
    ASSERT_TRUE(crown->GetNode()->ActiveSelf()) << "the crown assist is open at level 40";
    // The tier is not simply the number of wins: one win gives tier 1, but four give tier 3.
    struct Case
    {
        int Wins;
        int Tier;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 3}})
    {
        SCOPED_TRACE(c.Wins);
        // A lost level comes first and ends the streak left by the previous row. Without it the
        // last row would count five wins and not four.
        CrownAssistLedger::TrackPlayedLevel(false, true);
        for (int i = 0; i < c.Wins; ++i)
            CrownAssistLedger::TrackPlayedLevel(true, true);
        // The ledger was advanced directly, without a return to the home screen, so the badge is
        // told to read it again.
        crown->Refresh();
        EXPECT_EQ(crown->ShownTier(), c.Tier);
        EXPECT_EQ(crown->m_picture->GetNode()->ActiveSelf(), c.Tier > 0);
        EXPECT_EQ(crown->PlaysEffects(), c.Tier > 0);
    }

    SW::UI::WeeklyChallengeBadge* weekly = Home().m_weeklyChallengeBadge;
    // The change is reported by hand, so the badge has to react within the call. The checks below
    // run without a frame in between.
    SW::Appendix::ConnectivityChecker::OnReachabilityChanged(Engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(weekly->m_offlineOverlay->ActiveSelf());
    EXPECT_FLOAT_EQ(weekly->m_canvasGroup->Alpha, 0.2f);
    SW::Appendix::ConnectivityChecker::OnReachabilityChanged(
        Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Coming back online has to undo both signs, the overlay and the dimming from 1.0 to 0.2.
    EXPECT_FALSE(weekly->m_offlineOverlay->ActiveSelf());
    EXPECT_FLOAT_EQ(weekly->m_canvasGroup->Alpha, 1.0f);
}

TEST_F(MetagamePopupsTest, TheCoinChallengeCountsDownItsWeekendAndThenSaysItIsOver)
{
    OpenHome();
    ASSERT_TRUE(CoinChallengeLedger::ActiveChallenge());
    TapButton(Home().m_coinChallengeBadge->m_button);
    ASSERT_TRUE(RunUntil([&] { return IsReady(CoinChallengePopup::CT_VIEW_ID); }, 3.0));
    auto* popup = dynamic_cast<CoinChallengePopup*>(View(CoinChallengePopup::CT_VIEW_ID));
    const std::string first = popup->m_timeLabel->GetText();
    // The expected text goes through the same formatter with the ledger's remaining time, so the
    // test checks that the label follows the ledger and leaves the wording to the formatter.
    EXPECT_EQ(first, SW::UI::CountdownFormat::DaysHoursMinutes(CoinChallengeLedger::GetRemainingTime()));
    // Keeps the last check meaningful: the label has to change to this text later and must not
    // show it from the start.
    EXPECT_NE(first, "Finished");
    // Two hours later the timer's ticks have moved it on; past Monday 00:00 it is over.
    Engine::Clock::Advance(2 * 3600.0);
    // Advancing the clock runs no frames. These 1.5 s let the label's timer tick, after which it
    // takes its text from the moved clock.
    Run(1.5);
    EXPECT_NE(popup->m_timeLabel->GetText(), first);
    EXPECT_EQ(popup->m_timeLabel->GetText(),
              SW::UI::CountdownFormat::DaysHoursMinutes(CoinChallengeLedger::GetRemainingTime()));
    // Counted from a Friday, four more days end on Tuesday at the earliest, so the weekend is over
    // whatever the time of day.
    Engine::Clock::Advance(4 * 86400.0);
    Run(1.5);
    EXPECT_EQ(popup->m_timeLabel->GetText(), "Finished");
}

#ifdef TUMBLE_PROFILE_BINARY
// A save made with tumble-profile: level 30 won with the stars of a star chest, three level chests,
// a weekend's coin step and the first daily gift due. Each is claimed through the screen, and the
// profile afterwards shows every payout booked once.
class MetagameClaimsRunTest : public MetagamePopupsTest
{
protected:
    // The tool gets this same moment through --now. Were the two clocks to differ, the tool and
    // the screen could disagree on the weekend and on which daily gift is due.
    static constexpr long long CT_NOW = 1'800'000'000; // the fixture's clock: a Friday

    void PrepareSave(const std::filesystem::path& dir) override
    {
        // Winning levels 1 to 29 in order brings the reached level to 30, which the test checks
        // first. The special coins come with the last win alone, and the 60 of them complete one
        // step of the weekend's coin challenge.
        for (int rank = 1; rank <= 29; ++rank)
        {
            const std::string specials = rank == 29 ? " --special Special_Coin=60" : "";
            ASSERT_EQ(Profile(dir, "win " + std::to_string(rank) + " 20" + specials, nullptr), 0) << rank;
        }
    }
    // The tool's status; its report (stdout) in `output`.
    static int Profile(const std::filesystem::path& dir, const std::string& command, std::string* output)
    {
        // The directory is put in single quotes so that the shell keeps a path with spaces
        // together. Error output is dropped, so that the text returned is the report alone and can
        // be parsed as JSON.
        const std::string line = std::string(TUMBLE_PROFILE_BINARY) + " --data-dir '" + dir.string() +
                                 "' --now " + std::to_string(CT_NOW) + " " + command + " 2>/dev/null";
        std::FILE* pipe = ::popen(line.c_str(), "r");
        // -1 stands for a shell that could not be started. Callers compare the result with 0, so
        // it counts as a failure like any other status.
        if (pipe == nullptr)
            return -1;
        std::string text;
        char buffer[4096];
        // The output is read to its end before the pipe is closed, so a report larger than the
        // pipe's buffer cannot hold the tool up. Lines longer than the array arrive in pieces and
        // are joined again.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        const int status = ::pclose(pipe);
        if (output != nullptr)
            *output = text;
        // pclose() returns a wait status and not the exit code itself, so the code is extracted
        // from it: an exit with 1 typically arrives as 256.
        return WEXITSTATUS(status);
    }
};

TEST_F(MetagameClaimsRunTest, EveryRewardDueOnAProfileMadeSaveIsClaimedOnScreenAndBookedOnce)
{
    std::string before;
    // This report is taken before anything is opened on screen and is the baseline for every sum
    // at the end.
    ASSERT_EQ(Profile(m_dir, "show", &before), 0);
    const Engine::Json start = Engine::Json::parse(before);
    // These assertions check the prepared save itself. If one fails, the fault lies in the
    // preparation, and the claims below would have nothing to collect.
    ASSERT_EQ(start["player"]["CurrentReachedLevel"], 30);
    ASSERT_TRUE(start["ledgers"]["level-chest"]["claimable"].get<bool>());
    ASSERT_TRUE(start["ledgers"]["star-chest"]["claimable"].get<bool>());
    ASSERT_TRUE(start["ledgers"]["coin-challenge"]["claimable"].get<bool>());
    ASSERT_EQ(start["ledgers"]["daily-gift"]["claimable_day"], 1);

    m_refs.UI->OpenView(MainView::CT_VIEW_ID);
    ASSERT_TRUE(RunUntil([&] { return IsReady(MainView::CT_VIEW_ID); }, 5.0));
    // The introduction is unread on this save and comes up by itself, so it has to be closed
    // before the badges are tapped.
    ASSERT_TRUE(RunUntil([&] { return IsReady(WeeklyChallengeIntroPopup::CT_VIEW_ID); }, 3.0));
    TapButton(
        dynamic_cast<WeeklyChallengeIntroPopup*>(View(WeeklyChallengeIntroPopup::CT_VIEW_ID))->m_okButton);
    ASSERT_TRUE(RunUntil([&] { return OpenPopup() == nullptr; }, 3.0));

    std::map<PayoutType, int> paid;
    // Serves all four badges and adds what each overlay shows to `paid`. An ASSERT inside the
    // lambda leaves the lambda only, and the test then goes on after the call.
    auto collect = [&](SW::UI::MissionBadge* badge)
    {
        TapButton(badge->m_button);
        // The daily gift has its popup between the badge and the overlay, while the other badges
        // lead to the overlay directly. For those this wait runs out after a second with nothing
        // tapped, which is expected.
        if (auto* gift = dynamic_cast<DailyGiftPopup*>(View(DailyGiftPopup::CT_VIEW_ID));
            RunUntil([&] { return IsReady(DailyGiftPopup::CT_VIEW_ID); }, 1.0))
            TapButton(gift->ClaimableButton()->m_button);
        ASSERT_TRUE(WaitForOverlay());
        // The counters are read before the overlay is collected, because it no longer exists
        // afterwards.
        for (const auto& [type, count] : Shown(*Overlay()))
            paid[type] += count;
        ASSERT_TRUE(CollectOverlay());
    };
    int chests = 0;
    // One claim takes one chest, so the badge stays on until the last is taken. The limit of 5
    // ends the loop if the badge never clears, and the count below then fails.
    while (Home().m_levelChestBadge->IsClaim() && chests < 5)
    {
        collect(Home().m_levelChestBadge);
        ++chests;
    }
    EXPECT_EQ(chests, 3) << "levels 10, 20 and 30";
    collect(Home().m_starChestBadge);
    collect(Home().m_coinChallengeBadge);
    collect(Home().m_dailyGiftBadge);
    // With the last claims made, no badge may still offer one. This is the screen's view of what
    // the report confirms below.
    for (SW::UI::MissionBadge* badge : {Home().m_levelChestBadge, Home().m_starChestBadge,
                                        Home().m_coinChallengeBadge, Home().m_dailyGiftBadge})
        EXPECT_FALSE(badge->IsClaim());
    Run(2.0);

    std::string after;
    // The tool is a separate process, so this second report holds what the game has written to the
    // save directory by now and not what it keeps in memory.
    ASSERT_EQ(Profile(m_dir, "show", &after), 0);
    const Engine::Json end = Engine::Json::parse(after);
    const auto& ledgers = end["ledgers"];
    EXPECT_EQ(ledgers["level-chest"]["state"]["Rank"], 3);
    EXPECT_EQ(ledgers["star-chest"]["state"]["Rank"], 1);
    // One chest used up its stars exactly, leaving nothing over towards the next.
    EXPECT_EQ(ledgers["star-chest"]["state"]["Progress"], 0);
    EXPECT_EQ(ledgers["coin-challenge"]["state"]["Rank"], 1);
    EXPECT_EQ(ledgers["daily-gift"]["state"]["ClaimedDays"], 1);
    // The wallet grew by exactly what the overlays showed.
    const std::pair<const char*, PayoutType> wallet[] = {
        {"Coins", PayoutType::Coins},          {"Jokers_A", PayoutType::Jokers_A},
        {"Jokers_B", PayoutType::Jokers_B},    {"Jokers_C", PayoutType::Jokers_C},
        {"Jokers_D", PayoutType::Jokers_D},    {"Boosters_A", PayoutType::Boosters_A},
        {"Boosters_B", PayoutType::Boosters_B}};
    // A currency that no overlay showed gets a 0 from paid[type], so its balance has to be
    // unchanged. A payout booked twice or never would break the sum for its currency.
    for (const auto& [name, type] : wallet)
        EXPECT_EQ(end["wallet"][name].get<int>(), start["wallet"][name].get<int>() + paid[type]) << name;
    // At least 70 coins. The chests' own coins come on top, so this is a lower bound, which keeps
    // the comparison above from passing with no coins collected at all.
    EXPECT_EQ(paid[PayoutType::Coins] >= 50 + 20, true)
        << "the coin step's 50 and the first gift's 20 at least";
}

#endif

} // namespace
