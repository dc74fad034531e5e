/*
 * Shared tools for layout groups: choosing which children take part, reading their sizes and
 * writing their final rectangles. Derived groups collect children, query ChildSizes for each, and
 * place them through SetChildAlongAxis. Positions passed in are distances from the group's left or
 * top edge, and are converted to anchors and pivot offsets only at the last step.
 */
#include "Engine/UI/LayoutGroup.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Axis.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <algorithm>

namespace Engine::UI
{

using Detail::Axis;

RectTransform* LayoutGroup::Self() const
{
    return RectTransform::Of(GetNode());
}

void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const
{
    out.clear();
    const Node* node = GetNode();
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        const Node* child = node->Child(i);
        if (!child->ActiveInHierarchy() || child->IsDestroyed())
            continue;
        RectTransform* rect = RectTransform::Of(child);
        if (rect == nullptr)
            continue;
        // The cast relies on the LayoutOverride kind being registered by LayoutElement components
        // only.
        const auto* element =
            static_cast<const LayoutElement*>(child->FirstOfKind(ComponentKind::LayoutOverride));
        // A disabled LayoutElement does not exclude its node.
        if (element != nullptr && element->IsActiveAndEnabled() && element->IgnoreLayout)
            continue;
        out.push_back(rect);
    }
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? Pad.Horizontal() : Pad.Vertical());
    const Vector2 size = Self()->Size();
    const float available = axis == 0 ? size.x : size.y;
    const float surplus = available - required;
    // Leftover space is split by the alignment. A width of 200, padding 10 + 10 and content 80
    // leave 100, so centred content starts at 10 + 50 = 60.
    return (axis == 0 ? Pad.Left : Pad.Top) + surplus * AnchorFraction(ChildAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size)
{
    Vector2 anchorMin = child->AnchorMin(), anchorMax = child->AnchorMax();
    // Both anchors meet at the left or top edge, which makes the size delta equal to the size.
    Axis(anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
    Axis(anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    Vector2 sizeDelta = child->SizeDelta();
    Axis(sizeDelta, axis) = size;
    Vector2 anchored = child->AnchoredPosition();
    const Vector2 pivot = child->Pivot();
    // Position runs downwards while y grows upwards, hence the negation. Position 10, size 40 and
    // a centred pivot give x = 30 or y = -30.
    Axis(anchored, axis) = axis == 0 ? position + size * pivot.x : -position - size * (1.0f - pivot.y);
    child->SetAnchors(anchorMin, anchorMax);
    child->SetSizeDelta(sizeDelta);
    child->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float position)
{
    Vector2 delta = child->SizeDelta();
    SetChildAlongAxis(child, axis, position, Axis(delta, axis));
}

LayoutSizes LayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand)
{
    LayoutSizes sizes;
    if (!controlSize)
    {
        // An uncontrolled child has a fixed size, so minimum and preferred are the same.
        const Vector2 delta = child->SizeDelta();
        sizes.Min = axis == 0 ? delta.x : delta.y;
        sizes.Preferred = sizes.Min;
        sizes.Flexible = 0.0f;
    }
    else
    {
        sizes = child->ComputedLayout[axis];
    }
    // Raises the weight to at least 1; a child that asks for 3 keeps 3.
    if (forceExpand)
        sizes.Flexible = std::max(sizes.Flexible, 1.0f);
    return sizes;
}

} // namespace Engine::UI
