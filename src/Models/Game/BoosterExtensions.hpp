#pragma once

#include "Models/Game/Booster.hpp"
#include "Models/Game/WalletCurrency.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace SW::Models::Game
{

// Economy identity of the boosters: wallet labels, stock currency and pack price.
class BoosterExtensions
{
public:
    static std::string_view GetItemType(Booster booster);
    // "booster_A", "booster_B"; "unknown" for any other value.
    static std::string_view GetItemID(Booster booster);
    static std::optional<Norva::Features::Economy::Currency> GetCurrency(Booster booster);
    static std::int32_t GetPackPrice(Booster booster);
};

} // namespace SW::Models::Game
