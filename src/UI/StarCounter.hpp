#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

namespace SW::UI
{

// The stars of a level: the HUD counter (with a bounce when it changes) and the flying counter of
// the home screen.
class StarCounter : public Engine::Component
{
public:
    Engine::UI::Text* m_label = nullptr;
    Engine::UI::CanvasGroup* m_canvasGroup = nullptr;
    // What bounces when the count changes with animation (the node itself unless set).
    Engine::Node* m_bounceTarget = nullptr;

    void SetCount(int count);
    // With `bounce` the counter pops to draw the eye to the new value.
    void SetCount(int count, bool bounce);
    void Clear();
    int Count() const { return m_count; }
    Engine::Sequence Tween_MoveTo(Engine::Vector3 destination, Engine::Vector3 source, float duration);
    Engine::UI::RectTransform* RectTransform() const { return m_rectTransform; }
    // Where star flights land.
    Engine::Vector3 ParticleReceiverPosition() const;

protected:
    void Awake() override;

private:
    Engine::UI::RectTransform* m_rectTransform = nullptr;
    Engine::Tween m_bounce;
    int m_count = 0;
};

} // namespace SW::UI
