/*
 * Arranges children in equal cells, working out columns and rows from the constraint or from the
 * space available. CalculateLayout reports the space needed and SetLayout places the children,
 * each called per axis with width first. The width pass only sizes the children; the height pass
 * positions them on both axes, since a cell's place depends on the final width and height.
 */
#include "Engine/UI/GridLayoutGroup.hpp"

#include "Engine/UI/RectTransform.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI
{

void GridLayoutGroup::CalculateLayout(int axis)
{
    CollectChildren(m_children);
    const int count = static_cast<int>(m_children.size());
    if (axis == 0)
    {
        int minColumns, preferredColumns;
        if (ConstraintMode == Constraint::FixedColumnCount)
        {
            minColumns = preferredColumns = ConstraintCount;
        }
        else if (ConstraintMode == Constraint::FixedRowCount)
        {
            // Division rounded up, so a partly filled column counts: 7 children in 2 rows give (7
            // + 1) / 2 = 4 columns.
            minColumns = preferredColumns = (count + ConstraintCount - 1) / std::max(1, ConstraintCount);
        }
        else
        {
            // With no constraint, one column is the least that works and a roughly square grid is
            // preferred: 10 children give 4 columns.
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // Each column brings one gap, and the last gap is taken off again: 3 columns of 100 with
        // spacing 10 need 330 - 10 = 320, plus padding.
        m_total[0] = {Pad.Horizontal() + (CellSize.x + Spacing.x) * minColumns - Spacing.x,
                      Pad.Horizontal() + (CellSize.x + Spacing.x) * preferredColumns - Spacing.x, -1.0f};
        return;
    }
    int minRows;
    if (ConstraintMode == Constraint::FixedColumnCount)
    {
        minRows = (count + ConstraintCount - 1) / std::max(1, ConstraintCount);
    }
    else if (ConstraintMode == Constraint::FixedRowCount)
    {
        minRows = ConstraintCount;
    }
    else
    {
        // Relies on the width pass having set the final width. At width 320 without padding, cells
        // of 100 and spacing 10 give 330 / 110 = 3 columns, so 7 children need 3 rows. The added
        // 0.001 keeps rounding error from losing a column that fits exactly.
        const float width = Self()->Size().x;
        const int cellsX =
            std::max(1, static_cast<int>(std::floor((width - Pad.Horizontal() + Spacing.x + 0.001f) /
                                                    (CellSize.x + Spacing.x))));
        minRows = (count + cellsX - 1) / cellsX;
    }
    const float space = Pad.Vertical() + (CellSize.y + Spacing.y) * minRows - Spacing.y;
    // Minimum and preferred height are equal, because the row count is already settled.
    m_total[1] = {space, space, -1.0f};
}

void GridLayoutGroup::SetLayout(int axis)
{
    CollectChildren(m_children);
    if (axis == 0)
    {
        // Sizes first; positions once both axes are known.
        for (RectTransform* child : m_children)
        {
            SetChildAlongAxis(child, 0, 0.0f, CellSize.x);
            SetChildAlongAxis(child, 1, 0.0f, CellSize.y);
        }
        return;
    }
    const int count = static_cast<int>(m_children.size());
    const Vector2 size = Self()->Size();
    int cellsX = 1, cellsY = 1;
    if (ConstraintMode == Constraint::FixedColumnCount)
    {
        cellsX = std::max(1, ConstraintCount);
        // The other direction is rounded up to hold all children, and is at least 1 even for an
        // empty grid.
        cellsY = count > cellsX ? (count + cellsX - 1) / cellsX : 1;
    }
    else if (ConstraintMode == Constraint::FixedRowCount)
    {
        cellsY = std::max(1, ConstraintCount);
        cellsX = count > cellsY ? (count + cellsY - 1) / cellsY : 1;
    }
    else
    {
        cellsX =
            CellSize.x + Spacing.x <= 0.0f
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.x - Pad.Horizontal() + Spacing.x + 0.001f) /
                                                          (CellSize.x + Spacing.x))));
        cellsY =
            CellSize.y + Spacing.y <= 0.0f
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.y - Pad.Vertical() + Spacing.y + 0.001f) /
                                                          (CellSize.y + Spacing.y))));
    }
    // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
    // at the bottom. LowerLeft is 2, giving 0 and 1.
    const int cornerX = static_cast<int>(StartCorner) % 2;
    const int cornerY = static_cast<int>(StartCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (StartAxis == Axis::Horizontal)
    {
        perMainAxis = cellsX;
        // Counts only the cells in use, so the offsets below apply to the occupied block: 3
        // children in a row with room for 5 give 3. The inner max keeps the upper bound at 1 when
        // there are no children.
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    }
    else
    {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    }
    const float requiredX = actualX * CellSize.x + (actualX - 1) * Spacing.x;
    const float requiredY = actualY * CellSize.y + (actualY - 1) * Spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    for (int i = 0; i < count; ++i)
    {
        int x, y;
        if (StartAxis == Axis::Horizontal)
        {
            // With 3 per row, child 4 lands in column 1 of row 1, both counted from zero.
            x = i % perMainAxis;
            y = i / perMainAxis;
        }
        else
        {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the occupied block, so filling starts at the far side: with 3 columns,
        // column 0 becomes 2.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        SetChildAlongAxis(m_children[static_cast<std::size_t>(i)], 0, startX + (CellSize.x + Spacing.x) * x,
                          CellSize.x);
        SetChildAlongAxis(m_children[static_cast<std::size_t>(i)], 1, startY + (CellSize.y + Spacing.y) * y,
                          CellSize.y);
    }
}

} // namespace Engine::UI
