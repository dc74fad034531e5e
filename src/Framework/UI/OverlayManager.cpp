/*
 * Creates overlays from the templates the manager holds and starts them at once. Each display call
 * takes the same path: find the manager, check the one template it needs, pick a parent node,
 * instantiate, then pass the content and callbacks to the new overlay. The reward calls share the
 * steps up to instantiation through MakeRewardOverlay and differ in the method they start on the
 * result. The manager records nothing about what it created, so the returned pointer or tween is
 * the caller's handle on it.
 */
#include "Framework/UI/OverlayManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "UI/InfoBubbleOverlay.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/Rewards/WeeklyRewardOverlay.hpp"

namespace Norva::UI
{

// A null result means neither callback was handed to an overlay, so neither will run; a caller
// waiting for _onCloseComplete has to check the result first.
SW::UI::InfoBubbleOverlay* OverlayManager::DisplayInfoBubble(
    const std::string& _title, const std::string& _description, Engine::UI::RectTransform* _sourceRect,
    Engine::UI::RectTransform* _bubbleOriginRect, bool _reverseLayout,
    const Engine::UI::Sprite& _unmaskSprite, Callback _onOpenComplete, Callback _onCloseComplete)
{
    OverlayManager* manager = Instance();
    if (manager == nullptr || manager->m_infoBubbleOverlayTemplate == nullptr)
    {
        Engine::Log::Warning("No overlay manager with an info bubble template in the scene");
        return nullptr;
    }
    // Without a container the overlay hangs under the manager's own node, so m_container may be
    // left unset.
    Engine::Node* container = manager->m_container != nullptr ? manager->m_container : manager->GetNode();
    auto* overlay = manager->m_infoBubbleOverlayTemplate->Instantiate<SW::UI::InfoBubbleOverlay>(container);
    if (overlay == nullptr)
        return nullptr;
    // The callbacks are moved into the overlay and must not be used after this call.
    overlay->Open(_title, _description, _sourceRect, _bubbleOriginRect, _reverseLayout, _unmaskSprite,
                  std::move(_onOpenComplete), std::move(_onCloseComplete));
    return overlay;
}

// The overlay comes back created but not started; the caller must follow with one of its display
// methods. A missing manager or template is logged here, so callers only test for null and pass it
// on.
SW::UI::Rewards::RewardOverlay* OverlayManager::MakeRewardOverlay()
{
    OverlayManager* manager = Instance();
    if (manager == nullptr || manager->m_rewardOverlayTemplate == nullptr)
    {
        Engine::Log::Error("[SW]", "No overlay manager with a reward overlay template in the scene");
        return nullptr;
    }
    Engine::Node* container = manager->m_container != nullptr ? manager->m_container : manager->GetNode();
    return manager->m_rewardOverlayTemplate->Instantiate<SW::UI::Rewards::RewardOverlay>(container);
}

// With a null result the reward has not been passed on and none of the three callbacks will run,
// so code that continues from the claim must handle null itself.
SW::UI::Rewards::RewardOverlay*
OverlayManager::DisplayTreasure(SW::UI::Rewards::TreasureChest::Type _type,
                                std::shared_ptr<const Norva::Features::Economy::Reward> _reward,
                                const std::string& _itemType, const std::string& _itemID,
                                Callback _onOpenComplete, Callback _onClaimComplete,
                                Callback _onCloseComplete)
{
    auto* overlay = MakeRewardOverlay();
    if (overlay != nullptr)
        overlay->DisplayTreasure(_type, std::move(_reward), _itemType, _itemID, std::move(_onOpenComplete),
                                 std::move(_onClaimComplete), std::move(_onCloseComplete));
    return overlay;
}

// Takes the same path as DisplayTreasure, with the same meaning of null; _type here selects among
// gift boxes instead of chests.
SW::UI::Rewards::RewardOverlay*
OverlayManager::DisplayGift(SW::UI::Rewards::GiftBox::Type _type,
                            std::shared_ptr<const Norva::Features::Economy::Reward> _reward,
                            const std::string& _itemType, const std::string& _itemID,
                            Callback _onOpenComplete, Callback _onClaimComplete, Callback _onCloseComplete)
{
    auto* overlay = MakeRewardOverlay();
    if (overlay != nullptr)
        overlay->DisplayGift(_type, std::move(_reward), _itemType, _itemID, std::move(_onOpenComplete),
                             std::move(_onClaimComplete), std::move(_onCloseComplete));
    return overlay;
}

// There is no type argument, as the vault has no variants to choose from here; creation and the
// null result work as for the chest and the gift.
SW::UI::Rewards::RewardOverlay*
OverlayManager::DisplaySafeVault(std::shared_ptr<const Norva::Features::Economy::Reward> _reward,
                                 const std::string& _itemType, const std::string& _itemID,
                                 Callback _onOpenComplete, Callback _onClaimComplete,
                                 Callback _onCloseComplete)
{
    auto* overlay = MakeRewardOverlay();
    if (overlay != nullptr)
        overlay->DisplaySafeVault(std::move(_reward), _itemType, _itemID, std::move(_onOpenComplete),
                                  std::move(_onClaimComplete), std::move(_onCloseComplete));
    return overlay;
}

// Hands back the overlay's tween, not the overlay. On failure the sequence is default-constructed
// and neither callback will run, so a caller that relies on the payout callback must check the
// sequence first.
Engine::Sequence
OverlayManager::TweenDisplayWeeklyReward(Engine::Node* _sourceObject, float _duration,
                                         std::function<void(Engine::Node*)> _onPayoutCallback,
                                         Callback _onCompleteCallback)
{
    OverlayManager* manager = Instance();
    if (manager == nullptr || manager->m_weeklyRewardOverlayTemplate == nullptr)
    {
        Engine::Log::Error("[SW]", "No overlay manager with a weekly reward overlay template in the scene");
        return {};
    }
    Engine::Node* container = manager->m_container != nullptr ? manager->m_container : manager->GetNode();
    auto* overlay =
        manager->m_weeklyRewardOverlayTemplate->Instantiate<SW::UI::Rewards::WeeklyRewardOverlay>(container);
    // A failed instantiation gives the same empty sequence as a missing template, but writes no
    // log line.
    if (overlay == nullptr)
        return {};
    return overlay->TweenDisplay(_sourceObject, _duration, std::move(_onPayoutCallback),
                                 std::move(_onCompleteCallback));
}

} // namespace Norva::UI
