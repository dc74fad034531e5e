/*
 * Sizes and places children in a single row or column, one axis at a time. CalculateLayout folds
 * the children's sizes into m_total[axis], and SetLayout later reads that entry along the stacking
 * axis to share out the group's real size, so the totals have to be computed first. Across the
 * stacking axis the children overlap in extent, so each is fitted on its own. Both methods refill
 * the shared m_children list before using it.
 */
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"

#include "Engine/UI/RectTransform.hpp"

#include <algorithm>

namespace Engine::UI
{

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis)
{
    CollectChildren(m_children);
    if (ReverseArrangement)
        std::reverse(m_children.begin(), m_children.end());
    const float padding = axis == 0 ? Pad.Horizontal() : Pad.Vertical();
    const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
    const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    // True when this axis is perpendicular to the stacking direction: a column on axis 0 or a row
    // on axis 1.
    const bool acrossAxis = m_vertical != (axis == 1);

    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    for (RectTransform* child : m_children)
    {
        const LayoutSizes s = ChildSizes(child, axis, control, expand);
        if (acrossAxis)
        {
            // Across the axis the largest child decides, not the sum.
            totalMin = std::max(s.Min + padding, totalMin);
            totalPreferred = std::max(s.Preferred + padding, totalPreferred);
            totalFlexible = std::max(s.Flexible, totalFlexible);
        }
        else
        {
            totalMin += s.Min + Spacing;
            totalPreferred += s.Preferred + Spacing;
            totalFlexible += s.Flexible;
        }
    }
    if (!acrossAxis && !m_children.empty())
    {
        // The loop added one gap per child, but n children have n - 1 gaps. Three children of 20
        // with spacing 5 and padding 10 give 10 + 75 - 5 = 80.
        totalMin -= Spacing;
        totalPreferred -= Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    m_total[axis] = {totalMin, totalPreferred, totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis)
{
    CollectChildren(m_children);
    if (ReverseArrangement)
        std::reverse(m_children.begin(), m_children.end());
    const Vector2 ownSize = Self()->Size();
    const float size = axis == 0 ? ownSize.x : ownSize.y;
    const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
    const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    const float alignment = AnchorFraction(ChildAlignment, axis);
    const bool acrossAxis = m_vertical != (axis == 1);

    if (acrossAxis)
    {
        const float inner = size - (axis == 0 ? Pad.Horizontal() : Pad.Vertical());
        for (RectTransform* child : m_children)
        {
            const LayoutSizes s = ChildSizes(child, axis, control, expand);
            // A flexible child may fill the inner space, others stop at their preferred size. With
            // size 100, padding 10 and preferred 40, the result is 90 or 40.
            const float required = std::clamp(inner, s.Min, s.Flexible > 0.0f ? size : s.Preferred);
            const float start = GetStartOffset(axis, required);
            if (control)
            {
                SetChildAlongAxis(child, axis, start, required);
            }
            else
            {
                // The child keeps its own size and is only aligned inside its slot: 40 in a slot
                // of 60, centred, moves by 10.
                const Vector2 delta = child->SizeDelta();
                const float own = axis == 0 ? delta.x : delta.y;
                SetChildPositionAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    const LayoutSizes& total = m_total[axis];
    float position = axis == 0 ? Pad.Left : Pad.Top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - total.Preferred;
    if (surplus > 0.0f)
    {
        // With nobody to take the surplus, the whole block is aligned instead. Padding is
        // subtracted because GetStartOffset adds it again.
        if (total.Flexible == 0.0f)
            position =
                GetStartOffset(axis, total.Preferred - (axis == 0 ? Pad.Horizontal() : Pad.Vertical()));
        else if (total.Flexible > 0.0f)
            flexibleMultiplier = surplus / total.Flexible;
    }
    float minMaxLerp = 0.0f;
    // Says how far children grow from minimum to preferred: totals 100 and 200 in a size of 150
    // give 0.5. Equal totals are skipped to avoid dividing by zero.
    if (total.Min != total.Preferred)
        minMaxLerp = std::clamp((size - total.Min) / (total.Preferred - total.Min), 0.0f, 1.0f);

    for (RectTransform* child : m_children)
    {
        const LayoutSizes s = ChildSizes(child, axis, control, expand);
        float childSize = s.Min + (s.Preferred - s.Min) * minMaxLerp;
        // The multiplier is nonzero only when there is surplus, so a surplus of 60 over flexible
        // sizes 1 and 2 adds 20 and 40.
        childSize += s.Flexible * flexibleMultiplier;
        if (control)
        {
            SetChildAlongAxis(child, axis, position, childSize);
        }
        else
        {
            const Vector2 delta = child->SizeDelta();
            const float own = axis == 0 ? delta.x : delta.y;
            SetChildPositionAlongAxis(child, axis, position + (childSize - own) * alignment);
        }
        position += childSize + Spacing;
    }
}

} // namespace Engine::UI
