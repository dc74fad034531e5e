#pragma once

#include "Models/Game/Item.hpp"

#include <cstdint>
#include <vector>

namespace SW::Models::Game
{

// One merge: the three items, in the order found, and the stars it earned.
struct MergeInfo
{
    std::vector<ItemPtr> Items;
    std::int32_t Stars = 0;
};

} // namespace SW::Models::Game
