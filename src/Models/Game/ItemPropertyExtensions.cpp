/*
 * Converts item flags to and from text through one name table indexed by bit number. GetName
 * accepts a single flag, while ToString splits a combination into its bits and joins their names.
 * TryParse reverses GetName and does not split text on '|'.
 */
#include "Models/Game/ItemPropertyExtensions.hpp"

#include <array>
#include <cstdint>

namespace SW::Models::Game
{
namespace
{
// Entry n names bit n, so a new or moved flag must change here in step with the enumeration.
constexpr std::array<std::string_view, ItemPropertyExtensions::FlagCount> kFlagNames{
    "Blue",     "Red",     "Green",    "Orange",  "Yellow",     "White",     "Black",      "Pink",
    "Brown",    "Gray",    "Purple",   "Round",   "Cubic",      "Elongated", "Multicolor", "Entities",
    "Clothing", "Sports",  "Food",     "Fruits",  "Vegetables", "Animals",   "Insects",    "Plants",
    "Letters",  "Numbers", "Vehicles", "Objects", "Music",      "Furniture", "Misc"};
}

std::string_view ItemPropertyExtensions::GetName(ItemProperty flag)
{
    const auto v = static_cast<std::uint32_t>(flag);
    if (v == 0)
        return "None";
    for (int bit = 0; bit < FlagCount; ++bit)
    {
        // Equality, not a bit test: Red is 2 and matches bit 1, but Red|Round is 2050 and matches
        // nothing.
        if (v == (1u << bit))
            return kFlagNames[static_cast<std::size_t>(bit)];
    }
    return {};
}

bool ItemPropertyExtensions::TryParse(std::string_view name, ItemProperty& out)
{
    if (name == "None")
    {
        out = ItemProperty::None;
        return true;
    }
    for (int bit = 0; bit < FlagCount; ++bit)
    {
        if (kFlagNames[static_cast<std::size_t>(bit)] == name)
        {
            out = static_cast<ItemProperty>(1 << bit);
            return true;
        }
    }
    // `out` keeps its old value on failure.
    return false;
}

std::string ItemPropertyExtensions::ToString(ItemProperty value)
{
    auto v = static_cast<std::uint32_t>(value);
    if (v == 0)
        return "None";
    std::string out;
    for (int bit = 0; bit < FlagCount; ++bit)
    {
        if (v & (1u << bit))
        {
            if (!out.empty())
                out += '|';
            out += kFlagNames[static_cast<std::size_t>(bit)];
            // Clearing named bits leaves the unnamed ones; with 31 names that can only be bit 31,
            // printed as 2147483648.
            v &= ~(1u << bit);
        }
    }
    if (v != 0)
    {
        if (!out.empty())
            out += '|';
        out += std::to_string(v);
    }
    return out;
}

} // namespace SW::Models::Game
