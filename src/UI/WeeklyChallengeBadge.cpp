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
#include "UI/HudIcons.hpp"
#include "UI/LinearProgressBar.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

#include <chrono>

namespace SW::UI
{
using Norva::Features::Metagameplay::WeeklyChallengeLedger;
using Norva::Features::Timers::TimerManager;

namespace
{
std::string DaysHoursMinutes(std::chrono::seconds span)
{
    const long long total = span.count() < 0 ? 0 : span.count();
    return Engine::Format(UIText::Localize("time.DHM.format"), total / 86400, total / 3600 % 24,
                          total / 60 % 60);
}
} // namespace

void WeeklyChallengeBadge::Refresh(bool animated)
{
    if (m_itemIcon != nullptr)
    {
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
        if (m_rewardLabel != nullptr)
        {
            const bool grand = step->Rank >= step->TotalRank;
            std::string text;
            if (!grand && step->Reward != nullptr && !step->Reward->Payouts.empty())
                text = Engine::Format(UIText::Localize("counter.multiplicative.format"),
                                      step->Reward->Payouts.front().Count);
            m_rewardLabel->SetText(text);
        }
    }
    else
    {
        if (m_progressBar != nullptr)
            m_progressBar->Setup(1.0f, animated);
        if (m_progressLabel != nullptr)
            m_progressLabel->SetText("");
    }
    RefreshTimers();
}

void WeeklyChallengeBadge::RefreshTimers()
{
    const bool combo = WeeklyChallengeLedger::IsComboActive();
    if (m_comboRibbon != nullptr)
        m_comboRibbon->SetActive(combo);
    if (combo && m_comboLabel != nullptr)
        m_comboLabel->SetText(Engine::Format(
            UIText::Localize("time.MIN.format"),
            std::chrono::duration_cast<std::chrono::minutes>(WeeklyChallengeLedger::GetComboRemainingTime())
                .count()));
    if (m_timeLabel != nullptr)
    {
        const auto remaining = WeeklyChallengeLedger::GetRemainingTime();
        m_timeLabel->SetText(remaining.count() > 0 ? DaysHoursMinutes(remaining)
                                                   : UIText::Localize("timer.finished"));
    }
}

void WeeklyChallengeBadge::ToggleRewardDisplay(bool display)
{
    if (m_rewardObject != nullptr)
        m_rewardObject->SetActive(display);
}

void WeeklyChallengeBadge::OnEnable()
{
    ActionBadge::OnEnable();
    m_tokens.clear();
    m_tokens.push_back(WeeklyChallengeLedger::OnStateChanged.Subscribe([this] { Refresh(true); }));
    if (TimerManager* timers = TimerManager::Instance())
    {
        auto isOurs = [](const Norva::Features::Timers::Timer& timer)
        {
            return timer.ID == WeeklyChallengeLedger::CT_ChallengeTimerID ||
                   timer.ID == WeeklyChallengeLedger::CT_ComboTimerID;
        };
        m_tokens.push_back(timers->OnTimerTicked.Subscribe(
            [this, isOurs](const Norva::Features::Timers::Timer& timer, std::chrono::seconds)
            {
                if (isOurs(timer))
                    RefreshTimers();
            }));
        m_tokens.push_back(timers->OnTimerEnded.Subscribe(
            [this, isOurs](const Norva::Features::Timers::Timer& timer)
            {
                if (isOurs(timer))
                    RefreshTimers();
            }));
    }
}

void WeeklyChallengeBadge::OnDisable()
{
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
    auto* badge = root.Node()->AddComponent<WeeklyChallengeBadge>();
    UIBuilder item = row.Item("Item", size.y * 0.75f, size.y * 0.75f);
    item.Fill(UISkin::Panel, UIBuilder::Shape::Disc);
    UIBuilder itemIcon = item.Child("Icon", 14, 14, 14, 14);
    badge->m_itemIcon = itemIcon.Icon(HudIcons::CT_WEEKLY);
    badge->m_particleReceiver = item.Node();
    UIBuilder texts = row.Item("Texts", -1, size.y * 0.8f, 1, -1).AsColumn(6);
    texts.Item("Title", -1, size.y * 0.26f, 1, -1)
        .Text("weekly.badge.title", size.y * 0.2f, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder bar = texts.Item("Progress", -1, size.y * 0.24f, 1, -1);
    bar.Fill(UISkin::TrackDark, UIBuilder::Shape::Small);
    UIBuilder barFill = bar.Child("Fill", 4, 4, 4, 4);
    barFill.Fill(UISkin::Gold, UIBuilder::Shape::Small);
    barFill.Rect()->SetAnchors({0, 0}, {0, 1});
    barFill.Rect()->SetPivot({0, 0.5f});
    auto* progress = bar.Node()->AddComponent<LinearProgressBar>();
    progress->m_contentBar = barFill.Rect();
    progress->m_outerBar = bar.Rect();
    progress->m_showCompleteCheck = false;
    badge->m_progressBar = progress;
    badge->m_progressLabel = bar.Child("Label").Value(size.y * 0.17f, UISkin::OnColor);
    badge->m_timeLabel = texts.Item("Time", -1, size.y * 0.2f, 1, -1)
                             .Value(size.y * 0.17f, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder reward = row.Item("Reward", size.y * 0.7f, size.y * 0.7f);
    reward.Child("Icon", 6, 16, 6, 0).Icon(HudIcons::CT_GIFT);
    badge->m_rewardLabel = reward.Place("Amount", {0.5f, 0.0f}, {size.y * 0.7f, size.y * 0.26f})
                               .Value(size.y * 0.2f, UISkin::OnColor);
    badge->m_rewardObject = reward.Node();
    UIBuilder combo = card.Place("Combo", {1, 1}, {size.y * 0.9f, size.y * 0.26f}, {-20, 10});
    combo.Fill(UISkin::Negative, UIBuilder::Shape::Small);
    badge->m_comboLabel = combo.Child("Label", 8, 2, 8, 2).Value(size.y * 0.18f, UISkin::OnColor);
    badge->m_comboRibbon = combo.Node();
    combo.Node()->SetActive(false);
    badge->m_canvasGroup = root.Node()->GetComponent<Engine::UI::CanvasGroup>();
    badge->m_offlineCheck = true;
    badge->m_button = card.TapTarget();
    return badge;
}

} // namespace SW::UI
