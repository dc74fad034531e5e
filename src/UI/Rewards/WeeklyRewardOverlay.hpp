#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Sequence.hpp"

#include <functional>
#include <memory>

namespace Engine::UI
{
class CanvasGroup;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI::Rewards
{

// The weekly challenge's step reward leaving its badge: a copy of the badge's reward object comes
// to the middle of the darkened screen, is handed over (the payout callback delivers it), pulses,
// and shrinks away with the overlay, which then destroys itself.
class WeeklyRewardOverlay : public Engine::Component
{
public:
    using Callback = std::function<void()>;
    using PayoutCallback = std::function<void(Engine::Node* _copy)>;

    Engine::UI::CanvasGroup* m_group = nullptr;
    Engine::UI::RectTransform* m_content = nullptr; // where the copy is placed

    // Over `_duration`: fade in (a quarter) while the copy moves to the centre and grows to 1.5
    // (0.35); the payout callback; a punch of 0.2 (a quarter); a wait (a quarter); shrink to nothing
    // and fade out (0.15); the completion callback; gone. Returns the running tween.
    Engine::Sequence TweenDisplay(Engine::Node* _sourceObject, float _duration,
                                  PayoutCallback _onPayoutCallback, Callback _onCompleteCallback);
    Engine::Node* CopyObject() const { return m_copy; }

    // A payout counter is copied as a counter of the same payout, a picture as the same picture at
    // the same size; null (logged) for anything else.
    static Engine::Node* CopyRewardObject(Engine::Node* source, Engine::Node* parent);
    static std::shared_ptr<Engine::NodeTemplate> CreateTemplate();

protected:
    void OnDestroy() override;

private:
    Engine::Node* m_copy = nullptr;
    Engine::Sequence m_sequence;
};

} // namespace SW::UI::Rewards
