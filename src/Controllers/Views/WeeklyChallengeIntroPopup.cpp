/*
 * Introduces the week's challenge in a popup fed by WeeklyChallengeLedger. Build creates the node
 * tree once and stores pointers to the parts that change; ShouldOpen fills them from the ledger's
 * current state before the popup shows. The callback it hands back starts the particles and marks
 * the introduction as displayed, and CloseComplete stops the particles and makes up for a marking
 * that did not happen. While the popup is enabled, a timer watch keeps the remaining time current.
 */
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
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
#include "UI/SparkleEffects.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::WeeklyChallengeLedger;
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::UIText;

// Fills every part from the ledger and leaves what must wait for the opening to onOpenCallback.
// The answer is true in every case: missing data hides or blanks a part and doesn't keep the popup
// shut.
bool WeeklyChallengeIntroPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    (void)_parameters;
    m_overlayShouldClose = true;
    // Without a current item type or an icon for it, the error is logged and the image keeps the
    // sprite it had, which at first is the general weekly icon set in Build.
    if (m_itemIcon != nullptr)
    {
        Engine::UI::Sprite sprite;
        const auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
        if (type && SW::UI::HudIcons::TryGetItemIcon(static_cast<std::int32_t>(*type), sprite))
            m_itemIcon->SetSprite(sprite);
        else
            Engine::Log::Error(Engine::LogTag::SW, "the weekly challenge's item has no icon");
    }
    const auto step = WeeklyChallengeLedger::GetCurrentStep();
    // With no step in progress the whole block is hidden, so the reward, bar and counter from an
    // earlier opening can't show although they are not reset.
    if (m_stepRoot != nullptr)
        m_stepRoot->SetActive(step.has_value());
    if (step)
    {
        // Both the reward pointer and its payout list may be empty. This one flag hides the
        // counter and also guards the front() below; only the first payout is shown.
        const bool hasPayout = step->Reward != nullptr && !step->Reward->Payouts.empty();
        if (m_stepReward != nullptr)
        {
            m_stepReward->GetNode()->SetActive(hasPayout);
            if (hasPayout)
                m_stepReward->Setup(step->Reward->Payouts.front());
        }
        if (m_progressBar != nullptr)
            m_progressBar->Setup(step->Progress(), false);
        if (m_progressLabel != nullptr)
            m_progressLabel->SetText(Engine::Format(UIText::Localize("counter.ratio.format"),
                                                    step->CollectedItems, step->TotalItems));
    }
    // The grand prize is the reward of the highest step.
    const auto steps = WeeklyChallengeLedger::GetSteps();
    // The tests run from the outside in, since back() and front() need a filled list and Reward
    // may be null. If one of them fails the label is emptied, so that no count from an earlier
    // week stays.
    if (m_grandPrizeLabel != nullptr)
        m_grandPrizeLabel->SetText(!steps.empty() && steps.back().Reward != nullptr &&
                                           !steps.back().Reward->Payouts.empty()
                                       ? Engine::Format(UIText::Localize("counter.multiplicative.format"),
                                                        steps.back().Reward->Payouts.front().Count)
                                       : std::string());
    RefreshTime();
    // The marking sits in the callback and not in the filling above, so that being asked to open
    // doesn't yet count as having been shown.
    onOpenCallback = [this]
    {
        for (Engine::Render::UiParticleEmitter* emitter : m_grandPrizeParticles)
            emitter->System.Play();
        WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
    };
    return true;
}

// The particles are stopped and the marking settled before the base class finishes the closing.
void WeeklyChallengeIntroPopup::CloseComplete()
{
    for (Engine::Render::UiParticleEmitter* emitter : m_grandPrizeParticles)
        emitter->System.Stop(true);
    // Closed with a quick tap before its opening had played out, it was read all the same: it
    // must not come back on every visit of the home screen.
    if (!WeeklyChallengeLedger::HasDisplayedIntroduction())
        WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
    BasePopupView::CloseComplete();
}

// Called on opening and again by the timer watch, so both write the time in the same format.
void WeeklyChallengeIntroPopup::RefreshTime()
{
    if (m_timeLabel != nullptr)
        m_timeLabel->SetText(
            SW::UI::CountdownFormat::DaysHoursMinutes(WeeklyChallengeLedger::GetRemainingTime()));
}

void WeeklyChallengeIntroPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // The subscriptions live in m_tokens. Emptying it before refilling keeps a second enabling
    // from stacking another set of handlers, which would answer one click twice.
    m_tokens.clear();
    if (m_okButton != nullptr)
        m_tokens.push_back(m_okButton->OnClick.Subscribe([this] { OnActionButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    // Without a timer manager the popup still works, but the label keeps the time that ShouldOpen
    // wrote.
    if (auto* timers = Norva::Features::Timers::TimerManager::Instance())
    {
        timers->WatchTimers(
            {std::string(WeeklyChallengeLedger::CT_ChallengeTimerID)}, [this] { RefreshTime(); }, m_tokens);
    }
}

void WeeklyChallengeIntroPopup::OnDisable()
{
    // The handlers capture this, so they are let go as soon as the popup is disabled.
    m_tokens.clear();
    BasePopupView::OnDisable();
}

// Builds the popup under parent and returns its component, which belongs to the frame's root node.
// Texts and pictures that depend on the ledger are only placed here; ShouldOpen gives them their
// content.
WeeklyChallengeIntroPopup* WeeklyChallengeIntroPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("WeeklyChallengeIntroPopup", {960, 1440}, "weekly.intro.title");
    auto* popup = frame.Root->AddComponent<WeeklyChallengeIntroPopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Column", 22, {0, 0, 20, 0});

    UIBuilder item = column.Item("Item", 250, 250);
    item.Fill(UISkin::Sky, UIBuilder::Shape::Disc);
    popup->m_itemIcon = item.Child("Icon", 30, 30, 30, 30).Icon(SW::UI::HudIcons::CT_WEEKLY);
    column.Item("Description", -1, 150, 1, -1)
        .Text("weekly.intro.description", UISkin::FontBody, UISkin::Ink)
        ->Wrap = true;

    // The step in progress: its reward beside its bar.
    UIBuilder step = column.Item("Step", 820, 170);
    step.Fill(Engine::Color{0.88f, 0.92f, 1.0f, 1.0f}, UIBuilder::Shape::Medium);
    // Kept so that ShouldOpen can switch the reward, bar and counter off together through their
    // common parent.
    popup->m_stepRoot = step.Node();
    UIBuilder reward = step.Place("Reward", {0, 0.5f}, {150, 150}, {20, 0});
    popup->m_stepReward = SW::UI::Rewards::PayoutCounter::Create(reward.Node(), "Counter");
    popup->m_stepReward->GetNode()->SetLocalScale(0.75f);
    popup->m_stepReward->m_countLabel->SetColor(UISkin::Ink);
    UIBuilder bar = step.Place("Bar", {0, 0.5f}, {600, 80}, {190, 0});
    bar.Fill(UISkin::TrackDark, UIBuilder::Shape::Small);
    // The fill's offset 7 and width 36 come back below as m_leftMargin and m_minWidth, so change
    // them together. With 7 on each side, the bar's 600 leaves 586 for the fill.
    UIBuilder fill = bar.Place("Fill", {0, 0.5f}, {36, 66}, {7, 0});
    fill.Fill(UISkin::Gold, UIBuilder::Shape::Small);
    auto* progress = bar.Node()->AddComponent<SW::UI::LinearProgressBar>();
    progress->m_contentBar = fill.Rect();
    progress->m_outerBar = bar.Rect();
    progress->m_leftMargin = 7;
    progress->m_rightMargin = 7;
    progress->m_minWidth = 36;
    progress->m_showCompleteCheck = false;
    popup->m_progressBar = progress;
    popup->m_progressLabel = bar.Child("Label", 10, 2, 10, 2).Value(UISkin::FontBody, UISkin::OnColor);

    // The grand prize in its light.
    UIBuilder grand = column.Item("GrandPrize", 820, 280);
    grand.Fill(UISkin::PanelDark, UIBuilder::Shape::Large);
    UIBuilder stage = grand.Place("Picture", {0, 0.5f}, {260, 260}, {40, 0});
    // The glow is made before the picture and the twinkles after it, so that among the children of
    // the stage the light comes behind the prize and the sparks in front.
    auto* glow = SW::UI::SparkleEffects::CreateGlow(stage.Node(), 340.0f, UISkin::Gold, false);
    popup->m_grandPrizeParticles.push_back(glow);
    UIBuilder picture = stage.Child("Image");
    auto* image = picture.Node()->AddComponent<Engine::UI::Image>();
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    // If there is no sprite for the grand prize, the image is simply left without one and the rest
    // of the popup is built as usual.
    if (Engine::UI::Sprite sprite; SW::UI::Rewards::RewardContainerArt::TryGetGrandPrizeSprite(sprite))
        image->SetSprite(sprite);
    popup->m_grandPrizeParticles.push_back(
        SW::UI::SparkleEffects::CreateTwinkles(stage.Node(), 110.0f, UISkin::Gold, false));
    UIBuilder prizeTexts =
        grand.Child("Texts", 330, 30, 30, 30).AsColumn(6, {}, Engine::UI::TextAnchor::MiddleLeft);
    prizeTexts.Item("Title", -1, 80, 1, -1)
        .Text("weekly.grand.prize", UISkin::FontHeading, UISkin::Gold, Engine::UI::TextAnchor::MiddleLeft);
    popup->m_grandPrizeLabel =
        prizeTexts.Item("Count", -1, 110, 1, -1)
            .Value(UISkin::FontTitle, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);

    popup->m_timeLabel = column.Item("Time", -1, 70, 1, -1).Value(UISkin::FontHeading, UISkin::InkSoft);
    column.Spacer();
    popup->m_okButton =
        column.Item("OkButton", 480, 150).PillButton("btn.ok", UIBuilder::ButtonStyle::Primary);
    // Comes last, once the component has all its pointers and the tree is complete.
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
