#pragma once

#include "Features/Economy/Currency.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Norva::Features::Economy
{

// What each currency is: its analytics id, initial balance, cap and capabilities.
//
//   CurrencyExtensions::ID(Currency::Jokers_A) == "jokersa"
//   CurrencyExtensions::GetCappingMaxBalance(Currency::Lives) == 5
//   std::optional<Currency> c; if (!CurrencyExtensions::TryParse("Coins", c)) ... // by declared name
class CurrencyExtensions
{
public:
    // Lower case, underscores removed.
    static std::string ID(Currency _currency);
    static std::int32_t InitialBalance(Currency _currency);
    static bool HasUnlimitedUseCapability(Currency _currency);
    static bool HasRegenerationCapability(Currency _currency);
    static bool HasCappingCapability(Currency _currency);
    static std::optional<std::int32_t> GetCappingMaxBalance(Currency _currency);

    // By declared name ("Jokers_A"), its storage identifier ("jokers_a") or analytics id ("jokersa"),
    // ignoring case. An unknown name answers false with the reason in `error`.
    [[nodiscard]] static bool TryParse(std::string_view name, std::optional<Currency>& out,
                                       std::string* error = nullptr);
};

} // namespace Norva::Features::Economy
