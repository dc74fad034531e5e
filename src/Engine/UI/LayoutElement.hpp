/*
 * Lets a node state its own layout sizes per axis, or drop out of its parent group's layout
 * altogether.
 */
#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/UI/LayoutSizes.hpp"

namespace Engine::UI
{

// Overrides the sizes a layout group sees for this element (-1 leaves a value alone).
class LayoutElement : public Component, public ILayoutElement
{
public:
    // The LayoutOverride kind is what LayoutGroup::CollectChildren searches for before it reads
    // IgnoreLayout.
    LayoutElement() { AddKinds(ComponentKind::LayoutElement | ComponentKind::LayoutOverride); }
    ILayoutElement* AsLayoutElement() override { return this; }

    bool IgnoreLayout = false;
    float MinWidth = -1, MinHeight = -1;
    float PreferredWidth = -1, PreferredHeight = -1;
    float FlexibleWidth = -1, FlexibleHeight = -1;

    // Zero counts as a real value here; only negative fields leave the incoming size untouched.
    void GetLayoutSizes(int axis, LayoutSizes& sizes) override
    {
        const float min = axis == 0 ? MinWidth : MinHeight;
        const float preferred = axis == 0 ? PreferredWidth : PreferredHeight;
        const float flexible = axis == 0 ? FlexibleWidth : FlexibleHeight;
        if (min >= 0)
            sizes.Min = min;
        if (preferred >= 0)
            sizes.Preferred = preferred;
        if (flexible >= 0)
            sizes.Flexible = flexible;
    }
    // Ranks above the default priority of 0 that elements such as Image keep.
    int LayoutPriority() const override { return 1; }
};

} // namespace Engine::UI
