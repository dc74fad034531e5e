/*
 * Computes a rectangle from anchors, pivot, position and size delta relative to its parent, and
 * keeps the scene node positioned at the pivot. Sizes are not cached: each query walks up the
 * parent chain, so a changed parent shows at once in its descendants' rectangles. Setters store
 * their value and then call SyncNode, which does nothing while syncing is deferred. Screen queries
 * go through the node's world matrix and therefore depend on node positions being up to date.
 */
#include "Engine/UI/RectTransform.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Axis.hpp"

#include <algorithm>

namespace Engine::UI
{

using Detail::Axis;

// With position 10, size delta 40 and pivot 0.5, the offsets are -10 here and 30 in OffsetMax.
Vector2 RectTransform::OffsetMin() const
{
    return {m_anchoredPosition.x - m_sizeDelta.x * m_pivot.x,
            m_anchoredPosition.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::OffsetMax() const
{
    return {m_anchoredPosition.x + m_sizeDelta.x * (1.0f - m_pivot.x),
            m_anchoredPosition.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
}

void RectTransform::SetAnchorMin(Vector2 value)
{
    m_anchorMin = value;
    SyncNode();
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    m_anchorMax = value;
    SyncNode();
}

// Stores both anchors before syncing, so the node is never placed from one new and one old anchor.
void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    m_anchorMin = min;
    m_anchorMax = max;
    SyncNode();
}

// The anchored position is left as it is, so changing the pivot shifts the rectangle itself.
void RectTransform::SetPivot(Vector2 value)
{
    m_pivot = value;
    SyncNode();
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    m_anchoredPosition = value;
    SyncNode();
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    m_sizeDelta = value;
    SyncNode();
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    // Moving the lower-left corner keeps the upper-right one where it is.
    const Vector2 offset = value - OffsetMin();
    // With size 100, pivot 0.5 and position 0, moving the corner from -50 to -30 gives size 80 and
    // position 10, and the upper-right corner stays at 50.
    m_sizeDelta = m_sizeDelta - offset;
    m_anchoredPosition =
        m_anchoredPosition + Vector2{offset.x * (1.0f - m_pivot.x), offset.y * (1.0f - m_pivot.y)};
    SyncNode();
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    const Vector2 offset = value - OffsetMax();
    m_sizeDelta = m_sizeDelta + offset;
    // Shifting by the pivot's share of the change keeps the lower-left corner still.
    m_anchoredPosition = m_anchoredPosition + Vector2{offset.x * m_pivot.x, offset.y * m_pivot.y};
    SyncNode();
}

void RectTransform::Stretch(float left, float bottom, float right, float top)
{
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_pivot = {0.5f, 0.5f};
    m_anchoredPosition = {};
    // Zero position and size delta put both offsets at zero, the base for the two calls below.
    // Right and top are negated because insets point inwards: insets of 10 left and 20 right end
    // with a size delta of -30.
    m_sizeDelta = {};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

Rect RectTransform::ComputeRect(Vector2 parentSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                Vector2 sizeDelta)
{
    // The anchors' span of the parent plus the delta: a parent of 200, anchors 0.25 to 0.75 and a
    // delta of 10 give 110.
    const Vector2 size{parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                       parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The origin is the pivot, so the lower-left corner is usually at negative coordinates.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ComputePivotPosition(Rect parentRect, Vector2 anchorMin, Vector2 anchorMax,
                                            Vector2 pivot, Vector2 anchoredPosition)
{
    // The reference point lies between the anchors at the pivot's fraction; when the anchors
    // coincide it is simply that anchor.
    const Vector2 reference{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                            anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {parentRect.x + parentRect.width * reference.x + anchoredPosition.x,
            parentRect.y + parentRect.height * reference.y + anchoredPosition.y};
}

RectTransform* RectTransform::Of(const Node* node)
{
    return node != nullptr ? static_cast<RectTransform*>(node->FirstOfKind(ComponentKind::RectTransform))
                           : nullptr;
}

RectTransform* RectTransform::ParentRect() const
{
    const Node* node = GetNode();
    if (node == nullptr || node->Parent() == nullptr)
        return nullptr;
    return Of(node->Parent());
}

Rect RectTransform::GetRect() const
{
    const RectTransform* parent = ParentRect();
    // Without a parent rectangle the anchors' span is zero and the size is just the size delta.
    const Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2{};
    return ComputeRect(parentSize, m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
}

Vector2 RectTransform::Size() const
{
    const Rect r = GetRect();
    return {r.width, r.height};
}

Vector2 RectTransform::PivotPositionInParent() const
{
    const RectTransform* parent = ParentRect();
    if (parent == nullptr)
        return m_anchoredPosition;
    return ComputePivotPosition(parent->GetRect(), m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2{};
    Vector2 delta = m_sizeDelta;
    // Solves ComputeRect's size formula for the delta: a size of 150 in a parent of 200 with
    // anchors 0 to 1 needs -50.
    Axis(delta, axis) = size - Axis(parentSize, axis) * (Axis(m_anchorMax, axis) - Axis(m_anchorMin, axis));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size)
{
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    // Fields are written directly so that the node is synced once, after all four agree. The other
    // axis is not touched.
    Axis(m_anchorMin, axis) = anchor;
    Axis(m_anchorMax, axis) = anchor;
    Axis(m_sizeDelta, axis) = size;
    const float pivot = Axis(m_pivot, axis);
    // From the right or top edge, inwards is negative: inset 10, size 40 and pivot 0.5 give -10 -
    // 20 = -30.
    Axis(m_anchoredPosition, axis) = end ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    SyncNode();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const
{
    const Rect r = GetRect();
    const Matrix4& m = GetNode()->WorldMatrix();
    corners[0] = m.TransformPoint({r.x, r.y, 0});
    corners[1] = m.TransformPoint({r.x, r.yMax(), 0});
    corners[2] = m.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = m.TransformPoint({r.xMax(), r.y, 0});
}

Rect RectTransform::ScreenRect() const
{
    Vector3 c[4];
    GetWorldCorners(c);
    // A rotated or mirrored rectangle can have its extremes at any corner, so all four are
    // compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i)
    {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const
{
    const Vector3 local = GetNode()->InverseTransformPoint({screen.x, screen.y, 0});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const
{
    // Testing in local space follows the node's rotation and scale, which the box from ScreenRect
    // does not.
    return GetRect().Contains(ScreenToLocal(screen));
}

void RectTransform::SyncNode()
{
    Node* node = GetNode();
    // A root rectangle has no parent to be placed in, so its node's position is left alone.
    if (s_deferSync || node == nullptr || ParentRect() == nullptr)
        return;
    const Vector2 p = PivotPositionInParent();
    // Depth is kept, and only this node is placed; its descendants are not visited here.
    node->SetLocalPosition({p.x, p.y, node->LocalPosition().z});
}

} // namespace Engine::UI
