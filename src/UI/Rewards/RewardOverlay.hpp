#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Features/Economy/Reward.hpp"
#include "Framework/UI/ViewAnimation.hpp"
#include "UI/Rewards/GiftBox.hpp"
#include "UI/Rewards/TreasureChest.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace Norva::UI
{
class ViewAnimationPlayer;
}

namespace SW::UI::Rewards
{

class IAnimatableRewardContainer;
class PayoutCounter;
class SafeVault;

// Shows a reward in its container and hands it over in three taps' time:
//   state 0 "instruction.tap.claim": the container idles under the placeholders of the payouts;
//   tap -> state 1 "instruction.tap.continue": it opens, the payout counters fly to their placeholders;
//   tap -> state 2: the reward is delivered (without the wallet's balance event), each payout flies
//          to the counter that receives it, the claim callback runs, the overlay closes and goes.
// Taps while it animates are ignored. Made by the overlay manager from CreateTemplate().
class RewardOverlay : public Engine::Component
{
public:
    using Callback = std::function<void()>;
    using Reward = Norva::Features::Economy::Reward;

    static constexpr const char* CT_TAP_CLAIM = "instruction.tap.claim";
    static constexpr const char* CT_TAP_CONTINUE = "instruction.tap.continue";

    GiftBox* m_giftBox = nullptr;
    TreasureChest* m_treasureChest = nullptr;
    SafeVault* m_safeVault = nullptr;
    Engine::UI::Text* m_instructionLabel = nullptr;
    Engine::UI::RectTransform* m_placeholdersRoot = nullptr;
    Engine::UI::RectTransform* m_countersRoot = nullptr;
    Engine::UI::Button* m_tapArea = nullptr;
    Norva::UI::ViewAnimationPlayer* m_animations = nullptr;
    Norva::UI::ViewAnimation m_openAnimation;
    Norva::UI::ViewAnimation m_closeAnimation;
    float m_placeholderSpacing = 230.0f;
    float m_counterFlightDuration = 0.5f;
    float m_counterFlightStagger = 0.05f;
    float m_revealDelay = 0.2f;
    float m_payoutFlightDuration = 1.0f;

    void DisplayGift(GiftBox::Type _type, std::shared_ptr<const Reward> _reward, std::string _itemType,
                     std::string _itemID, Callback _onOpenComplete = {}, Callback _onClaimComplete = {},
                     Callback _onCloseComplete = {});
    void DisplayTreasure(TreasureChest::Type _type, std::shared_ptr<const Reward> _reward,
                         std::string _itemType, std::string _itemID, Callback _onOpenComplete = {},
                         Callback _onClaimComplete = {}, Callback _onCloseComplete = {});
    void DisplaySafeVault(std::shared_ptr<const Reward> _reward, std::string _itemType, std::string _itemID,
                          Callback _onOpenComplete = {}, Callback _onClaimComplete = {},
                          Callback _onCloseComplete = {});

    // A tap anywhere on the overlay.
    void OnOverlayClicked();

    int State() const { return m_state; }
    // The label the reward is credited under ("levelchest", "daily_D3" ...).
    const std::string& ItemID() const { return m_itemID; }
    bool IsClickable() const { return m_clickable; }
    IAnimatableRewardContainer* Container() const { return m_container; }
    const std::vector<PayoutCounter*>& Counters() const { return m_counters; }
    const std::vector<Engine::UI::RectTransform*>& Placeholders() const { return m_placeholders; }

    // The overlay's layout: a dark backdrop that takes the taps, the three containers, the row of
    // placeholders, the counters and the instruction.
    static std::shared_ptr<Engine::NodeTemplate> CreateTemplate();

protected:
    void OnDestroy() override;

private:
    void Open(IAnimatableRewardContainer* container, std::shared_ptr<const Reward> reward,
              std::string itemType, std::string itemID, Callback onOpenComplete, Callback onClaimComplete,
              Callback onCloseComplete);
    void OnOpenAnimationEnd();
    void Reveal();
    void Claim();
    void OnCloseAnimationEnd();
    void SetInstruction(const char* key);

    IAnimatableRewardContainer* m_container = nullptr;
    std::shared_ptr<const Reward> m_reward;
    std::string m_itemType, m_itemID;
    Callback m_onOpenComplete, m_onClaimComplete, m_onCloseComplete;
    std::vector<PayoutCounter*> m_counters;
    std::vector<Engine::UI::RectTransform*> m_placeholders;
    int m_state = 0;
    bool m_clickable = false;
    Engine::Sequence m_sequence;
};

} // namespace SW::UI::Rewards
