/*
 * Runs the home screen: level, play button and feature badges, plus the sequence that credits a
 * finished game to the feature ledgers. Open syncs the ledgers and draws the badges before a new
 * result is credited, then ApplyGameResults flies the gains to the badges and ends in
 * TriggerEventsIfNeeded, which may open a popup. While the view is enabled, ledger, timer, locale
 * and level-cache events call the Refresh methods, which read the state anew each time. Navigation
 * is locked when a result arrives and released by the last step of the sequence, so the two have
 * to stay paired.
 */
#include "Controllers/Views/HomeView.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/ConnectivityChecker.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/LevelProvider.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/AppRatingPopup.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/CoinChallengePopup.hpp"
#include "Controllers/Views/DailyGiftPopup.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/LevelChestPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/OutOfLifePopup.hpp"
#include "Controllers/Views/StarChestPopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Controllers/Views/WeeklyChallengePopup.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/PayoutProvider.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/ItemType.hpp"
#include "UI/CrownBadge.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ItemCounter.hpp"
#include "UI/MissionBadge.hpp"
#include "UI/QualifierButton.hpp"
#include "UI/Rewards/TreasureChest.hpp"
#include "UI/StarCounter.hpp"
#include "UI/TimeSpanExtensions.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"
#include "UI/WeeklyChallengeBadge.hpp"
#include "UI/WeeklyChallengeLockedBadge.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using Appendix::Timeline;
using Models::Game::ItemType;
using Norva::Features::Lives::LivesManager;
using namespace Norva::Features::Metagameplay;
using Norva::UI::UIManager;
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::UIText;
using Feature = Appendix::Timeline::Feature;

namespace
{
// An item type absent from the result counts as 0, and a negative count is raised to 0, so callers
// only need to test for more than zero.
std::int32_t CountOf(const Models::Game::GameResult& result, ItemType type)
{
    const auto it = result.Outcome.SpecialItems.find(type);
    return it == result.Outcome.SpecialItems.end() ? 0 : std::max(0, it->second);
}

std::string Shortest(std::chrono::seconds span)
{
    return SW::UI::TimeSpanExtensions::ShortestForm(span, SW::UI::TimeSpanExtensions::UnitMask::DHM, true);
}

void SetShown(Engine::Component* badge, bool shown)
{
    if (badge != nullptr)
        badge->GetNode()->SetActive(shown);
}

// A flying counter starts one badge width right of (or below) its badge.
Engine::Vector3 Offset(Engine::Node* node, Engine::Vector3 direction)
{
    const auto* rect = node->GetComponent<Engine::UI::RectTransform>();
    // The longer side is used for both directions: a badge of 210 by 290 moves the start by 290.
    // Without a RectTransform 100 is assumed.
    const float size = rect != nullptr ? std::max(rect->GetRect().width, rect->GetRect().height) : 100.0f;
    return node->Position() + direction * size;
}

// Opens a popup over the current view through the global manager, without parameters. If there is
// no manager the request is logged and dropped.
void OpenAdditive(const char* viewId)
{
    if (UIManager* ui = UIManager::Instance())
        ui->OpenViewAdditive(viewId, {});
    else
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("no view manager to open \"{0}\"", viewId));
}
} // namespace

// Brings the ledgers of usable features up to date before RefreshUI reads them, so the badges do
// not start with stale state. What follows depends on the parameter: a GameResult starts the
// crediting sequence, anything else, including an empty value, goes straight to the event check.
void HomeView::Open(std::any _parameters)
{
    BaseView::Open(_parameters);
    if (Timeline::CanUseFeature(Feature::CoinChallenge))
        CoinChallengeLedger::Sync();
    if (Timeline::CanUseFeature(Feature::WeeklyChallenge))
        WeeklyChallengeLedger::Sync();
    if (Timeline::CanUseFeature(Feature::DailyGift))
        DailyGiftLedger::Sync();
    RefreshUI();
    if (const auto* result = std::any_cast<Models::Game::GameResult>(&_parameters))
    {
        if (m_navView != nullptr)
            m_navView->ToggleInteraction(false);
        // The callback runs after Open has returned and its parameter is gone, so it captures a
        // copy and not the pointer into _parameters.
        const Models::Game::GameResult copy = *result;
        OpenAnimated([this, copy] { m_results = ApplyGameResults(copy); });
    }
    else
        OpenAnimated([this] { TriggerEventsIfNeeded(false); });
}

// Redraws the whole screen without badge animations. It serves for opening, for a change of
// language and as the last step of TriggerEventsIfNeeded.
void HomeView::RefreshUI()
{
    if (m_levelCounter != nullptr)
        m_levelCounter->SetText(
            Engine::Format(UIText::Localize("level.format"), Appendix::Player::CurrentReachedLevel()));
    RefreshPlayButton();
    RefreshStarChestBadge(false);
    RefreshDailyGiftBadge(false);
    RefreshLevelChestBadge(false);
    RefreshWeeklyChallengeBadge(false);
    RefreshCoinChallengeBadge(false);
    if (m_crownBadge != nullptr)
        m_crownBadge->Refresh();
}

// Styles the play button after the difficulty of the next level. Only the cache is consulted, so
// the difficulty is first reset to Unspecified and stays so if the level is not there yet; the
// OnCacheUpdated subscription calls this again once the cache changes.
void HomeView::RefreshPlayButton()
{
    std::optional<Models::Game::Level> level;
    m_shownDifficulty = Models::Game::Difficulty::Unspecified;
    if (Appendix::LevelProvider::Instance().TryGetCachedLevel(Appendix::Player::GetNextGameParams(), level) &&
        level)
        m_shownDifficulty = level->Configuration.Difficulty;
    if (m_playButton != nullptr)
        m_playButton->Setup(m_shownDifficulty);
}

// The title depends on the state: a claim text when a gift is ready, otherwise the time left if
// the ledger knows one, otherwise the plain feature name. The ticking gift timer calls this
// repeatedly to keep the time current.
void HomeView::RefreshDailyGiftBadge(bool _animated)
{
    const bool shown = Timeline::CanUseFeature(Feature::DailyGift);
    SetShown(m_dailyGiftBadge, shown);
    if (!shown || m_dailyGiftBadge == nullptr)
        return;
    const bool claimable = DailyGiftLedger::Claimable();
    std::string title;
    if (claimable)
        title = UIText::Localize("btn.claim");
    else if (const auto remaining = DailyGiftLedger::GetRemainingTimeUntilNextGift())
        title = Shortest(*remaining);
    else
        title = UIText::Localize("daily.gift.title");
    m_dailyGiftBadge->Setup(title, DailyGiftLedger::ProgressUntilNextGift(), claimable, _animated, 0.2f);
}

// The badge is hidden as soon as the feature is unusable, and then the ledger is not read at all.
// The level chest badge follows the same pattern.
void HomeView::RefreshStarChestBadge(bool _animated)
{
    const bool shown = Timeline::CanUseFeature(Feature::StarChest);
    SetShown(m_starChestBadge, shown);
    if (!shown || m_starChestBadge == nullptr)
        return;
    const bool claimable = StarChestLedger::Claimable();
    m_starChestBadge->Setup(UIText::Localize(claimable ? "btn.claim" : "badge.stars.chest"),
                            StarChestLedger::CurrentProgress(), claimable, _animated, 0.5f);
}

void HomeView::RefreshLevelChestBadge(bool _animated)
{
    const bool shown = Timeline::CanUseFeature(Feature::LevelChest);
    SetShown(m_levelChestBadge, shown);
    if (!shown || m_levelChestBadge == nullptr)
        return;
    const bool claimable = LevelChestLedger::Claimable();
    m_levelChestBadge->Setup(UIText::Localize(claimable ? "btn.claim" : "badge.level.chest"),
                             LevelChestLedger::CurrentProgress(), claimable, _animated, 0.5f);
}

// Needs a running challenge as well as the usable feature, since the remaining time shown as title
// would mean nothing without one. When a reward is waiting, the title becomes the claim text and
// the bar is forced to 1.0 whatever progress the ledger reports.
void HomeView::RefreshCoinChallengeBadge(bool _animated)
{
    const bool shown =
        Timeline::CanUseFeature(Feature::CoinChallenge) && CoinChallengeLedger::ActiveChallenge();
    SetShown(m_coinChallengeBadge, shown);
    if (!shown || m_coinChallengeBadge == nullptr)
        return;
    const bool claimable = CoinChallengeLedger::Claimable();
    m_coinChallengeBadge->Setup(
        claimable ? UIText::Localize("btn.claim") : Shortest(CoinChallengeLedger::GetRemainingTime()),
        claimable ? 1.0f : CoinChallengeLedger::CurrentProgress(), claimable, _animated, 0.2f);
}

// Chooses between two badges in the same place. An unusable feature shows the locked badge, a
// usable one the normal badge, and once all steps are complete neither is shown.
void HomeView::RefreshWeeklyChallengeBadge(bool _animated)
{
    const bool usable = Timeline::CanUseFeature(Feature::WeeklyChallenge);
    const bool shown = usable && !WeeklyChallengeLedger::HasCompleteAllSteps();
    SetShown(m_weeklyChallengeBadge, shown);
    if (shown && m_weeklyChallengeBadge != nullptr)
        m_weeklyChallengeBadge->Refresh(_animated);
    SetShown(m_weeklyChallengeLockedBadge, !usable);
    if (m_weeklyChallengeLockedBadge != nullptr)
        m_weeklyChallengeLockedBadge->Refresh();
}

// Builds one timeline in which each gain flies to its badge and is credited shortly before it
// lands. Flights last 0.5 s, the credit comes at 0.4 and the counter is destroyed at 0.55. The
// variable pos staggers the flights: with level chest, coins and weekly items all present, coins
// start at 0.4 and weekly items at 0.6. The callbacks run after this method returns, so they
// capture plain values and never the result reference.
Engine::Sequence HomeView::ApplyGameResults(const Models::Game::GameResult& result)
{
    Engine::Sequence timeline = Engine::Sequence::Create();
    float pos = 0.0f;
    Engine::Node* layer = m_flyingLayer != nullptr ? m_flyingLayer : GetNode();

    if (Timeline::CanUseFeature(Feature::StarChest) && result.Outcome.Stars > 0 &&
        m_starChestBadge != nullptr)
    {
        const std::int32_t stars = result.Outcome.Stars;
        UIBuilder node = UIBuilder(layer).Place("FlyingStars", {0.5f, 0.5f}, {150, 150});
        node.Child("Icon").Icon(SW::UI::HudIcons::CT_STAR);
        node.Node()->AddComponent<Engine::UI::CanvasGroup>();
        auto* counter = node.Node()->AddComponent<SW::UI::StarCounter>();
        counter->m_label = node.Child("Count", 0, 0, 0, 0).Value(60, UISkin::OnColor);
        counter->m_canvasGroup = node.Node()->GetComponent<Engine::UI::CanvasGroup>();
        counter->SetCount(stars);
        Engine::Node* badge = m_starChestBadge->GetNode();
        timeline.Insert(0.0f, counter->Tween_MoveTo(badge->Position(), Offset(badge, {1, 0, 0}), 0.5f));
        // The ledger is credited only now, so the badge still shows the old progress while the
        // stars are in the air. The badge is then refreshed with animation to make the bar grow on
        // arrival.
        timeline.InsertCallback(0.4f,
                                [this, stars]
                                {
                                    Feedbacks::GainProgress();
                                    StarChestLedger::CreditStars(stars, false);
                                    RefreshStarChestBadge(true);
                                });
        timeline.InsertCallback(0.55f, [node = node.Node()] { Engine::Node::Destroy(node); });
    }
    if (Timeline::CanUseFeature(Feature::LevelChest))
    {
        // The reached level comes from the player and not from the result. No counter flies here;
        // the badge simply advances at 0.6 s, just after the stars have been removed.
        const std::int32_t level = Appendix::Player::CurrentReachedLevel();
        timeline.InsertCallback(0.6f,
                                [this, level]
                                {
                                    Feedbacks::GainProgress();
                                    LevelChestLedger::ReachLevel(level, false);
                                    RefreshLevelChestBadge(true);
                                });
        pos = 0.2f;
    }
    if (Timeline::CanUseFeature(Feature::CoinChallenge) && CoinChallengeLedger::ActiveChallenge())
    {
        if (const std::int32_t coins = CountOf(result, ItemType::Special_Coin);
            coins > 0 && m_coinChallengeBadge != nullptr)
        {
            // Adds to pos only when coins really fly, so a missing gain leaves no pause. Following
            // the level chest step this gives 0.4, with the credit at 0.8 and the removal at 0.95;
            // without that step each time is 0.2 earlier.
            pos += 0.2f;
            auto* counter = SW::UI::ItemCounter::Create(layer, 150, false, false);
            counter->SetCount(coins, ItemType::Special_Coin);
            Engine::Node* badge = m_coinChallengeBadge->GetNode();
            timeline.Insert(pos, counter->Tween_MoveTo(badge->Position(), Offset(badge, {1, 0, 0}), 0.5f));
            timeline.InsertCallback(pos + 0.4f,
                                    [this, coins]
                                    {
                                        Feedbacks::GainCoins();
                                        CoinChallengeLedger::CreditUnits(coins, false);
                                        RefreshCoinChallengeBadge(true);
                                    });
            timeline.InsertCallback(pos + 0.55f,
                                    [node = counter->GetNode()] { Engine::Node::Destroy(node); });
        }
    }
    if (Timeline::CanUseFeature(Feature::WeeklyChallenge) && !WeeklyChallengeLedger::HasCompleteAllSteps())
    {
        const auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
        // Without a current item type the count is 0, so the dereferences of type further down are
        // reached only when it holds a value.
        std::int32_t count = type ? CountOf(result, *type) : 0;
        if (count > 0 && m_weeklyChallengeBadge != nullptr)
        {
            // An active combo doubles the items before they are credited and displayed: 3
            // collected items fly as 6.
            if (WeeklyChallengeLedger::IsComboActive())
                count *= 2;
            // Unlike stars and coins, these items are credited while the timeline is being built,
            // because CanLevelUp below has to see the new total to decide whether the reward step
            // is added. Only the badge refresh waits for the counter to land.
            WeeklyChallengeLedger::CreditItems(count, *type, false);
            pos += 0.2f;
            auto* counter = SW::UI::ItemCounter::Create(layer, 150, false, false);
            counter->SetCount(count, *type);
            Engine::Node* receiver = m_weeklyChallengeBadge->m_particleReceiver != nullptr
                                         ? m_weeklyChallengeBadge->m_particleReceiver
                                         : m_weeklyChallengeBadge->GetNode();
            timeline.Insert(pos,
                            counter->Tween_MoveTo(receiver->Position(), Offset(receiver, {0, -1, 0}), 0.5f));
            timeline.InsertCallback(pos + 0.4f,
                                    [this]
                                    {
                                        Feedbacks::GainProgress();
                                        RefreshWeeklyChallengeBadge(true);
                                    });
            timeline.InsertCallback(pos + 0.55f,
                                    [node = counter->GetNode()] { Engine::Node::Destroy(node); });
            if (WeeklyChallengeLedger::CanLevelUp())
            {
                // The step's reward leaves the badge, is handed over in the middle and the ladder
                // moves on; the timeline lasts while it plays.
                timeline.InsertCallback(pos + 1.0f, [this] { ShowWeeklyReward(); });
                // An empty callback that does nothing but lengthen the timeline. It leaves the
                // reward one second to play before the closing steps appended below release
                // navigation and possibly open a popup.
                timeline.InsertCallback(pos + 2.0f, [] {});
            }
        }
    }
    // Appending places these steps after whatever was inserted above, so navigation returns only
    // when all gains are settled. With nothing to show, the timeline is just this 0.1 s and the
    // callback still runs.
    timeline.AppendInterval(0.1f);
    timeline.AppendCallback(
        [this]
        {
            if (m_navView != nullptr)
                m_navView->ToggleInteraction(true);
            TriggerEventsIfNeeded(true);
        });
    // Binds the timeline to the view's node, because its callbacks use this view.
    timeline.SetLink(GetNode());
    return timeline;
}

// Hands over the reward of the completed weekly step. The badge hides its own reward while the
// overlay moves a copy of it; the first callback delivers the payouts and advances the ladder, the
// second shows the next step's reward in the badge. ApplyGameResults calls this one second after
// the counter's flight begins.
void HomeView::ShowWeeklyReward()
{
    if (m_weeklyChallengeBadge == nullptr)
        return;
    Engine::Node* source = m_weeklyChallengeBadge->RewardObject();
    m_weeklyChallengeBadge->ToggleRewardDisplay(false);
    m_weeklyReward = Norva::UI::OverlayManager::TweenDisplayWeeklyReward(
        source, 1.0f,
        [](Engine::Node* copy)
        {
            // The step has to be read before LevelUp, which makes the next step the current one;
            // in the opposite order the wrong reward would be paid. Its rank goes into the
            // delivery label, for example weekly_R3 for rank 3.
            if (const auto step = WeeklyChallengeLedger::GetCurrentStep(); step && step->Reward != nullptr)
            {
                Norva::Features::Economy::PayoutProvider::Instance().Deliver(
                    *step->Reward, false, CT_REWARD_ITEM_TYPE, Engine::Format("weekly_R{0}", step->Rank));
                for (const auto& payout : step->Reward->Payouts)
                    Appendix::AnimationBroadcaster::AnimatePayout(payout, copy, 1.0f);
            }
            // Stands outside the condition so that a step without a reward still moves the ladder
            // on.
            WeeklyChallengeLedger::LevelUp();
        },
        [this]
        {
            // The next step's reward takes the place of the one handed over.
            m_weeklyChallengeBadge->ToggleRewardDisplay(true);
            RefreshWeeklyChallengeBadge(true);
        });
    // An invalid sequence means the overlay is not playing, so its callbacks cannot be counted on.
    // The same steps then run here at once in the same order: deliver, level up, show the next
    // reward, refresh.
    if (!m_weeklyReward.IsValid())
    {
        // Without its overlay the reward is still handed over.
        if (const auto step = WeeklyChallengeLedger::GetCurrentStep(); step && step->Reward != nullptr)
            Norva::Features::Economy::PayoutProvider::Instance().Deliver(
                *step->Reward, true, CT_REWARD_ITEM_TYPE, Engine::Format("weekly_R{0}", step->Rank));
        WeeklyChallengeLedger::LevelUp();
        m_weeklyChallengeBadge->ToggleRewardDisplay(true);
        RefreshWeeklyChallengeBadge(true);
    }
}

// Opens at most one popup. The rating request goes first and is asked about only after a game,
// since the && skips MustTriggerEvent otherwise; the weekly introduction follows if it has not
// been shown. The refresh runs in either case.
void HomeView::TriggerEventsIfNeeded(bool _afterResults)
{
    if (_afterResults && Timeline::MustTriggerEvent(Timeline::Event::AppRating_PrePopup))
        m_navView->OpenAdditiveView(AppRatingPopup::CT_VIEW_ID, {});
    else if (Timeline::CanUseFeature(Feature::WeeklyChallenge) &&
             !WeeklyChallengeLedger::HasDisplayedIntroduction())
        OpenAdditive(WeeklyChallengeIntroPopup::CT_VIEW_ID);
    RefreshUI();
}

// Does not start a game itself: it opens the booster popup, whose OnPlayRequested event comes back
// to OnBoosterPopupPlayRequested with the chosen parameters.
void HomeView::OnPlayButtonClicked()
{
    Feedbacks::Click();
    if (m_navView != nullptr)
        m_navView->OpenAdditiveView(BoosterPopup::CT_VIEW_ID, {});
}

// Lives are checked here, at the moment of starting, and not when the play button is tapped. With
// a life left the game view opens with the given parameters, otherwise the out-of-life popup does.
void HomeView::OnBoosterPopupPlayRequested(const Models::Game::GameParams& _params)
{
    if (m_navView == nullptr)
        return;
    if (LivesManager::HasLives())
        m_navView->OpenExternalView(GameView::CT_VIEW_ID, _params);
    else if (UIManager* ui = UIManager::Instance())
        ui->OpenViewAdditive(OutOfLifePopup::CT_VIEW, false);
}

// A ready chest opens directly in the treasure overlay, and Claim runs only from the callback
// passed to it, so the ledger keeps the reward claimable until then. If nothing is ready, or no
// reward can be found, the popup for the chest opens instead. The level chest and coin challenge
// handlers work the same way.
void HomeView::OnStarChestBadgeClicked()
{
    Feedbacks::Click();
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    if (StarChestLedger::Claimable() && StarChestLedger::TryGetNextReward(reward))
        Norva::UI::OverlayManager::DisplayTreasure(SW::UI::Rewards::TreasureChest::Type::StarChest, reward,
                                                   CT_REWARD_ITEM_TYPE, "starchest", {},
                                                   [] { (void)StarChestLedger::Claim(); });
    else
        OpenAdditive(StarChestPopup::CT_VIEW_ID);
}

void HomeView::OnLevelChestBadgeClicked()
{
    Feedbacks::Click();
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    if (LevelChestLedger::Claimable() && LevelChestLedger::TryGetNextReward(reward))
        Norva::UI::OverlayManager::DisplayTreasure(SW::UI::Rewards::TreasureChest::Type::LevelChest, reward,
                                                   CT_REWARD_ITEM_TYPE, "levelchest", {},
                                                   [] { (void)LevelChestLedger::Claim(); });
    else
        OpenAdditive(LevelChestPopup::CT_VIEW_ID);
}

void HomeView::OnCoinChallengeBadgeClicked()
{
    Feedbacks::Click();
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    if (CoinChallengeLedger::Claimable() && CoinChallengeLedger::TryGetNextReward(reward))
        Norva::UI::OverlayManager::DisplaySafeVault(reward, CT_REWARD_ITEM_TYPE, "coinchallenge", {},
                                                    [] { (void)CoinChallengeLedger::Claim(); });
    else
        OpenAdditive(CoinChallengePopup::CT_VIEW_ID);
}

// Opens the popup whether or not a gift is ready; unlike the chests, nothing is claimed from the
// badge itself.
void HomeView::OnDailyGiftBadgeClicked()
{
    Feedbacks::Click();
    OpenAdditive(DailyGiftPopup::CT_VIEW_ID);
}

void HomeView::OnWeeklyChallengeBadgeClicked()
{
    // The ladder and its rewards come with the week from the backend: nothing opens offline.
    if (!Appendix::ConnectivityChecker::Reachable())
    {
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    // Until the introduction has been displayed a tap leads to it first, and to the challenge
    // itself afterwards.
    OpenAdditive(WeeklyChallengeLedger::HasDisplayedIntroduction() ? WeeklyChallengePopup::CT_VIEW_ID
                                                                   : WeeklyChallengeIntroPopup::CT_VIEW_ID);
}

void HomeView::OnWeeklyChallengeLockedBadgeClicked()
{
    Feedbacks::ClickUnavailable();
}

// Connects the view to the events that change what it shows and to its buttons. Each subscription
// is held by a token in m_tokens, so anything subscribed here has to be pushed there as well, or
// OnDisable will not end it. Clearing first avoids handling events twice after a repeated enable.
void HomeView::OnEnable()
{
    BaseView::OnEnable();
    m_tokens.clear();
    m_tokens.push_back(BoosterPopup::OnPlayRequested.Subscribe([this](const Models::Game::GameParams& params)
                                                               { OnBoosterPopupPlayRequested(params); }));
    m_tokens.push_back(Norva::Features::Localization::LocaleManager::OnSelectedLocaleChanged.Subscribe(
        [this](const auto&...) { RefreshUI(); }));
    m_tokens.push_back(DailyGiftLedger::OnStateChanged.Subscribe([this] { RefreshDailyGiftBadge(true); }));
    m_tokens.push_back(StarChestLedger::OnStateChanged.Subscribe([this] { RefreshStarChestBadge(true); }));
    m_tokens.push_back(LevelChestLedger::OnStateChanged.Subscribe([this] { RefreshLevelChestBadge(true); }));
    m_tokens.push_back(
        CoinChallengeLedger::OnStateChanged.Subscribe([this] { RefreshCoinChallengeBadge(true); }));
    m_tokens.push_back(
        WeeklyChallengeLedger::OnStateChanged.Subscribe([this] { RefreshWeeklyChallengeBadge(true); }));
    m_tokens.push_back(Appendix::LevelProvider::OnCacheUpdated.Subscribe([this] { RefreshPlayButton(); }));
    if (auto* timers = Norva::Features::Timers::TimerManager::Instance())
    {
        // One handler serves scheduled, ended and ticking timers. It filters by ID, because the
        // manager reports other timers too, and refreshes only the badge whose remaining time has
        // changed.
        auto onTimer = [this](const Norva::Features::Timers::Timer& timer)
        {
            if (timer.ID == DailyGiftLedger::CT_NextGiftTimerID)
                RefreshDailyGiftBadge(true);
            else if (timer.ID == CoinChallengeLedger::CT_ChallengeTimerID)
                RefreshCoinChallengeBadge(true);
        };
        m_tokens.push_back(timers->OnTimerScheduled.Subscribe(onTimer));
        m_tokens.push_back(timers->OnTimerEnded.Subscribe(onTimer));
        // The tick event also passes a duration, which the badges do not need as they ask their
        // ledger for the time. The wrapper drops it and copies onTimer, a local that is gone when
        // the event fires.
        m_tokens.push_back(timers->OnTimerTicked.Subscribe(
            [onTimer](const Norva::Features::Timers::Timer& timer, std::chrono::seconds)
            { onTimer(timer); }));
    }
    // Subscribes a member function to a button and ignores a null button. The badges themselves
    // still have to be tested by the caller, since reading m_button already dereferences them.
    auto bind = [this](Engine::UI::Button* button, void (HomeView::*handler)())
    {
        if (button != nullptr)
            m_tokens.push_back(button->OnClick.Subscribe([this, handler] { (this->*handler)(); }));
    };
    bind(m_playButtonTap, &HomeView::OnPlayButtonClicked);
    if (m_starChestBadge != nullptr)
        bind(m_starChestBadge->m_button, &HomeView::OnStarChestBadgeClicked);
    if (m_levelChestBadge != nullptr)
        bind(m_levelChestBadge->m_button, &HomeView::OnLevelChestBadgeClicked);
    if (m_coinChallengeBadge != nullptr)
        bind(m_coinChallengeBadge->m_button, &HomeView::OnCoinChallengeBadgeClicked);
    if (m_dailyGiftBadge != nullptr)
        bind(m_dailyGiftBadge->m_button, &HomeView::OnDailyGiftBadgeClicked);
    if (m_weeklyChallengeBadge != nullptr)
        bind(m_weeklyChallengeBadge->m_button, &HomeView::OnWeeklyChallengeBadgeClicked);
    if (m_weeklyChallengeLockedBadge != nullptr)
        bind(m_weeklyChallengeLockedBadge->m_button, &HomeView::OnWeeklyChallengeLockedBadgeClicked);
}

void HomeView::OnDisable()
{
    // Dropping the tokens ends the subscriptions, so a disabled view no longer reacts to ledgers,
    // timers or taps.
    m_tokens.clear();
    BaseView::OnDisable();
}

// Creates the node tree and fills the view's pointers. No state is shown yet: the texts and badges
// get their contents from RefreshUI when the view is opened.
HomeView* HomeView::Build(Engine::Node* parent, MainView* navView)
{
    UIBuilder root = UIBuilder(parent).Child("HomeView");
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = root.Node()->AddComponent<HomeView>();
    view->m_navView = navView;

    UIBuilder level = root.Place("LevelCounter", {0.5f, 1.0f}, {700, 150}, {0, -20});
    level.Fill(UISkin::Panel, UIBuilder::Shape::Large).Shadow(UIBuilder::Shape::Large, 10);
    view->m_levelCounter = level.Child("Label", 30, 10, 30, 10).Value(UISkin::FontTitle, UISkin::Ink);
    UIBuilder crown = level.Place("CrownBadge", {1, 0.5f}, {150, 150}, {60, 20});
    view->m_crownBadge = SW::UI::CrownBadge::Create(crown.Node());

    // Two columns of feature badges down the sides.
    const Engine::Vector2 badgeSize{210, 290};
    UIBuilder left = root.Place("LeftBadges", {0, 1}, {260, 700}, {20, -230});
    left.AsColumn(40, {}, Engine::UI::TextAnchor::UpperCenter);
    UIBuilder right = root.Place("RightBadges", {1, 1}, {260, 700}, {-20, -230});
    right.AsColumn(40, {}, Engine::UI::TextAnchor::UpperCenter);
    // Reserves a fixed 210 by 290 slot in the column and puts the badge inside it. Two slots and
    // the spacing of 40 make 620, which fits the column height of 700.
    auto badge = [&badgeSize](const UIBuilder& column, const char* name, std::string_view icon)
    {
        UIBuilder slot = column.Item(name, badgeSize.x, badgeSize.y);
        return SW::UI::MissionBadge::Create(slot.Node(), "Badge", icon, badgeSize);
    };
    view->m_dailyGiftBadge = badge(left, "DailyGiftBadge", SW::UI::HudIcons::CT_GIFT);
    view->m_starChestBadge = badge(left, "StarChestBadge", SW::UI::HudIcons::CT_STAR_CHEST);
    view->m_levelChestBadge = badge(right, "LevelChestBadge", SW::UI::HudIcons::CT_CHEST);
    view->m_coinChallengeBadge = badge(right, "CoinChallengeBadge", SW::UI::HudIcons::CT_COIN_BAG);

    UIBuilder weekly = root.Place("WeeklyChallenge", {0.5f, 0.0f}, {900, 220}, {0, 330});
    view->m_weeklyChallengeBadge = SW::UI::WeeklyChallengeBadge::Create(weekly.Node(), {900, 220});
    // Shares its parent with the normal weekly badge, so the two overlap until
    // RefreshWeeklyChallengeBadge has hidden at least one of them.
    view->m_weeklyChallengeLockedBadge =
        SW::UI::WeeklyChallengeLockedBadge::Create(weekly.Node(), {700, 170});

    UIBuilder play = root.Place("PlayButton", {0.5f, 0.0f}, {620, 210}, {0, 70});
    // The play button is kept in two parts: m_playButtonTap is the Button that OnEnable subscribes
    // to, while m_playButton is the QualifierButton that RefreshPlayButton styles by difficulty.
    view->m_playButtonTap = play.PillButton("btn.play", UIBuilder::ButtonStyle::Primary);
    auto* qualifier = play.Node()->AddComponent<SW::UI::QualifierButton>();
    UIBuilder tag = play.Place("Qualifier", {0.5f, 1.0f}, {300, 70}, {0, 20});
    qualifier->m_qualifierBackground = tag.FillImage(UISkin::Negative, UIBuilder::Shape::Small);
    qualifier->m_qualifierLabel =
        tag.Child("Label", 10, 4, 10, 4).Value(UISkin::FontCaption, UISkin::OnColor);
    // The three main backgrounds use the same sprite, and so do both qualifier backgrounds, so
    // switching difficulty does not change the outline of the button or its tag.
    qualifier->m_mainBackgroundSP = UISkin::RoundedMedium();
    qualifier->m_hardBackgroundSP = UISkin::RoundedMedium();
    qualifier->m_veryHardBackgroundSP = UISkin::RoundedMedium();
    qualifier->m_hardQualifierBackgroundSP = UISkin::RoundedSmall();
    qualifier->m_veryHardQualifierBackgroundSP = UISkin::RoundedSmall();
    view->m_playButton = qualifier;

    // Created last so that flying counters are drawn above the badges they head for.
    UIBuilder flying = root.Child("FlyingCounters");
    view->m_flyingLayer = flying.Node();
    return view;
}

} // namespace SW::Controllers::Views
