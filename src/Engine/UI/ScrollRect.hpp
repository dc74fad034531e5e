#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/UI/PointerEventData.hpp"

namespace Engine::UI
{

class RectTransform;

// A scroll area: Content (a child of Viewport) is dragged inside Viewport, keeps moving with
// inertia after release, and is pulled back elastically (or clamped) when it leaves the bounds.
// Normalized positions run 0..1: vertical 1 is the top, horizontal 0 the left. Runs on unscaled time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped,
    };

    RectTransform* Content = nullptr;
    RectTransform* Viewport = nullptr; // its own rectangle when null
    bool Horizontal = true;
    bool Vertical = true;
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f; // seconds to settle back
    bool Inertia = true;
    float DecelerationRate = 0.135f; // velocity kept after one second
    Event<Vector2> OnValueChanged;   // normalized position

    Vector2 Velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    // The content's extent and the view's, in the viewport's space.
    Rect ContentBounds();
    Rect ViewBounds();

    // How far the content is out of bounds (what would bring it back).
    Vector2 CalculateOffset(Vector2 delta);
    static float RubberDelta(float overStretching, float viewSize);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* ViewRect();
    void UpdateBounds();
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(int axis, float value);

    Rect m_contentBounds;
    Rect m_viewBounds;
    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStartLocal;
    Vector2 m_contentStartPosition;
    Vector2 m_previousPosition;
    Rect m_previousContentBounds;
    Rect m_previousViewBounds;
    bool m_hasPrevious = false;
};

// Critically damped approach of `current` towards `target` (velocity kept between calls).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

} // namespace Engine::UI
