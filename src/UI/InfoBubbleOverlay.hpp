#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Framework/UI/ViewAnimation.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Engine::UI
{
class Image;
class RectTransform;
} // namespace Engine::UI
namespace Norva::UI
{
class ViewAnimationPlayer;
}

namespace SW::UI
{

class Bubble;

// An explanation pointing at one control: the screen darkens except for a cut-out over the
// control, and a floating bubble tells what it is. A tap anywhere closes it; it then destroys itself.
class InfoBubbleOverlay : public Engine::Component
{
public:
    using Callback = std::function<void()>;

    Bubble* m_bubble = nullptr;
    Engine::UI::RectTransform* m_unmaskedArea = nullptr;
    Engine::UI::Image* m_unmaskedImage = nullptr;
    Engine::UI::RectTransform* m_overlay = nullptr;
    Norva::UI::ViewAnimationPlayer* m_animations = nullptr;
    Norva::UI::ViewAnimation m_openAnimation;
    Norva::UI::ViewAnimation m_closeAnimation;

    void Open(const std::string& title, const std::string& description, Engine::UI::RectTransform* targetRect,
              Engine::UI::RectTransform* bubbleOriginRect, bool reverseLayout,
              const Engine::UI::Sprite& unmaskSprite, Callback onOpenComplete, Callback onCloseComplete);
    void OnOverlayClicked();
    void Close();
    bool IsClosing() const { return m_closing; }

    // The overlay's layout: four shades around the cut-out, the cut-out's picture and the bubble.
    static std::shared_ptr<Engine::NodeTemplate> CreateTemplate();

private:
    void FitCutOut(Engine::UI::RectTransform* targetRect);
    void OnOpenAnimationEnd();
    void OnCloseAnimationEnd();

    Callback m_onOpenCompleted;
    Callback m_onCloseCompleted;
    bool m_closing = false;
};

} // namespace SW::UI
