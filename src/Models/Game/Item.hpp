#pragma once

#include "Models/Game/ItemType.hpp"

#include <memory>
#include <string>

namespace SW::Models::Game
{

// One item instance of a level. Collections hold items by std::shared_ptr and compare them by
// pointer: two items of one type are different items. The ID is for log lines only.
class Item
{
public:
    explicit Item(ItemType type);

    const ItemType Type;
    const std::string ID;
};

using ItemPtr = std::shared_ptr<Item>;

} // namespace SW::Models::Game
