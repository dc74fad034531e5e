/*
 * Builds the home screen's weekly challenge card in code and keeps it in step with the ledger's
 * static state. Create lays out the nodes and hands their pointers to the badge; Refresh fills in
 * item, progress and reward from the ledger and ends in RefreshTimers, which redraws only what
 * depends on time. While enabled, the badge takes full refreshes from the ledger's state event and
 * lighter ones from two timers, with the subscriptions held in m_tokens until it is disabled.
 * Create itself calls no Refresh, so a new card shows placeholder contents at first.
 */
#include "UI/WeeklyChallengeBadge.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "UI/CountdownFormat.hpp"
#include "UI/HudIcons.hpp"
#include "UI/LinearProgressBar.hpp"
#include "UI/Rewards/PayoutCounter.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

#include <chrono>

namespace SW::UI
{
using Norva::Features::Metagameplay::WeeklyChallengeLedger;
using Norva::Features::Timers::TimerManager;

// Each widget is checked for null, so a badge with only some parts connected can be refreshed too.
// `animated` reaches the progress bar alone; texts and visibility change at once.
void WeeklyChallengeBadge::Refresh(bool animated)
{
    if (m_itemIcon != nullptr)
    {
        // Without a current item type, or without an icon for it, the sprite already shown stays;
        // on a new badge that is Create's default icon.
        Engine::UI::Sprite sprite;
        if (const auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
            type && HudIcons::TryGetItemIcon(static_cast<std::int32_t>(*type), sprite))
            m_itemIcon->SetSprite(sprite);
    }
    const auto step = WeeklyChallengeLedger::GetCurrentStep();
    if (step)
    {
        if (m_progressBar != nullptr)
            m_progressBar->Setup(step->Progress(), animated);
        if (m_progressLabel != nullptr)
            m_progressLabel->SetText(Engine::Format(UIText::Localize("counter.ratio.format"),
                                                    step->CollectedItems, step->TotalItems));
        // The last rank shows the picture and any other rank the counter, so the two are not shown
        // together and RewardObject has one clear answer.
        const bool grand = step->IsLastRank();
        const bool hasPayout = step->Reward != nullptr && !step->Reward->Payouts.empty();
        if (m_rewardCounter != nullptr)
        {
            // A step without payouts hides the counter. The same condition guards Setup, because
            // front() on an empty list is undefined.
            m_rewardCounter->GetNode()->SetActive(!grand && hasPayout);
            if (!grand && hasPayout)
                m_rewardCounter->Setup(step->Reward->Payouts.front());
        }
        if (m_grandPrizePicture != nullptr)
            m_grandPrizePicture->GetNode()->SetActive(grand);
    }
    else
    {
        // Without a current step the bar stands full, with no count and no reward, so nothing of
        // an earlier step stays on the card.
        if (m_progressBar != nullptr)
            m_progressBar->Setup(1.0f, animated);
        if (m_progressLabel != nullptr)
            m_progressLabel->SetText("");
        if (m_rewardCounter != nullptr)
            m_rewardCounter->GetNode()->SetActive(false);
        if (m_grandPrizePicture != nullptr)
            m_grandPrizePicture->GetNode()->SetActive(false);
    }
    RefreshTimers();
}

void WeeklyChallengeBadge::RefreshTimers()
{
    const bool combo = WeeklyChallengeLedger::IsComboActive();
    if (m_comboRibbon != nullptr)
        m_comboRibbon->SetActive(combo);
    // The cast drops the seconds: 59 min 59 s shows as 59, and anything under a minute as 0. A
    // hidden ribbon keeps its old text, which is rewritten before it is next seen.
    if (combo && m_comboLabel != nullptr)
        m_comboLabel->SetText(Engine::Format(
            UIText::Localize("time.MIN.format"),
            std::chrono::duration_cast<std::chrono::minutes>(WeeklyChallengeLedger::GetComboRemainingTime())
                .count()));
    if (m_timeLabel != nullptr)
    {
        m_timeLabel->SetText(CountdownFormat::DaysHoursMinutes(WeeklyChallengeLedger::GetRemainingTime()));
    }
}

// Switches the slot that holds both the counter and the picture. Which of the two Refresh chose is
// left alone, so showing the slot again brings back the right one.
void WeeklyChallengeBadge::ToggleRewardDisplay(bool display)
{
    if (m_rewardRoot != nullptr)
        m_rewardRoot->SetActive(display);
}

bool WeeklyChallengeBadge::ShowsGrandPrize() const
{
    return m_grandPrizePicture != nullptr && m_grandPrizePicture->GetNode()->ActiveSelf();
}

// Answers from the active flags that Refresh set, not from the ledger, so it names what the card
// was last told to show.
Engine::Node* WeeklyChallengeBadge::RewardObject() const
{
    if (ShowsGrandPrize())
        return m_grandPrizePicture->GetNode();
    if (m_rewardCounter != nullptr && m_rewardCounter->GetNode()->ActiveSelf())
        return m_rewardCounter->GetNode();
    return nullptr;
}

void WeeklyChallengeBadge::OnEnable()
{
    ActionBadge::OnEnable();
    // Starts from an empty list, so that enabling twice cannot leave two subscriptions that each
    // refresh the badge.
    m_tokens.clear();
    m_tokens.push_back(WeeklyChallengeLedger::OnStateChanged.Subscribe([this] { Refresh(true); }));
    if (TimerManager* timers = TimerManager::Instance())
    {
        // The timer subscriptions go into the same token list as the ledger's, so one clear ends
        // them all. Without a timer manager the times are redrawn only by a full Refresh.
        timers->WatchTimers(
            {std::string(WeeklyChallengeLedger::CT_ChallengeTimerID),
             std::string(WeeklyChallengeLedger::CT_ComboTimerID)},
            [this] { RefreshTimers(); }, m_tokens);
    }
}

void WeeklyChallengeBadge::OnDisable()
{
    // The callbacks capture this, so they are dropped first, before the base class takes its part
    // down.
    m_tokens.clear();
    ActionBadge::OnDisable();
}

WeeklyChallengeBadge* WeeklyChallengeBadge::Create(Engine::Node* parent, Engine::Vector2 size)
{
    UIBuilder root(UIBuilder::Stretch(parent, "WeeklyChallengeBadge")->GetNode());
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    UIBuilder card = root.Place("Card", {0.5f, 0.5f}, size);
    card.Fill(UISkin::SkyDeep, UIBuilder::Shape::Large);
    UIBuilder row = card.Row("Row", 20, {24, 24, 16, 16});
    // The badge sits on the root, which stretches over the parent, while the visible card keeps
    // the given size in the middle.
    auto* badge = root.Node()->AddComponent<WeeklyChallengeBadge>();
    UIBuilder item = row.Item("Item", size.y * 0.75f, size.y * 0.75f);
    item.Fill(UISkin::Panel, UIBuilder::Shape::Disc);
    UIBuilder itemIcon = item.Child("Icon", 14, 14, 14, 14);
    badge->m_itemIcon = itemIcon.Icon(HudIcons::CT_WEEKLY);
    badge->m_particleReceiver = item.Node();
    UIBuilder texts = row.Item("Texts", -1, size.y * 0.8f, 1, -1).AsColumn(6);
    texts.Item("Title", -1, size.y * 0.26f, 1, -1)
        .Text("weekly.badge.title", size.y * 0.2f, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);
    // The bar has its width from the start (what the row leaves between the item and the reward),
    // so that its fill is right on the first refresh; the fill stands on its left end.
    const float barHeight = size.y * 0.24f;
    // The 24 and 20 repeat the row's padding and spacing above, and 0.75 and 0.7 the widths of
    // item and reward, so they must change together. For a size of 600 x 200 this gives 600 - 48 -
    // 40 - 150 - 140 = 222.
    const float barWidth = size.x - 24 * 2 - 20 * 2 - size.y * 0.75f - size.y * 0.7f;
    UIBuilder bar = texts.Item("Progress", barWidth, barHeight);
    bar.Fill(UISkin::TrackDark, UIBuilder::Shape::Small);
    // Starts as a square, 4 units in from the bar's edges. The margins and the minimum width given
    // to the progress bar below repeat these numbers; a bar 48 high has a fill of at least 40.
    UIBuilder barFill = bar.Place("Fill", {0, 0.5f}, {barHeight - 8, barHeight - 8}, {4, 0});
    barFill.Fill(UISkin::Gold, UIBuilder::Shape::Small);
    auto* progress = bar.Node()->AddComponent<LinearProgressBar>();
    progress->m_contentBar = barFill.Rect();
    progress->m_outerBar = bar.Rect();
    progress->m_leftMargin = 4;
    progress->m_rightMargin = 4;
    progress->m_minWidth = barHeight - 8;
    progress->m_showCompleteCheck = false;
    badge->m_progressBar = progress;
    badge->m_progressLabel = bar.Child("Label").Value(size.y * 0.17f, UISkin::OnColor);
    badge->m_timeLabel = texts.Item("Time", -1, size.y * 0.2f, 1, -1)
                             .Value(size.y * 0.17f, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder reward = row.Item("Reward", size.y * 0.7f, size.y * 0.7f);
    reward.Fill(Engine::Color{1, 1, 1, 0.18f}, UIBuilder::Shape::Disc);
    badge->m_rewardRoot = reward.Node();
    badge->m_rewardCounter = Rewards::PayoutCounter::Create(reward.Node(), "Payout");
    badge->m_rewardCounter->GetNode()->SetLocalScale(CT_REWARD_SCALE);
    // Negative insets let the picture stand out 8 units beyond the disc on each side.
    UIBuilder grand = reward.Child("GrandPrize", -8, -8, -8, -8);
    badge->m_grandPrizePicture = grand.Node()->AddComponent<Engine::UI::Image>();
    badge->m_grandPrizePicture->PreserveAspect = true;
    badge->m_grandPrizePicture->RaycastTarget = false;
    if (Engine::UI::Sprite sprite; Rewards::RewardContainerArt::TryGetGrandPrizeSprite(sprite))
        badge->m_grandPrizePicture->SetSprite(sprite);
    grand.Node()->SetActive(false);
    // Hangs on the card's top right corner, 20 units in and 10 up, outside the row, so showing it
    // does not move the other parts.
    UIBuilder combo = card.Place("Combo", {1, 1}, {size.y * 0.9f, size.y * 0.26f}, {-20, 10});
    combo.Fill(UISkin::Negative, UIBuilder::Shape::Small);
    badge->m_comboLabel = combo.Child("Label", 8, 2, 8, 2).Value(size.y * 0.18f, UISkin::OnColor);
    badge->m_comboRibbon = combo.Node();
    combo.Node()->SetActive(false);
    // Offline the badge fades to a fifth; this says why.
    UIBuilder offline = card.Child("Offline");
    offline.Fill(Engine::Color{0.08f, 0.07f, 0.2f, 0.75f}, UIBuilder::Shape::Large);
    offline.Child("Label", 20, 10, 20, 10).Text("badge.offline", size.y * 0.22f, UISkin::OnColor);
    badge->m_offlineOverlay = offline.Node();
    offline.Node()->SetActive(false);
    // The canvas group, the overlay and the check flag are inherited members; this class only
    // fills them in and leaves their use to its base.
    badge->m_canvasGroup = root.Node()->GetComponent<Engine::UI::CanvasGroup>();
    badge->m_offlineCheck = true;
    badge->m_button = card.TapTarget();
    return badge;
}

} // namespace SW::UI
