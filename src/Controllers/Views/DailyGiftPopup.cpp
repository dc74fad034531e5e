/*
 * Draws the seven days of the gift week and turns a tap on the due day into a claimed reward.
 * ShouldOpen syncs the ledger and redraws the buttons before handing over to the base class. While
 * enabled, the popup holds event tokens that route taps, ledger changes and timer events back to
 * it. It stores no day numbers of its own: drawing and claiming both map a button's index through
 * StreakDayOf. A claim is settled in the ledger first, and the reward overlay opens from the
 * callback given to CloseAnimated.
 */
#include "Controllers/Views/DailyGiftPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "UI/DailyGiftButton.hpp"
#include "UI/Rewards/GiftBox.hpp"
#include "UI/Rewards/TreasureChest.hpp"
#include "UI/TimeSpanExtensions.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::DailyGiftLedger;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

bool DailyGiftPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    // Sync has to come before Refresh, which reads days, statuses and rewards straight from the
    // ledger.
    DailyGiftLedger::Sync();
    Refresh();
    m_overlayShouldClose = true;
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

std::int32_t DailyGiftPopup::StreakDayOf(std::size_t _index) const
{
    // Indices start at 0 and the ledger's days at 1, so index 0 asks for day 1 and index 6 for day
    // 7.
    return DailyGiftLedger::GetWeekCycleBasedDay(static_cast<std::int32_t>(_index) + 1);
}

void DailyGiftPopup::Refresh()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        if (m_buttons[i] == nullptr)
            continue;
        const std::int32_t day = StreakDayOf(i);
        m_buttons[i]->Setup(day, DailyGiftLedger::GetClaimStatus(day), DailyGiftLedger::GetReward(day));
    }
    RefreshNextGift();
}

void DailyGiftPopup::RefreshNextGift()
{
    if (m_nextGiftLabel == nullptr)
        return;
    const auto remaining = DailyGiftLedger::GetRemainingTimeUntilNextGift();
    // No remaining time means no countdown to show, so the label is hidden and the optional is
    // never dereferenced empty.
    m_nextGiftLabel->GetNode()->SetActive(remaining.has_value());
    if (remaining)
        m_nextGiftLabel->SetText(
            Engine::Format(SW::UI::UIText::Localize("daily.gift.next.format"),
                           SW::UI::TimeSpanExtensions::ShortestForm(
                               *remaining, SW::UI::TimeSpanExtensions::UnitMask::DHM, true)));
}

SW::UI::DailyGiftButton* DailyGiftPopup::ClaimableButton() const
{
    for (SW::UI::DailyGiftButton* button : m_buttons)
        if (button != nullptr && button->Status() == DailyGiftLedger::ClaimStatus::Claimable)
            return button;
    return nullptr;
}

void DailyGiftPopup::OnDayButtonClicked(std::size_t _index)
{
    // The range check keeps a bad index away from the ledger; the closing check stops a second tap
    // during the close from starting another claim.
    if (_index >= m_buttons.size() || IsClosing())
        return;
    const std::int32_t day = StreakDayOf(_index);
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    // The ledger decides here, not the status drawn on the button, which may be out of date by the
    // time of the tap.
    if (!DailyGiftLedger::TryClaim(day, reward))
    {
        // A locked or claimed day: nothing changes, the popup stays.
        Appendix::Feedbacks::ClickUnavailable();
        return;
    }
    Appendix::Feedbacks::Click();
    // Only the last button is the chest: index 6 gives 6 + 1 == 7.
    const bool chest = _index + 1 == m_buttons.size();
    const std::string itemID = Engine::Format("daily_D{0}", day);
    // Captures are copies and leave out `this`, so the callback needs nothing from the popup, and
    // the shared pointer keeps the reward alive until it runs.
    CloseAnimated(
        [reward, chest, itemID]
        {
            if (chest)
                Norva::UI::OverlayManager::DisplayTreasure(SW::UI::Rewards::TreasureChest::Type::DailyGift,
                                                           reward, CT_ITEM_TYPE, itemID);
            else
                Norva::UI::OverlayManager::DisplayGift(SW::UI::Rewards::GiftBox::Type::TierDaily, reward,
                                                       CT_ITEM_TYPE, itemID);
        });
}

void DailyGiftPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Old tokens are dropped first, so enabling twice doesn't leave two handlers per button and
    // claim on one tap twice.
    m_tokens.clear();
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] != nullptr && m_buttons[i]->m_button != nullptr)
            m_tokens.push_back(
                m_buttons[i]->m_button->OnClick.Subscribe([this, i] { OnDayButtonClicked(i); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    // The day can turn while the popup is open.
    m_tokens.push_back(DailyGiftLedger::OnStateChanged.Subscribe([this] { Refresh(); }));
    if (auto* timers = Norva::Features::Timers::TimerManager::Instance())
    {
        // A tick only changes the countdown, so the label alone is redrawn; the end of the timer
        // can change the days' statuses and redraws everything.
        m_tokens.push_back(timers->OnTimerTicked.Subscribe(
            [this](const Norva::Features::Timers::Timer& timer, std::chrono::seconds)
            {
                if (timer.ID == DailyGiftLedger::CT_NextGiftTimerID)
                    RefreshNextGift();
            }));
        m_tokens.push_back(timers->OnTimerEnded.Subscribe(
            [this](const Norva::Features::Timers::Timer& timer)
            {
                if (timer.ID == DailyGiftLedger::CT_NextGiftTimerID)
                    Refresh();
            }));
    }
}

void DailyGiftPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

DailyGiftPopup* DailyGiftPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame = UIBuilder(parent).Popup("DailyGiftPopup", {1040, 1480}, "daily.gift.title");
    auto* popup = frame.Root->AddComponent<DailyGiftPopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Days", 28, {0, 0, 30, 10});
    const Engine::Vector2 tile{296, 330};
    for (int row = 0; row < 2; ++row)
    {
        UIBuilder days = column.Item("Row" + std::to_string(row + 1), -1, tile.y, 1, -1).AsRow(26);
        for (int col = 0; col < 3; ++col)
        {
            // Row 1, column 2 gives index 5, named "Day6"; the two rows fill indices 0 to 5 and
            // leave 6 for the chest.
            const int index = row * 3 + col;
            const std::string name = "Day" + std::to_string(index + 1);
            UIBuilder slot = days.Item(name, tile.x, tile.y);
            popup->m_buttons[static_cast<std::size_t>(index)] =
                SW::UI::DailyGiftButton::Create(slot.Node(), "Button", tile, false);
        }
    }
    // Three tiles of 296 and two gaps of 26 make 940, so the chest is as wide as a full row.
    const Engine::Vector2 chestTile{940, 470};
    UIBuilder slot = column.Item("Day7", chestTile.x, chestTile.y);
    popup->m_buttons[6] = SW::UI::DailyGiftButton::Create(slot.Node(), "Button", chestTile, true);
    popup->m_nextGiftLabel = column.Item("NextGift", -1, 70, 1, -1).Value(UISkin::FontBody, UISkin::InkSoft);
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
