/*
 * Shows one step of the weekly ladder as a card and works out the lock line that joins it to its
 * neighbours. LockLineOf looks at the whole ladder to choose a cell's kind of line, Create builds
 * the fixed nodes, and Setup paints a step into them. Setup can run again on the same cell,
 * because it sets each part for both the shown and the hidden case. The height and gap given to
 * Create are kept, as Setup measures the lock line by them.
 */
#include "UI/WeeklyChallengeStepCell.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/LinearProgressBar.hpp"
#include "UI/Rewards/PayoutCounter.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

#include <string>

namespace SW::UI
{
using Status = Norva::Features::Metagameplay::WeeklyChallengeStep::Status;

namespace
{
// Create places the disc by these numbers and Setup the lock line: its middle is at 26 + 112 / 2 =
// 82 from the card's left edge, under the disc's middle.
constexpr float kDiscSize = 112.0f;
constexpr float kDiscLeft = 26.0f;
constexpr float kLineWidth = 18.0f;
constexpr float kRewardSlot = 150.0f;
} // namespace

// For a ladder of Completed, InProgress, Locked, Locked, Locked the answers are None, CutAtTop,
// CutAtTop, Plain, CutAtBottom.
WeeklyChallengeStepCell::LockLine WeeklyChallengeStepCell::LockLineOf(const std::vector<Step>& steps,
                                                                      std::size_t index)
{
    // Covers an empty ladder as well, and keeps the lookups below in range.
    if (index >= steps.size())
        return LockLine::None;
    const bool last = index + 1 == steps.size();
    switch (steps[index].CurrentStatus)
    {
    case Status::Completed:
        return LockLine::None;
    case Status::InProgress:
        // Nothing is locked above the highest step.
        return last ? LockLine::None : LockLine::CutAtTop;
    case Status::Locked:
        break;
    }
    // Tested before the first locked step, so a highest step that is also the only locked one ends
    // the line instead of starting one.
    if (last)
        return LockLine::CutAtBottom;
    // The test for index 0 must come first: the index is unsigned, and 0 - 1 would wrap round to a
    // huge number.
    const bool firstLocked = index == 0 || steps[index - 1].CurrentStatus != Status::Locked;
    return firstLocked ? LockLine::CutAtTop : LockLine::Plain;
}

void WeeklyChallengeStepCell::Setup(const Step& step, LockLine lockLine)
{
    // The step and its line are kept as copies, so ShownStep and ShownLockLine answer without the
    // caller's ladder.
    m_step = step;
    m_lockLineKind = lockLine;
    const bool completed = step.CurrentStatus == Status::Completed;
    const bool locked = step.CurrentStatus == Status::Locked;
    if (m_rankLabel != nullptr)
        m_rankLabel->SetText(std::to_string(step.Rank));
    if (m_background != nullptr)
        m_background->SetColor(completed ? m_completedColor : locked ? m_lockedColor : m_inProgressColor);
    if (m_rankDisc != nullptr)
        m_rankDisc->SetColor(completed ? UISkin::Primary : locked ? UISkin::Unusable : UISkin::Gold);
    // The bar and the empty slot have the same place and size, so exactly one of them is on.
    if (m_barRoot != nullptr)
        m_barRoot->SetActive(!locked);
    if (m_emptyBar != nullptr)
        m_emptyBar->SetActive(locked);
    if (m_lockOverlay != nullptr)
        m_lockOverlay->SetActive(locked);
    // A completed step is drawn full whatever its counts say. The bar is set without animation.
    if (m_progressBar != nullptr)
        m_progressBar->Setup(completed ? 1.0f : step.Progress(), false);
    // Emptied for the other states, so a reused cell does not keep the count of the step it showed
    // before.
    if (m_progressLabel != nullptr)
        m_progressLabel->SetText(step.CurrentStatus == Status::InProgress
                                     ? Engine::Format(UIText::Localize("counter.ratio.format"),
                                                      step.CollectedItems, step.TotalItems)
                                     : std::string());

    // A step without payouts is reported but still drawn, with its reward left empty; the flag
    // also guards each front() below.
    const bool hasPayout = step.Reward != nullptr && !step.Reward->Payouts.empty();
    if (!hasPayout)
        Engine::Log::Error(
            Engine::LogTag::SW,
            Engine::Format("the weekly challenge's step {0} has no reward to show", step.Rank));
    if (m_grandPrize)
    {
        if (m_grandPrizeLabel != nullptr)
            m_grandPrizeLabel->SetText(hasPayout
                                           ? Engine::Format(UIText::Localize("counter.multiplicative.format"),
                                                            step.Reward->Payouts.front().Count)
                                           : std::string());
    }
    else if (m_rewardRoot != nullptr)
    {
        // Made on the first Setup and used again afterwards; a second counter would lie on top of
        // the first.
        if (m_reward == nullptr)
        {
            m_reward = Rewards::PayoutCounter::Create(m_rewardRoot, "Counter");
            m_reward->GetNode()->SetLocalScale(CT_REWARD_SCALE);
            m_reward->m_countLabel->SetColor(UISkin::Ink);
        }
        m_reward->GetNode()->SetActive(hasPayout);
        if (hasPayout)
            m_reward->Setup(step.Reward->Payouts.front());
    }

    if (m_lockLine != nullptr)
    {
        // From the disc's middle up into the gap above, from the gap below up to the middle, or both.
        const float half = m_height * 0.5f + m_spacing * 0.5f + 2.0f;
        // None hides the line and leaves its last place and size, which the next visible kind
        // overwrites.
        m_lockLine->GetNode()->SetActive(lockLine != LockLine::None);
        switch (lockLine)
        {
        case LockLine::None:
            break;
        // The line is placed by its lower end, measured from the card's middle. With a height of
        // 180 and a gap of 20, half is 90 + 10 + 2 = 102, so this line runs from 0 to 102. The
        // extra 2 makes the lines of neighbouring cells overlap in the gap instead of leaving a
        // seam.
        case LockLine::CutAtTop:
            m_lockLine->SetAnchoredPosition({kDiscLeft + kDiscSize * 0.5f, 0});
            m_lockLine->SetSizeDelta({kLineWidth, half});
            break;
        // From -half up to the disc's middle.
        case LockLine::CutAtBottom:
            m_lockLine->SetAnchoredPosition({kDiscLeft + kDiscSize * 0.5f, -half});
            m_lockLine->SetSizeDelta({kLineWidth, half});
            break;
        // From -half to +half, 204 long with the numbers above.
        case LockLine::Plain:
            m_lockLine->SetAnchoredPosition({kDiscLeft + kDiscSize * 0.5f, -half});
            m_lockLine->SetSizeDelta({kLineWidth, half * 2.0f});
            break;
        }
    }
}

WeeklyChallengeStepCell* WeeklyChallengeStepCell::Create(Engine::Node* parent, const char* name,
                                                         Engine::Vector2 size, float spacing, bool grandPrize)
{
    UIBuilder root(UIBuilder::Stretch(parent, name)->GetNode());
    auto* cell = root.Node()->AddComponent<WeeklyChallengeStepCell>();
    // Fixed for the cell's life: it decides which reward nodes exist and which branch Setup takes,
    // so a cell cannot change between the two kinds.
    cell->m_grandPrize = grandPrize;
    cell->m_height = size.y;
    cell->m_spacing = spacing;
    // The grand prize's cell stands in a golden rim.
    if (grandPrize)
        root.Child("Rim", -8, -8, -8, -8).Fill(UISkin::Gold, UIBuilder::Shape::Large);
    UIBuilder card = root.Child("Card");
    if (!grandPrize)
        card.Shadow(UIBuilder::Shape::Medium, 8);
    cell->m_background = card.FillImage(cell->m_inProgressColor, UIBuilder::Shape::Medium);

    // The lock line stands on the card, under the disc, and reaches into the gaps between cells.
    UIBuilder line = card.Place("LockLine", {0, 0.5f}, {kLineWidth, size.y});
    // The pivot at the bottom middle is what lets Setup give the line's lower end and its length;
    // another pivot would shift each kind of line.
    line.Rect()->SetPivot({0.5f, 0.0f});
    line.Fill(Engine::Color{0.45f, 0.44f, 0.62f, 0.85f}, UIBuilder::Shape::Small);
    cell->m_lockLine = line.Rect();

    UIBuilder disc = card.Place("Rank", {0, 0.5f}, {kDiscSize, kDiscSize}, {kDiscLeft, 0});
    disc.Shadow(UIBuilder::Shape::Disc, 6);
    cell->m_rankDisc = disc.FillImage(UISkin::Gold, UIBuilder::Shape::Disc);
    cell->m_rankLabel = disc.Child("Label", 10, 10, 10, 10).Value(UISkin::FontHeading, UISkin::OnColor);
    UIBuilder lock = disc.Place("Lock", {1, 0}, {64, 64}, {16, -10});
    lock.Icon(HudIcons::CT_LOCK);
    cell->m_lockOverlay = lock.Node();

    const float barLeft = kDiscLeft + kDiscSize + 30.0f;
    const float rewardWidth = grandPrize ? 220.0f : kRewardSlot;
    // Of the last 40 units, 20 lie between bar and reward and 20 right of the reward. An ordinary
    // cell 900 wide gets 900 - 168 - 150 - 40 = 542, the grand prize's cell 472. The card must be
    // wider than 358, or 428 for the grand prize, for any bar to remain.
    const Engine::Vector2 barSize{size.x - barLeft - rewardWidth - 40.0f, 68.0f};
    UIBuilder bar = card.Place("Bar", {0, 0.5f}, barSize, {barLeft, 0});
    bar.Fill(UISkin::TrackDark, UIBuilder::Shape::Small);
    // The inset of 7 and the width of 30 return below as the progress bar's margins and minimum
    // width; change them together.
    UIBuilder fill = bar.Place("Fill", {0, 0.5f}, {30, barSize.y - 14}, {7, 0});
    fill.Fill(UISkin::Gold, UIBuilder::Shape::Small);
    auto* progress = bar.Node()->AddComponent<LinearProgressBar>();
    progress->m_contentBar = fill.Rect();
    progress->m_outerBar = bar.Rect();
    progress->m_leftMargin = 7;
    progress->m_rightMargin = 7;
    progress->m_minWidth = 30;
    progress->m_showCompleteCheck = false;
    cell->m_progressBar = progress;
    cell->m_progressLabel = bar.Child("Label", 10, 2, 10, 2).Value(UISkin::FontCaption + 4, UISkin::OnColor);
    cell->m_barRoot = bar.Node();
    UIBuilder empty = card.Place("EmptyBar", {0, 0.5f}, barSize, {barLeft, 0});
    empty.Fill(Engine::Color{0.16f, 0.17f, 0.33f, 0.15f}, UIBuilder::Shape::Small);
    cell->m_emptyBar = empty.Node();
    empty.Node()->SetActive(false);

    UIBuilder reward = card.Place("Reward", {1, 0.5f}, {rewardWidth, size.y - 10}, {-20, 0});
    cell->m_rewardRoot = reward.Node();
    // An ordinary cell's slot stays empty here, until Setup makes its counter.
    if (grandPrize)
    {
        UIBuilder picture = reward.Place("Picture", {0.5f, 1.0f}, {rewardWidth - 20, size.y - 70}, {0, 0});
        auto* image = picture.Node()->AddComponent<Engine::UI::Image>();
        image->PreserveAspect = true;
        image->RaycastTarget = false;
        // Without a sprite for the prize, the image simply gets none and the cell is still built.
        if (Engine::UI::Sprite sprite; Rewards::RewardContainerArt::TryGetGrandPrizeSprite(sprite))
            image->SetSprite(sprite);
        cell->m_grandPrizeLabel = reward.Place("Count", {0.5f, 0.0f}, {rewardWidth, 60}, {0, 4})
                                      .Value(UISkin::FontHeading, UISkin::Ink);
    }
    return cell;
}

} // namespace SW::UI
