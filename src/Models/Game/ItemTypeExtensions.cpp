/*
 * Turns item types into names and names back into item types. GetName picks a table by value range
 * and indexes it by the offset from the range's base; ToString adds a numeric fallback. TryParse
 * searches a sorted index built once from AtIndex and GetName, so both directions rest on the same
 * three tables.
 */
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <vector>

namespace SW::Models::Game
{
namespace
{
// Position equals enumerator value here. A name too many fails to compile, while a shortfall would
// leave empty names at the end.
constexpr std::array<std::string_view, ItemTypeExtensions::StandardCount> kStandardNames{
#define SW_ITEM_TYPE_NAME(name) #name,
    SW_STANDARD_ITEM_TYPES(SW_ITEM_TYPE_NAME)
#undef SW_ITEM_TYPE_NAME
};

constexpr std::array<std::string_view, ItemTypeExtensions::SpecialCount> kSpecialNames{
    "Special_Coin",      "Special_Weekly_1",  "Special_Weekly_2",  "Special_Weekly_3",  "Special_Weekly_4",
    "Special_Weekly_5",  "Special_Weekly_6",  "Special_Weekly_7",  "Special_Weekly_8",  "Special_Weekly_9",
    "Special_Weekly_10", "Special_Weekly_11", "Special_Weekly_12", "Special_Weekly_13", "Special_Weekly_14",
    "Special_Weekly_15", "Special_Weekly_16", "Special_Weekly_17", "Special_Weekly_18", "Special_Weekly_19",
    "Special_Weekly_20",
};

constexpr std::array<std::string_view, ItemTypeExtensions::PowerballCount> kPowerballNames{
    "Powerball_A", "Powerball_B", "Powerball_C"};

struct NameIndex
{
    // The views point into string literals, so they stay valid for the whole run.
    std::vector<std::pair<std::string_view, ItemType>> sorted;

    NameIndex()
    {
        sorted.reserve(ItemTypeExtensions::DefinedCount);
        for (int i = 0; i < ItemTypeExtensions::DefinedCount; ++i)
        {
            const ItemType type = ItemTypeExtensions::AtIndex(i);
            sorted.emplace_back(ItemTypeExtensions::GetName(type), type);
        }
        // Pairs compare by name first, which is the order lower_bound relies on.
        std::sort(sorted.begin(), sorted.end());
    }
};

const NameIndex& Names()
{
    // Built on first use; C++ guarantees that a local static is initialized once, even with
    // several threads.
    static const NameIndex index;
    return index;
}
} // namespace

std::string_view ItemTypeExtensions::GetName(ItemType type)
{
    const auto v = static_cast<std::int32_t>(type);
    if (v >= 0 && v < StandardCount)
        return kStandardNames[static_cast<std::size_t>(v)];
    // 10005 gives index 5, "Special_Weekly_5"; 297 fits no range and ends at the empty result.
    if (v >= 10000 && v < 10000 + SpecialCount)
        return kSpecialNames[static_cast<std::size_t>(v - 10000)];
    if (v >= 20000 && v < 20000 + PowerballCount)
        return kPowerballNames[static_cast<std::size_t>(v - 20000)];
    return {};
}

std::string ItemTypeExtensions::ToString(ItemType type)
{
    const std::string_view name = GetName(type);
    if (!name.empty())
        return std::string(name);
    return std::to_string(static_cast<std::int32_t>(type));
}

bool ItemTypeExtensions::TryParse(std::string_view name, ItemType& out)
{
    const auto& sorted = Names().sorted;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                               [](const auto& entry, std::string_view key) { return entry.first < key; });
    // lower_bound finds the first name not below the key, so "Appl" lands on "Apple" and must be
    // rejected here.
    if (it == sorted.end() || it->first != name)
        return false;
    out = it->second;
    return true;
}

} // namespace SW::Models::Game
