/*
 * Defines the item categories; ItemManager selects by Standard, and the name table follows the
 * numeric order for lookups.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class ItemCategory : std::int32_t
{
    Standard = 0,
    Special = 1,
    Powerball = 2,
};

template <> struct EnumNames<ItemCategory>
{
    static constexpr std::array<std::string_view, 3> Values{"Standard", "Special", "Powerball"};
};

} // namespace SW::Models::Game
