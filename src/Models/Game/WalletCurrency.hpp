#pragma once

#include <cstdint>

// The wallet's currency enumeration lives with the wallet, a layer above the rules. The rules only
// name its values, so they declare it opaquely here with its fixed numbering.
namespace Norva::Features::Economy
{
enum class Currency : std::int32_t;
}

namespace SW::Models::Game
{

struct WalletCurrency
{
    using Currency = Norva::Features::Economy::Currency;
    static constexpr Currency Coins = static_cast<Currency>(0);
    static constexpr Currency Jokers_A = static_cast<Currency>(2);
    static constexpr Currency Jokers_B = static_cast<Currency>(3);
    static constexpr Currency Jokers_C = static_cast<Currency>(4);
    static constexpr Currency Jokers_D = static_cast<Currency>(5);
    static constexpr Currency Boosters_A = static_cast<Currency>(6);
    static constexpr Currency Boosters_B = static_cast<Currency>(7);
};

} // namespace SW::Models::Game
