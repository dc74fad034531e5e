#pragma once

#include "Models/Game/Catchup.hpp"
#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace SW::Models::Game
{

struct GameOutcome
{
    std::int32_t Stars = 0;
    // Special types collected and how many; powerballs are not counted.
    std::map<ItemType, std::int32_t> SpecialItems;
    std::vector<Catchup> Catchups;
};

} // namespace SW::Models::Game
