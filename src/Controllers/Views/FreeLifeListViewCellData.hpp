#pragma once

#include <string>

namespace SW::Controllers::Views
{

// A row of the free lives panel: the invitation to join a team, or one free life.
struct FreeLifeListViewCellData
{
    enum class CellType
    {
        Header,
        FreeLife,
    };
    CellType Type = CellType::FreeLife;
    std::string Name;
};

} // namespace SW::Controllers::Views
