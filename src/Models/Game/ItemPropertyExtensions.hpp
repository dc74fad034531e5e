#pragma once

#include "Models/Game/ItemProperty.hpp"

#include <string>
#include <string_view>

namespace SW::Models::Game
{

class ItemPropertyExtensions
{
public:
    static constexpr int FlagCount = 31;

    // Name of a single flag ("Red"), or "None"; empty for anything else.
    static std::string_view GetName(ItemProperty flag);
    // A single flag or "None", by exact name.
    [[nodiscard]] static bool TryParse(std::string_view name, ItemProperty& out);
    // "Red|Round"; "None" for 0; unknown bits as a number.
    static std::string ToString(ItemProperty value);
};

inline std::string ToString(ItemProperty value)
{
    return ItemPropertyExtensions::ToString(value);
}

} // namespace SW::Models::Game
