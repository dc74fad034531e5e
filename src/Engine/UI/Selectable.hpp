#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/PointerEventData.hpp"

namespace Engine::UI
{

class Widget;

// Base of the controls: interactable state, a disabled tint on the target graphic and press
// feedback (the node shrinks to PressedScale while held, on unscaled time).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler
{
public:
    float PressedScale = 0.95f; // 1 turns the feedback off
    float PressDuration = 0.08f;
    Color DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Interactable itself and allowed by the canvas groups above it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    // The graphic that takes the tint (the node's first widget unless set).
    Widget* TargetGraphic = nullptr;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshVisual();

private:
    void AnimateScale(float factor);

    bool m_interactable = true;
    bool m_pressed = false;
    Vector3 m_baseScale{1, 1, 1};
    Tween m_pressTween;
};

} // namespace Engine::UI
