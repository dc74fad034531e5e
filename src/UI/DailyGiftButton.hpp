#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/Reward.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI
namespace SW::UI::Rewards
{
class PayoutCounter;
class RewardContainer;
} // namespace SW::UI::Rewards

namespace SW::UI
{

// One day of the daily gift's week: "Day N", the gift (a box; the seventh day a chest) and, once it
// is claimed, its rewards instead. A locked day keeps its rewards a surprise; the day that is due
// bounces under its claim mark.
//
//   button->Setup(8, DailyGiftLedger::ClaimStatus::Claimable, DailyGiftLedger::GetReward(8));
class DailyGiftButton : public Engine::Component
{
public:
    using ClaimStatus = Norva::Features::Metagameplay::DailyGiftLedger::ClaimStatus;
    using Reward = Norva::Features::Economy::Reward;

    static constexpr float CT_PAYOUT_SCALE = 0.75f;

    Engine::UI::Text* m_titleLabel = nullptr;
    Engine::UI::Text* m_descriptionLabel = nullptr; // the chest's day only
    Engine::UI::Image* m_background = nullptr;
    Engine::UI::Button* m_button = nullptr;
    SW::UI::Rewards::RewardContainer* m_gift = nullptr;
    Engine::Node* m_giftRoot = nullptr;
    Engine::Node* m_claimMarker = nullptr;
    Engine::Node* m_claimedMark = nullptr;
    Engine::Node* m_rewardsRoot = nullptr;
    Engine::Color m_lockedColor{0.86f, 0.85f, 0.93f, 1.0f};
    Engine::Color m_claimableColor{1.0f, 0.84f, 0.36f, 1.0f};
    Engine::Color m_claimedColor{0.62f, 0.88f, 0.62f, 1.0f};

    void Setup(std::int32_t day, ClaimStatus status, std::shared_ptr<const Reward> reward);

    std::int32_t Day() const { return m_day; }
    ClaimStatus Status() const { return m_status; }
    bool IsChest() const { return m_chest; }
    const std::vector<SW::UI::Rewards::PayoutCounter*>& Counters() const { return m_counters; }

    // A day button of `size` under `parent`; `chest` for the week's last day (wide, with its
    // description).
    static DailyGiftButton* Create(Engine::Node* parent, const char* name, Engine::Vector2 size, bool chest);

protected:
    void OnDisable() override;

private:
    std::int32_t m_day = 0;
    ClaimStatus m_status = ClaimStatus::Locked;
    bool m_chest = false;
    std::vector<SW::UI::Rewards::PayoutCounter*> m_counters;
    Engine::Tween m_markerBounce;
};

} // namespace SW::UI
