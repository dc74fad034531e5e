#pragma once

#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Framework/Core/SingletonMB.hpp"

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
};

} // namespace Norva::UI
