#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class DailyGiftButton;
}

namespace SW::Controllers::Views
{

// The week of the daily gift: seven days, each with its status and reward. Tapping the day that is
// due claims it through the ledger, closes the popup and opens the gift (the seventh day's chest)
// in the reward overlay; any other day says no and changes nothing.
class DailyGiftPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_dailygift";
    static constexpr const char* CT_ITEM_TYPE = "reward";

    std::array<SW::UI::DailyGiftButton*, 7> m_buttons{};
    Engine::UI::Button* m_closeButton = nullptr;
    Engine::UI::Text* m_nextGiftLabel = nullptr; // while nothing is due: when the next gift is

    DailyGiftPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    // `_index` 0 .. 6: the week's day button.
    void OnDayButtonClicked(std::size_t _index);
    // The streak day shown by a button (1 .. 7 of the week the claimable day is in).
    std::int32_t StreakDayOf(std::size_t _index) const;
    // The button of the day that can be claimed now (null when none).
    SW::UI::DailyGiftButton* ClaimableButton() const;

    static DailyGiftPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void RefreshNextGift();
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
