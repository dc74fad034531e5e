#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/UI/LayoutSizes.hpp"

namespace Engine::UI
{

enum class RectEdge
{
    Left,
    Right,
    Top,
    Bottom,
};

// A rectangle placed in its parent's rectangle, as interface toolkits do it:
//   anchorMin/anchorMax   fractions of the parent rectangle the corners are attached to
//   pivot                 the point of this rectangle (fractions of its size) that anchoredPosition moves
//   anchoredPosition      pivot offset from the anchor reference point
//   sizeDelta             size minus the anchors' span (equal to the size when both anchors coincide)
//   offsetMin/offsetMax   lower-left and upper-right corners relative to their anchors
// Units are canvas units; y grows upwards. The node's local position is kept at the pivot, so the
// node's world position is the pivot in screen pixels.
class RectTransform : public Component
{
public:
    RectTransform() { AddKinds(ComponentKind::RectTransform); }
    static RectTransform* Of(const Node* node);

    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Stretches to the parent with the given insets (anchors 0..1).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // This rectangle relative to its own pivot, from the parent's current rectangle.
    Rect GetRect() const;
    Vector2 Size() const;
    // Where the pivot sits in the parent's space (relative to the parent's pivot).
    Vector2 PivotPositionInParent() const;
    // The same, given the parent's rectangle (layout passes).
    static Rect ComputeRect(Vector2 parentSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                            Vector2 sizeDelta);
    static Vector2 ComputePivotPosition(Rect parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                        Vector2 anchoredPosition);

    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Screen-pixel bounding box.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in this rectangle's space (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screen) const;

    RectTransform* ParentRect() const;
    // Puts the node's local position at the pivot.
    void SyncNode();
    // While a canvas lays out, setters leave node positions alone: the pass places every node once
    // at its end.
    static void DeferNodeSync(bool defer) { s_deferSync = defer; }

    // Filled by the layout pass.
    LayoutSizes ComputedLayout[2];

private:
    static inline bool s_deferSync = false;
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

} // namespace Engine::UI
