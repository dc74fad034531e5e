#pragma once

#include "Engine/UI/LayoutGroup.hpp"

namespace Engine::UI
{

// A row or a column of children with spacing. With ChildControl the group sizes its children
// (from their min/preferred/flexible sizes); with ChildForceExpand spare space goes to them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float Spacing = 0.0f;
    bool ChildControlWidth = true;
    bool ChildControlHeight = true;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;
    bool ReverseArrangement = false;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace Engine::UI
