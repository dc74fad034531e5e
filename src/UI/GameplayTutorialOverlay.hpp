#pragma once

// A hand over the play field that points at the item to tap, with an explanation under it when
// there is one. It takes no taps itself: the items are tapped through it. The first-level guide
// moves the hand from item to item (NextMove); the powerball's shows its bubble. It destroys itself
// at the end of its closing.
//
//   auto* guide = template->Instantiate<GameplayTutorialOverlay>(view->GetNode());
//   guide->Open(itemPosition, {}, {});   ...   guide->NextMove(nextItemPosition);   guide->Close();
//
// Positions are anchored positions from the overlay's middle, in canvas units.

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Tween.hpp"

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

class GameplayTutorialOverlay : public Engine::Component
{
public:
    using Callback = std::function<void()>;

    static constexpr const char* CT_OPEN_CLIP = "GameplayTutorialOverlay_Open_ANIM";
    static constexpr const char* CT_CLOSE_CLIP = "GameplayTutorialOverlay_Close_ANIM";
    static constexpr float CT_BUBBLE_DROP = 100.0f;
    static constexpr float CT_BUBBLE_MARGIN = 10.0f;
    static constexpr float CT_RELAYOUT_DELAY = 0.05f;
    static constexpr float CT_HAND_MOVE_DURATION = 0.2f;

    // --- scene references (set by CreateTemplate)
    Bubble* m_bubble = nullptr;
    Engine::Node* m_hand = nullptr;
    Engine::UI::RectTransform* m_handGroup = nullptr;
    Engine::Animation* m_animations = nullptr;
    std::string m_openAnimation = CT_OPEN_CLIP;
    std::string m_closeAnimation = CT_CLOSE_CLIP;
    Engine::Animation* m_handAnimation = nullptr;

    void Open(Engine::Vector2 firstMove, Callback onOpenComplete, Callback onCloseComplete);
    void OpenWithBubble(const std::string& title, const std::string& description, Engine::Vector2 firstMove,
                        Callback onOpenComplete, Callback onCloseComplete);
    void Close();
    void NextMove(Engine::Vector2 nextMove);
    void RelayoutBubbleIfNeeded();
    // The ends of the open and close clips.
    void OnOpenAnimationFinished();
    void OnCloseAnimationFinished();

    bool IsShown() const { return m_shown && !m_closing; }
    bool IsClosing() const { return m_closing; }
    bool HasBubble() const;
    // Where the hand points (where it is going, while it moves).
    Engine::Vector2 HandTarget() const { return m_handTarget; }
    bool IsHandMoving() const { return m_handTween.IsPlaying(); }

    static std::shared_ptr<Engine::NodeTemplate> CreateTemplate();

protected:
    // A view hidden while this closes does not keep it half-closed: the closing ends at once.
    void OnDisable() override;

private:
    void OpenCommon(Callback onOpenComplete, Callback onCloseComplete);
    void ScheduleRelayout();
    void PutHand(Engine::Vector2 position);

    Engine::Tween m_handTween;
    Engine::Tween m_relayout;
    Callback m_onOpenCompleted;
    Callback m_onCloseCompleted;
    Engine::Vector2 m_initialBubbleAnchoredPosition;
    Engine::Vector2 m_handTarget;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace SW::UI
