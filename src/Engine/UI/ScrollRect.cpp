/*
 * Moves Content by its anchored position and judges every move by two rectangles, content and
 * view, both held in the view's local space. The drag handlers place Content directly, while
 * LateUpdate derives a velocity from that movement and, once the drag ends, uses it to coast or
 * spring back. UpdateBounds has to run before anything reads the rectangles, because
 * CalculateOffset and the normalized position maths work on the stored copies. LateUpdate also
 * compares the frame's result with the previous one to decide whether to raise OnValueChanged.
 */
#include "Engine/UI/ScrollRect.hpp"

#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::UI
{

namespace
{
float& Axis(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis)
{
    return axis == 0 ? r.x : r.y;
}
float SizeOf(const Rect& r, int axis)
{
    return axis == 0 ? r.width : r.height;
}
} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f)
        return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; an infinite maxSpeed leaves it unchanged.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        // Landing exactly on the target makes the velocity below zero, so the next call starts at
        // rest.
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

// The result keeps the sign of the input and approaches viewSize without reaching it. In a view of
// 200, a stretch of 100 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

RectTransform* ScrollRect::ViewRect()
{
    return Viewport != nullptr ? Viewport : GetNode()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds()
{
    RectTransform* view = ViewRect();
    if (view == nullptr || Content == nullptr)
    {
        // Empty bounds make later offsets and normalized positions come out as zero instead of
        // using stale rectangles.
        m_viewBounds = m_contentBounds = {};
        return;
    }
    m_viewBounds = view->GetRect();
    Vector2 pivot;
    if (Content->ParentRect() == view)
    {
        pivot = Content->PivotPositionInParent();
    }
    else
    {
        // Content under some other parent has its position in a different space, so it goes
        // through world space into the view's.
        const Vector3 p = view->GetNode()->InverseTransformPoint(Content->GetNode()->Position());
        pivot = {p.x, p.y};
    }
    const Rect local = Content->GetRect();
    Vector2 center{pivot.x + local.x + local.width * 0.5f, pivot.y + local.y + local.height * 0.5f};
    Vector2 size{local.width, local.height};
    // Content smaller than the view sits where its pivot puts it.
    const Vector2 contentPivot = Content->Pivot();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float excess = SizeOf(m_viewBounds, axis) - Axis(size, axis);
        if (excess > 0.0f)
        {
            // Grows the bounds to the view's size while keeping the pivot's place. With a view 300
            // high, content 100 high and pivot 1, the centre drops by 100 and the top edge stays
            // where it was.
            Axis(center, axis) -= excess * (Axis(contentPivot, axis) - 0.5f);
            Axis(size, axis) = SizeOf(m_viewBounds, axis);
        }
    }
    m_contentBounds = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Rect ScrollRect::ContentBounds()
{
    UpdateBounds();
    return m_contentBounds;
}

Rect ScrollRect::ViewBounds()
{
    UpdateBounds();
    return m_viewBounds;
}

// Tests the stored bounds shifted by delta without moving anything. Since UpdateBounds makes the
// content at least as large as the view, a gap can open on only one side of an axis at a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset;
    if (Movement == MovementType::Unrestricted)
        return offset;
    Rect c = m_contentBounds;
    if (Horizontal)
    {
        c.x += delta.x;
        if (c.x > m_viewBounds.x)
            offset.x = m_viewBounds.x - c.x;
        else if (c.xMax() < m_viewBounds.xMax())
            offset.x = m_viewBounds.xMax() - c.xMax();
    }
    if (Vertical)
    {
        c.y += delta.y;
        if (c.yMax() < m_viewBounds.yMax())
            offset.y = m_viewBounds.yMax() - c.yMax();
        else if (c.y > m_viewBounds.y)
            offset.y = m_viewBounds.y - c.y;
    }
    return offset;
}

// Axes that are switched off keep their current value, whatever the caller computed. Content must
// not be null, and the bounds are fresh again on return.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = Content->AnchoredPosition();
    if (!Horizontal)
        position.x = current.x;
    if (!Vertical)
        position.y = current.y;
    if (position == current)
        return;
    Content->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&)
{
    // Stops coasting before the drag itself begins, so content that is still moving can be caught.
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || Content == nullptr)
        return;
    UpdateBounds();
    // Both starting points stay fixed for the whole drag; OnDrag measures from them, so rounding
    // and rubber resistance do not build up from event to event.
    m_pointerStartLocal = ViewRect()->ScreenToLocal(data.Position);
    m_contentStartPosition = Content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    if (!m_dragging || Content == nullptr)
        return;
    UpdateBounds();
    const Vector2 local = ViewRect()->ScreenToLocal(data.Position);
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // The stored bounds belong to the current position, so the wanted position is passed as a
    // difference from it.
    const Vector2 offset = CalculateOffset(position - Content->AnchoredPosition());
    // This puts the content exactly on the edge; the elastic case then lets part of the overshoot
    // back in. Pulled 100 past the edge of a 200 wide view, it rests about 43 past it.
    position = position + offset;
    if (Movement == MovementType::Elastic)
    {
        // Past the edge the content follows the finger less and less.
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, m_viewBounds.width);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, m_viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    // The velocity is left alone, since LateUpdate coasts on it from the next frame.
    m_dragging = false;
}

void ScrollRect::OnDisable()
{
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate()
{
    if (Content == nullptr)
        return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // A drag owns the position, so spring and inertia wait until it ends; content at rest within
    // bounds skips the work.
    if (!m_dragging && dt > 0.0f && (offset != Vector2{} || m_velocity != Vector2{}))
    {
        Vector2 position = Content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (Movement == MovementType::Elastic && Axis(offset, axis) != 0.0f)
            {
                float speed = Axis(m_velocity, axis);
                // The target is the current position plus the offset, which is the nearest edge.
                // The velocity carries over, so a fling past the edge slows down smoothly before
                // it returns.
                Axis(position, axis) =
                    SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed,
                               Elasticity, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1.0f)
                    speed = 0.0f;
                Axis(m_velocity, axis) = speed;
            }
            else if (Inertia)
            {
                float& v = Axis(m_velocity, axis);
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 a
                // speed of 1000 falls to about 367 after half a second, however many frames that
                // takes.
                v *= std::pow(DecelerationRate, dt);
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
                Axis(position, axis) += v * dt;
            }
            else
            {
                Axis(m_velocity, axis) = 0.0f;
            }
        }
        if (Movement == MovementType::Clamped)
            position = position + CalculateOffset(position - Content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && Inertia && dt > 0.0f)
    {
        // Must run before m_previousPosition is updated below, or the difference would be zero.
        // Blending by dt * 10 smooths jitter: a 0.016 second frame contributes 16 percent, and
        // frames of 0.1 seconds or more replace the velocity entirely.
        const Vector2 newVelocity = (Content->AnchoredPosition() - m_previousPosition) * (1.0f / dt);
        m_velocity = m_velocity + (newVelocity - m_velocity) * std::min(1.0f, dt * 10.0f);
    }
    const Vector2 position = Content->AnchoredPosition();
    if (!m_hasPrevious || !(m_viewBounds == m_previousViewBounds) ||
        !(m_contentBounds == m_previousContentBounds) || position != m_previousPosition)
    {
        // The first pass only records a starting state and raises no event. Because position was
        // read beforehand, a handler that moves Content causes another event on the next frame.
        if (m_hasPrevious)
            OnValueChanged(NormalizedPosition());
        m_previousViewBounds = m_viewBounds;
        m_previousContentBounds = m_contentBounds;
        m_previousPosition = position;
        m_hasPrevious = true;
    }
}

float ScrollRect::NormalizedOnAxis(int axis)
{
    UpdateBounds();
    const float content = SizeOf(m_contentBounds, axis), view = SizeOf(m_viewBounds, axis);
    // Also keeps the division below from dividing by zero when nothing is hidden.
    if (content <= view)
        return Min(m_viewBounds, axis) > Min(m_contentBounds, axis) ? 1.0f : 0.0f;
    // With content 1000 long, a view of 200 starting at 0 and the content starting at -600, this
    // is 600 / 800 = 0.75.
    return (Min(m_viewBounds, axis) - Min(m_contentBounds, axis)) / (content - view);
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value)
{
    if (Content == nullptr)
        return;
    UpdateBounds();
    const float hidden = SizeOf(m_contentBounds, axis) - SizeOf(m_viewBounds, axis);
    // Inverse of NormalizedOnAxis: 0.75 of 800 hidden units puts the content's start at -600. The
    // value is not clamped, so one outside 0..1 places the content past its edge.
    const float contentMin = Min(m_viewBounds, axis) - value * hidden;
    Vector2 anchored = Content->AnchoredPosition();
    const float target = Axis(anchored, axis) + contentMin - Min(m_contentBounds, axis);
    if (std::fabs(Axis(anchored, axis) - target) > 0.01f)
    {
        Axis(anchored, axis) = target;
        Content->SetAnchoredPosition(anchored);
        // Leftover speed would carry the content away from the position just set.
        Axis(m_velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

Vector2 ScrollRect::NormalizedPosition()
{
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalizedOnAxis(0, position.x);
    SetNormalizedOnAxis(1, position.y);
}

float ScrollRect::HorizontalNormalizedPosition()
{
    return NormalizedOnAxis(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedOnAxis(0, value);
}

float ScrollRect::VerticalNormalizedPosition()
{
    return NormalizedOnAxis(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedOnAxis(1, value);
}

} // namespace Engine::UI
