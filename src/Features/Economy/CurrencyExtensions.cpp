/*
 * Answers questions about a single currency through switches and comparisons, taking the amounts
 * from GameEconomy. The text forms derive from ToString: ID reduces the declared name to an
 * identifier, and TryParse runs the same derivation over the list of currencies to find the one
 * that a name means. No state is kept, so the calls need no particular order.
 */
#include "Features/Economy/CurrencyExtensions.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Economy/GameEconomy.hpp"

namespace Norva::Features::Economy
{
namespace
{
// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
} // namespace

std::string CurrencyExtensions::ID(Currency _currency)
{
    // A value outside the enumeration yields its digits, since ToString falls back to the number.
    std::string id;
    for (char c : Lower(ToString(_currency)))
    {
        if (c != '_')
            id.push_back(c);
    }
    return id;
}

std::int32_t CurrencyExtensions::InitialBalance(Currency _currency)
{
    switch (_currency)
    {
    case Currency::Coins:
        return GameEconomy::CU_Coins_InitialAmount;
    case Currency::Jokers_A:
        return GameEconomy::CU_Joker_A_InitialAmount;
    case Currency::Jokers_B:
        return GameEconomy::CU_Joker_B_InitialAmount;
    case Currency::Jokers_C:
        return GameEconomy::CU_Joker_C_InitialAmount;
    case Currency::Jokers_D:
        return GameEconomy::CU_Joker_D_InitialAmount;
    case Currency::Boosters_A:
        return GameEconomy::CU_Booster_A_InitialAmount;
    case Currency::Boosters_B:
        return GameEconomy::CU_Booster_B_InitialAmount;
    case Currency::Lives:
        return GameEconomy::CU_Lives_InitialAmount;
    case Currency::FreeLives:
        return GameEconomy::CU_FreeLives_InitialAmount;
    }
    return 0;
}

bool CurrencyExtensions::HasUnlimitedUseCapability(Currency _currency)
{
    return _currency == Currency::Boosters_A || _currency == Currency::Boosters_B ||
           _currency == Currency::Lives;
}

bool CurrencyExtensions::HasRegenerationCapability(Currency _currency)
{
    return _currency == Currency::Lives;
}

bool CurrencyExtensions::HasCappingCapability(Currency _currency)
{
    return _currency == Currency::Lives || _currency == Currency::FreeLives;
}

std::optional<std::int32_t> CurrencyExtensions::GetCappingMaxBalance(Currency _currency)
{
    // The currencies with a cap here must stay the same as those HasCappingCapability accepts, so
    // change both together.
    switch (_currency)
    {
    case Currency::Lives:
        return GameEconomy::CU_Lives_CappingAmount;
    case Currency::FreeLives:
        return GameEconomy::CU_FreeLives_CappingAmount;
    default:
        return std::nullopt;
    }
}

bool CurrencyExtensions::TryParse(std::string_view name, std::optional<Currency>& out, std::string* error)
{
    // Cleared first, so that a failed parse leaves no earlier value behind.
    out.reset();
    const std::string wanted = Lower(name);
    for (Currency c : CT_ALL_CURRENCIES)
    {
        // The declared and storage names differ only in case, so the first test covers both. The
        // second catches the form without underscores: "JokersA" becomes "jokersa", which fails
        // against "jokers_a" but equals the ID of Jokers_A.
        if (wanted == Lower(ToString(c)) || wanted == ID(c))
        {
            out = c;
            return true;
        }
    }
    if (error)
    {
        std::string known;
        for (Currency c : CT_ALL_CURRENCIES)
        {
            known += (known.empty() ? "" : ", ") + ToString(c);
        }
        *error = Engine::Format("Unknown currency '{0}' (known: {1})", name, known);
    }
    return false;
}

} // namespace Norva::Features::Economy
