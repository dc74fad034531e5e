#pragma once

#include "Models/Game/Joker.hpp"
#include "Models/Game/WalletCurrency.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace SW::Models::Game
{

// Economy identity of the jokers: wallet labels, stock currency and pack price.
class JokerExtensions
{
public:
    static std::string_view GetItemType(Joker joker);
    // "joker_A" ... "joker_D"; "unknown" for any other value.
    static std::string_view GetItemID(Joker joker);
    static std::optional<Norva::Features::Economy::Currency> GetCurrency(Joker joker);
    static std::int32_t GetPackPrice(Joker joker);
};

} // namespace SW::Models::Game
