#pragma once

#include "Engine/Core/Vector.hpp"
#include "Engine/UI/LayoutGroup.hpp"

namespace Engine::UI
{

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight,
    };
    enum class Axis
    {
        Horizontal,
        Vertical,
    };
    enum class Constraint
    {
        Flexible,
        FixedColumnCount,
        FixedRowCount,
    };

    Vector2 CellSize{100.0f, 100.0f};
    Vector2 Spacing;
    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    Constraint ConstraintMode = Constraint::Flexible;
    int ConstraintCount = 2;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
};

} // namespace Engine::UI
