#pragma once

#include "Models/Game/ItemCategory.hpp"
#include "Models/Game/ItemType.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace SW::Models::Game
{

class ItemTypeExtensions
{
public:
    static constexpr int StandardCount = 297;
    static constexpr int SpecialCount = 21;
    static constexpr int PowerballCount = 3;
    // Every value the enumeration names.
    static constexpr int DefinedCount = StandardCount + SpecialCount + PowerballCount;

    static constexpr ItemType FirstStandardItem() { return ItemType::Acorn; }
    static constexpr ItemType LastStandardItem() { return ItemType::Yogurt_Red; }

    // The three-way test on the value; the only definition of a category.
    static constexpr ItemCategory GetCategory(ItemType type)
    {
        const auto v = static_cast<std::int32_t>(type);
        if (v < 10000)
            return ItemCategory::Standard;
        if (v < 20000)
            return ItemCategory::Special;
        return ItemCategory::Powerball;
    }

    // Position of a defined type in declaration order (0..320), or -1 for a gap.
    static constexpr int IndexOf(ItemType type)
    {
        const auto v = static_cast<std::int32_t>(type);
        if (v >= 0 && v < StandardCount)
            return v;
        if (v >= 10000 && v < 10000 + SpecialCount)
            return StandardCount + (v - 10000);
        if (v >= 20000 && v < 20000 + PowerballCount)
            return StandardCount + SpecialCount + (v - 20000);
        return -1;
    }
    static constexpr bool IsDefined(ItemType type) { return IndexOf(type) >= 0; }
    static constexpr bool IsDefined(std::int32_t value) { return IsDefined(static_cast<ItemType>(value)); }

    // The defined type at `index` of declaration order; index must be in 0..DefinedCount-1.
    static constexpr ItemType AtIndex(int index)
    {
        if (index < StandardCount)
            return static_cast<ItemType>(index);
        if (index < StandardCount + SpecialCount)
            return static_cast<ItemType>(10000 + index - StandardCount);
        return static_cast<ItemType>(20000 + index - StandardCount - SpecialCount);
    }

    // The enumerator's name; empty for a gap.
    static std::string_view GetName(ItemType type);
    // The name, or the number as text for a gap (so undefined values still print).
    static std::string ToString(ItemType type);
    // Exact, case-sensitive name.
    [[nodiscard]] static bool TryParse(std::string_view name, ItemType& out);
};

inline std::string ToString(ItemType type)
{
    return ItemTypeExtensions::ToString(type);
}

} // namespace SW::Models::Game
