#pragma once

#include <cstdint>

namespace SW::Models::Game
{

// Flags describing an item class; one bit each from bit 0. A value may combine several flags.
enum class ItemProperty : std::int32_t
{
    None = 0,
    Blue = 1 << 0,
    Red = 1 << 1,
    Green = 1 << 2,
    Orange = 1 << 3,
    Yellow = 1 << 4,
    White = 1 << 5,
    Black = 1 << 6,
    Pink = 1 << 7,
    Brown = 1 << 8,
    Gray = 1 << 9,
    Purple = 1 << 10,
    Round = 1 << 11,
    Cubic = 1 << 12,
    Elongated = 1 << 13,
    Multicolor = 1 << 14,
    Entities = 1 << 15,
    Clothing = 1 << 16,
    Sports = 1 << 17,
    Food = 1 << 18,
    Fruits = 1 << 19,
    Vegetables = 1 << 20,
    Animals = 1 << 21,
    Insects = 1 << 22,
    Plants = 1 << 23,
    Letters = 1 << 24,
    Numbers = 1 << 25,
    Vehicles = 1 << 26,
    Objects = 1 << 27,
    Music = 1 << 28,
    Furniture = 1 << 29,
    Misc = 1 << 30,
};

constexpr ItemProperty operator|(ItemProperty a, ItemProperty b)
{
    return static_cast<ItemProperty>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ItemProperty operator&(ItemProperty a, ItemProperty b)
{
    return static_cast<ItemProperty>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr ItemProperty& operator|=(ItemProperty& a, ItemProperty b)
{
    return a = a | b;
}

// True when `value` has every bit of `flags` (so always true for None).
constexpr bool HasAllFlags(ItemProperty value, ItemProperty flags)
{
    return (value & flags) == flags;
}

} // namespace SW::Models::Game
