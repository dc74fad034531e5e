#pragma once

#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Features/Economy/Reward.hpp"
#include "Framework/Core/SingletonMB.hpp"
#include "UI/Rewards/GiftBox.hpp"
#include "UI/Rewards/TreasureChest.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Engine::UI
{
class RectTransform;
}
namespace SW::UI
{
class InfoBubbleOverlay;
}
namespace SW::UI::Rewards
{
class RewardOverlay;
}

namespace Norva::UI
{

// Puts transient overlays on screen, above the views: each call makes a fresh copy of a template
// in m_container, which destroys itself when done.
class OverlayManager : public Norva::Core::SingletonMB<OverlayManager>
{
public:
    using Callback = std::function<void()>;

    Engine::Node* m_container = nullptr;
    std::shared_ptr<Engine::NodeTemplate> m_rewardOverlayTemplate;
    std::shared_ptr<Engine::NodeTemplate> m_infoBubbleOverlayTemplate;
    std::shared_ptr<Engine::NodeTemplate> m_weeklyRewardOverlayTemplate;

    // Null when there is no manager, template or container.
    static SW::UI::InfoBubbleOverlay*
    DisplayInfoBubble(const std::string& _title, const std::string& _description,
                      Engine::UI::RectTransform* _sourceRect, Engine::UI::RectTransform* _bubbleOriginRect,
                      bool _reverseLayout, const Engine::UI::Sprite& _unmaskSprite, Callback _onOpenComplete,
                      Callback _onCloseComplete);

    // A reward overlay opening the reward in a treasure chest, a gift box or the safe vault; the
    // reward is delivered under `_itemType` / `_itemID` on the second tap (without the wallet's
    // balance event: the payouts fly to their counters). Null, logged, without manager or template.
    static SW::UI::Rewards::RewardOverlay*
    DisplayTreasure(SW::UI::Rewards::TreasureChest::Type _type,
                    std::shared_ptr<const Norva::Features::Economy::Reward> _reward,
                    const std::string& _itemType, const std::string& _itemID, Callback _onOpenComplete = {},
                    Callback _onClaimComplete = {}, Callback _onCloseComplete = {});
    static SW::UI::Rewards::RewardOverlay*
    DisplayGift(SW::UI::Rewards::GiftBox::Type _type,
                std::shared_ptr<const Norva::Features::Economy::Reward> _reward, const std::string& _itemType,
                const std::string& _itemID, Callback _onOpenComplete = {}, Callback _onClaimComplete = {},
                Callback _onCloseComplete = {});
    static SW::UI::Rewards::RewardOverlay*
    DisplaySafeVault(std::shared_ptr<const Norva::Features::Economy::Reward> _reward,
                     const std::string& _itemType, const std::string& _itemID, Callback _onOpenComplete = {},
                     Callback _onClaimComplete = {}, Callback _onCloseComplete = {});
    // The weekly challenge's step reward flying from its badge (`_sourceObject`, a payout counter or
    // picture) to the middle; `_onPayoutCallback` gets the copy when it arrives. Returns the running
    // tween for the caller to chain (not valid, logged, without manager or template).
    static Engine::Sequence TweenDisplayWeeklyReward(Engine::Node* _sourceObject, float _duration,
                                                     std::function<void(Engine::Node*)> _onPayoutCallback,
                                                     Callback _onCompleteCallback);

private:
    static SW::UI::Rewards::RewardOverlay* MakeRewardOverlay();
};

} // namespace Norva::UI
