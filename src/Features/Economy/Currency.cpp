/*
 * Turns a currency into its declared name and tells whether a value is one of the declared
 * currencies.
 */
#include "Features/Economy/Currency.hpp"

namespace Norva::Features::Economy
{

std::string ToString(Currency currency)
{
    switch (currency)
    {
    case Currency::Coins:
        return "Coins";
    case Currency::Jokers_A:
        return "Jokers_A";
    case Currency::Jokers_B:
        return "Jokers_B";
    case Currency::Jokers_C:
        return "Jokers_C";
    case Currency::Jokers_D:
        return "Jokers_D";
    case Currency::Boosters_A:
        return "Boosters_A";
    case Currency::Boosters_B:
        return "Boosters_B";
    case Currency::Lives:
        return "Lives";
    case Currency::FreeLives:
        return "FreeLives";
    }
    // Only a value cast from an undeclared number gets here; 1, for example, gives "1".
    return std::to_string(static_cast<std::int32_t>(currency));
}

bool IsKnownCurrency(Currency currency)
{
    // Compares against the list and not a range, because the numbers have a gap: 1 lies between
    // Coins and Jokers_A but is unknown.
    for (Currency known : CT_ALL_CURRENCIES)
    {
        if (known == currency)
            return true;
    }
    return false;
}

} // namespace Norva::Features::Economy
