/*
 * Drives the reward overlay from display to destruction on a headless app, with scripted taps and
 * fixed frame steps in place of a player. The static display calls of OverlayManager build the
 * overlay from the container and template that SetUp puts on the manager. The overlay then goes
 * through states 0, 1 and 2: one tap opens the container, the next pays the reward out, and after
 * that the overlay closes itself. Between taps a test has to step frames until IsClickable,
 * because a tap during an animation does nothing.
 */
#include "UI/Rewards/RewardOverlay.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "RewardsFixture.hpp"
#include "UI/Rewards/PayoutCounter.hpp"
#include "UI/Rewards/SafeVault.hpp"

#include <string>
#include <vector>

using namespace SW::UI::Rewards;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;
using Norva::Features::Economy::Reward;
using Norva::Features::Economy::Wallet;
using Norva::UI::OverlayManager;

namespace
{
class RewardOverlayTest : public RewardsFixture
{
protected:
    void SetUp() override
    {
        RewardsFixture::SetUp();
        Wallet::CreditCurrencyInitialBalancesEventually();
        Engine::Node* overlays = Child("Overlays");
        overlays->GetComponent<Engine::UI::RectTransform>()->Stretch();
        m_manager =
            Engine::SceneManager::ActiveScene()->CreateNode("OverlayManager")->AddComponent<OverlayManager>();
        m_manager->m_container = overlays;
        m_manager->m_rewardOverlayTemplate = RewardOverlay::CreateTemplate();
    }

    // Coins, a joker and a timed payout, so that one reward touches two wallet balances and the
    // lives state, and three counters show the delay between their flights.
    static std::shared_ptr<Reward> ThreePayouts()
    {
        return Reward::Create({Payout{PayoutType::Coins, 250}, Payout{PayoutType::Jokers_A, 2},
                               Payout{PayoutType::LimitedTimeInfiniteLives, 30}});
    }
    // A finger on the overlay, above the chest: the backdrop takes it.
    void Tap(RewardOverlay*)
    {
        // The overlay argument is unused: the touch goes through the input system at a screen
        // position, x 540 being the middle of the 1080 wide screen. Frames are stepped until the
        // script has run out, so a Tap also lets animation time pass.
        Engine::Input::Scripted().Tap({540, 1750});
        while (!Engine::Input::ScriptFinished())
            m_app->Step(CT_FRAME);
    }
    static std::string Instruction(RewardOverlay* overlay) { return overlay->m_instructionLabel->GetText(); }

    // These members are built before SetUp runs and outlive TearDown, so the preference store and
    // the clock are in place from the wallet's first credit until the app is gone.
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{1'700'000'000};
    Norva::Features::Timers::TimerManager m_timers;
    OverlayManager* m_manager = nullptr;
};
} // namespace

TEST_F(RewardOverlayTest, ThreeTapsOpenFlyAndDeliverTheReward)
{
    std::vector<std::string> calls;
    RewardOverlay* overlay = OverlayManager::DisplayTreasure(
        TreasureChest::Type::LevelChest, ThreePayouts(), "reward", "levelchest",
        [&] { calls.push_back("open"); }, [&] { calls.push_back("claim"); },
        [&] { calls.push_back("close"); });
    ASSERT_NE(overlay, nullptr);
    // The overlay is destroyed after closing, so its end is observed through a weak reference; the
    // raw pointer must not be used by then.
    auto weak = overlay->GetNode()->WeakFromThis();

    // Opening: the chest alone, one placeholder and one hidden counter per payout.
    EXPECT_EQ(overlay->State(), 0);
    EXPECT_EQ(Instruction(overlay), "Tap to open");
    EXPECT_TRUE(overlay->m_treasureChest->GetNode()->ActiveSelf());
    EXPECT_FALSE(overlay->m_giftBox->GetNode()->ActiveSelf());
    EXPECT_FALSE(overlay->m_safeVault->GetNode()->ActiveSelf());
    ASSERT_EQ(overlay->Placeholders().size(), 3u);
    ASSERT_EQ(overlay->Counters().size(), 3u);
    for (PayoutCounter* counter : overlay->Counters())
        EXPECT_FALSE(counter->GetNode()->ActiveSelf());
    EXPECT_FALSE(overlay->IsClickable());
    Tap(overlay); // during the open animation: nothing
    EXPECT_EQ(overlay->State(), 0);

    StepUntil([&] { return overlay->IsClickable(); }, 2.0f);
    ASSERT_TRUE(overlay->IsClickable());
    EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
    EXPECT_TRUE(overlay->m_treasureChest->m_animation->IsPlaying("TreasureChest_Idle_ANIM"));

    // First tap: the chest opens, then the counters fly to their placeholders.
    Tap(overlay);
    EXPECT_EQ(overlay->State(), 1);
    EXPECT_EQ(Instruction(overlay), "Tap to collect");
    EXPECT_FALSE(overlay->IsClickable());
    EXPECT_TRUE(overlay->m_treasureChest->m_animation->IsPlaying("TreasureChest_Opening_ANIM"));
    // Counted from the end of the tap's own frames. The opening lasts 1.15 s and the first counter
    // follows 0.2 s later, so about 1.35 s is expected; the tolerance of 0.06 s is a little over
    // three frames.
    const float revealed = StepUntil([&] { return overlay->Counters()[0]->GetNode()->ActiveSelf(); }, 3.0f);
    EXPECT_NEAR(revealed, 1.15f + 0.2f, 0.06f); // the opening's end and 0.2 s
    // Counting starts again at zero when the first counter appears. A flight lasts 0.5 s and each
    // of the two later counters starts 0.05 s after the one before, which gives 0.6 s until the
    // overlay takes taps again.
    const float clickable = StepUntil([&] { return overlay->IsClickable(); }, 3.0f);
    EXPECT_NEAR(clickable, 0.5f + 2 * 0.05f, 0.06f); // the last counter starts 0.1 s late
    m_app->Step(CT_FRAME);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const Engine::Vector3 at = overlay->Counters()[i]->GetNode()->Position();
        const Engine::Vector3 slot = overlay->Placeholders()[i]->GetNode()->Position();
        EXPECT_NEAR(at.x, slot.x, 1.0f) << i;
        EXPECT_NEAR(at.y, slot.y, 1.0f) << i;
    }
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 100); // nothing delivered yet

    // Second tap: delivered without the wallet's event; each payout flies to its counter, from
    // where its counter stands on the overlay.
    int balanceEvents = 0;
    auto balance = Wallet::OnCurrencyBalanceChanged.Subscribe([&](int, int, Currency) { ++balanceEvents; });
    std::vector<Currency> flights;
    std::vector<Engine::Vector3> sources;
    auto flightsToken = SW::Appendix::AnimationBroadcaster::OnInterfaceCurrencyAnimationRequested.Subscribe(
        [&](int, Currency currency, std::optional<float>, Engine::Vector3 source, auto&&...)
        {
            flights.push_back(currency);
            sources.push_back(source);
        });
    // The positions are noted before the tap, because Tap steps frames in which the counters may
    // already change.
    std::vector<Engine::Vector3> counterPositions;
    for (auto* counter : overlay->Counters())
        counterPositions.push_back(counter->GetNode()->Position());
    Tap(overlay);
    EXPECT_EQ(overlay->State(), 2);
    EXPECT_EQ(Instruction(overlay), "");
    // The wallet held 100 coins and 4 jokers, so payouts of 250 and 2 make 350 and 6. They are
    // already in the wallet in state 2, before the overlay closes.
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 350);
    EXPECT_EQ(Wallet::GetBalance(Currency::Jokers_A), 6);
    EXPECT_TRUE(Norva::Features::Lives::LivesManager::IsInfiniteMode());
    EXPECT_EQ(balanceEvents, 0);
    // One flight per payout, in payout order; the timed infinite lives fly as the Lives currency.
    EXPECT_EQ(flights, (std::vector<Currency>{Currency::Coins, Currency::Jokers_A, Currency::Lives}));
    ASSERT_EQ(sources.size(), counterPositions.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_NEAR(sources[i].x, counterPositions[i].x, 0.5f) << i;
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "claim"}));
    Tap(overlay); // a third tap does nothing more
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 350);

    StepUntil([&] { return calls.size() == 3; }, 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "claim", "close"}));
    m_app->Step(CT_FRAME);
    // Destroyed may mean freed, or only marked as destroyed while something still holds the node,
    // so both count.
    EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed());
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, ""), 0u);
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Warning, ""), 0u);
}

TEST_F(RewardOverlayTest, EachDisplayShowsItsOwnContainerAndOnePlaceholderPerPayout)
{
    // No frame is stepped in this test, so what it checks must be in place when the display call
    // returns. Both overlays exist at once and must not share containers or lists.
    const auto one = Reward::Create(Payout{PayoutType::Coins, 2501});
    RewardOverlay* gift = OverlayManager::DisplayGift(GiftBox::Type::TierDaily, one, "reward", "daily_D3");
    RewardOverlay* vault = OverlayManager::DisplaySafeVault(ThreePayouts(), "reward", "vault");
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(vault, nullptr);
    EXPECT_TRUE(gift->m_giftBox->GetNode()->ActiveSelf());
    EXPECT_FALSE(gift->m_treasureChest->GetNode()->ActiveSelf());
    EXPECT_EQ(gift->m_giftBox->CurrentType(), GiftBox::Type::TierDaily);
    EXPECT_EQ(gift->Container(), gift->m_giftBox);
    EXPECT_EQ(gift->Placeholders().size(), 1u);
    EXPECT_EQ(gift->Counters().size(), 1u);
    EXPECT_EQ(gift->Counters()[0]->PictureName(), "rewards/icons/coins_4");
    EXPECT_TRUE(vault->m_safeVault->GetNode()->ActiveSelf());
    EXPECT_FALSE(vault->m_giftBox->GetNode()->ActiveSelf());
    EXPECT_EQ(vault->Container(), vault->m_safeVault);
    EXPECT_EQ(vault->Placeholders().size(), 3u);
}

TEST_F(RewardOverlayTest, WithoutARewardItSaysSoAndStillCloses)
{
    int closed = 0;
    // A null reward is logged as an error, yet the overlay is still built, with no placeholders.
    // It needs the same two taps as a full one and has to cope with the empty open and claim
    // callbacks.
    RewardOverlay* overlay = OverlayManager::DisplayTreasure(TreasureChest::Type::Generic, nullptr, "reward",
                                                             "x", {}, {}, [&] { ++closed; });
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, "without a reward"), 1u);
    EXPECT_TRUE(overlay->Placeholders().empty());
    StepUntil([&] { return overlay->IsClickable(); }, 2.0f);
    Tap(overlay);
    StepUntil([&] { return overlay->IsClickable(); }, 3.0f);
    Tap(overlay);
    StepUntil([&] { return closed > 0; }, 3.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardOverlayTest, WithoutATemplateNothingOpensAndTheReasonIsLogged)
{
    m_manager->m_rewardOverlayTemplate = nullptr;
    EXPECT_EQ(OverlayManager::DisplaySafeVault(ThreePayouts(), "reward", "x"), nullptr);
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, "reward overlay template"), 1u);
}
