#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/UI/LayoutSizes.hpp"
#include "Engine/UI/TextAnchor.hpp"

#include <vector>

namespace Engine::UI
{

class RectTransform;

struct Padding
{
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

// Places its children. The canvas's layout pass asks each group, per axis, first for its sizes
// (children before parents) and then to place its children (parents before children). Placed
// children are anchored to the group's upper-left corner.
class LayoutGroup : public Component, public ILayoutElement
{
public:
    LayoutGroup() { AddKinds(ComponentKind::LayoutGroup | ComponentKind::LayoutElement); }
    ILayoutElement* AsLayoutElement() override { return this; }

    Padding Pad;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    virtual void CalculateLayout(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    void GetLayoutSizes(int axis, LayoutSizes& sizes) override { sizes = m_total[axis]; }

    // The children it lays out: active, alive, with a RectTransform, not ignoring layout.
    void CollectChildren(std::vector<RectTransform*>& out) const;

protected:
    RectTransform* Self() const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float position, float size);
    static void SetChildPositionAlongAxis(RectTransform* child, int axis, float position);
    static LayoutSizes ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand);

    LayoutSizes m_total[2];
    mutable std::vector<RectTransform*> m_children;
};

} // namespace Engine::UI
