/*
 * Creates an info bubble from the manager's template, places it under a container node and opens
 * it with the caller's texts, rectangles and callbacks.
 */
#include "Framework/UI/OverlayManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "UI/InfoBubbleOverlay.hpp"

namespace Norva::UI
{

// On a null return neither callback runs, so callers must not wait for one.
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
    // Without an assigned container the bubble goes under the manager's own node.
    Engine::Node* container = manager->m_container != nullptr ? manager->m_container : manager->GetNode();
    auto* overlay = manager->m_infoBubbleOverlayTemplate->Instantiate<SW::UI::InfoBubbleOverlay>(container);
    if (overlay == nullptr)
        return nullptr;
    overlay->Open(_title, _description, _sourceRect, _bubbleOriginRect, _reverseLayout, _unmaskSprite,
                  std::move(_onOpenComplete), std::move(_onCloseComplete));
    return overlay;
}

} // namespace Norva::UI
