#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Norva::Features::Economy
{

// Every currency of the wallet. The numbers are fixed (stored and sent); 1 names no currency.
enum class Currency : std::int32_t
{
    Coins = 0,
    Jokers_A = 2,
    Jokers_B = 3,
    Jokers_C = 4,
    Jokers_D = 5,
    Boosters_A = 6,
    Boosters_B = 7,
    Lives = 8,
    FreeLives = 9,
};

// In declaration order.
inline constexpr std::array<Currency, 9> CT_ALL_CURRENCIES{
    Currency::Coins,      Currency::Jokers_A,   Currency::Jokers_B, Currency::Jokers_C, Currency::Jokers_D,
    Currency::Boosters_A, Currency::Boosters_B, Currency::Lives,    Currency::FreeLives};

// The declared name ("Jokers_A"); the number as text for a value outside the enumeration.
std::string ToString(Currency currency);
bool IsKnownCurrency(Currency currency);

} // namespace Norva::Features::Economy
