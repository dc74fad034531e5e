#pragma once

// A joker or booster explained on the spot: the screen darkens except for a cut-out over the
// control, a bubble above it tells what it does and a hand taps at it. Taps reach the control
// through the cut-out only; the dark part answers with the refusal cue. Whoever opened it closes
// it (the control's own tap), and it destroys itself at the end of its closing.
//
//   TutorialOverlay* tutorial = template->Instantiate<TutorialOverlay>(view->GetNode());
//   tutorial->Open(title, text, jokerButtonRect, true, onShown, onClosed);
//   ... tutorial->Close();

#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/NodeTemplate.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Engine
{
class Animation;
}
namespace Engine::UI
{
class RectTransform;
}

namespace SW::UI
{

class Bubble;

class TutorialOverlay : public Engine::Component
{
public:
    using Callback = std::function<void()>;

    static constexpr const char* CT_OPEN_CLIP = "TutorialOverlay_Open_ANIM";
    static constexpr const char* CT_CLOSE_CLIP = "TutorialOverlay_Close_ANIM";
    // A bubble reaching this far right of the cut-out's middle would leave the screen: it is
    // turned over and pulled back in.
    static constexpr float CT_BUBBLE_HALF_REACH = 180.0f;
    static constexpr float CT_BUBBLE_RAISE = 40.0f;

    // --- scene references (set by CreateTemplate)
    Bubble* m_bubble = nullptr;
    // Fits itself onto the target; its pivot is the middle of its top edge.
    Engine::UI::RectTransform* m_unmaskedArea = nullptr;
    // The four shades around the cut-out ("Top", "Bottom", "Left", "Right").
    Engine::UI::RectTransform* m_shades = nullptr;
    Engine::Animation* m_animations = nullptr;
    std::string m_openAnimation = CT_OPEN_CLIP;
    std::string m_closeAnimation = CT_CLOSE_CLIP;
    Engine::UI::RectTransform* m_hand = nullptr;
    Engine::Animation* m_handAnimations = nullptr;

    void Open(const std::string& title, const std::string& description, Engine::UI::RectTransform* target,
              bool shouldReverse, Callback onOpenComplete, Callback onCloseComplete);
    void Close();
    // The ends of the open and close clips.
    void OnOpenAnimationFinished();
    void OnCloseAnimationFinished();

    // Opened and not closing: the open callback has run.
    bool IsShown() const { return m_shown && !m_closing; }
    bool IsClosing() const { return m_closing; }
    Engine::UI::RectTransform* Target() const { return m_target; }
    // A tap on the dark part (refused, the control is the way on).
    void OnShadeClicked();

    // The overlay's layout and clips, for a view to instantiate under itself.
    static std::shared_ptr<Engine::NodeTemplate> CreateTemplate();

protected:
    // A view hidden while this closes does not keep it half-closed: the closing ends at once.
    void OnDisable() override;

private:
    void FitCutOut(Engine::UI::RectTransform* target);

    Callback m_onOpenCompleted;
    Callback m_onCloseCompleted;
    Engine::UI::RectTransform* m_target = nullptr;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace SW::UI
