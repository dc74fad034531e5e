#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Economy/Currency.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Norva::Features::Economy
{

// The balance of every currency, in the preference store (one key per currency). Static.
//
//   Wallet::CreditCurrencyInitialBalancesEventually();               // once at start-up
//   Wallet::Credit(50, Currency::Coins, true, "reward", "levelchest");
//   if (!Wallet::Debit(100, Currency::Coins, true, "live", "recover")) ...  // refused: nothing changed
//   auto token = Wallet::OnCurrencyBalanceChanged.Subscribe([](int prev, int now, Currency c) { ... });
//
// Lives and FreeLives are kept within 0..cap; other balances are stored as given (sums saturate at
// the 32-bit limits instead of wrapping). A Currency value outside the enumeration is misuse and
// throws std::invalid_argument; parse names with CurrencyExtensions::TryParse.
class Wallet
{
public:
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_BALANCE{
        "norva.wallet.currencies.balance", 0, true};
    static inline const Keel::Storage::PrefStorageKey<bool> PF_INITIALIZED{
        "norva.wallet.currencies.initialized", false, true};
    static constexpr std::string_view CT_UNKNOWN = "unknown";

    static std::int32_t GetBalance(Currency _currency);
    static bool HasEnough(std::int32_t _amount, Currency _currency);
    // Lives and FreeLives: at least the cap. False for every other currency.
    static bool HasFullBalance(Currency _currency);

    static void Credit(std::int32_t _amount, Currency _currency, bool _notify,
                       std::string_view _itemType = CT_UNKNOWN, std::string_view _itemId = CT_UNKNOWN,
                       bool _sendAnalyticsEvent = true);
    // False, and nothing changed or raised, when the balance is below `_amount`.
    static bool Debit(std::int32_t _amount, Currency _currency, bool _notify,
                      std::string_view _itemType = CT_UNKNOWN, std::string_view _itemId = CT_UNKNOWN,
                      bool _sendAnalyticsEvent = true);
    // Gives each currency its initial balance once (a currency added later gets it at the next start).
    static void CreditCurrencyInitialBalancesEventually();

    static std::int32_t Get(Currency _currency);
    // Capped write; answers new minus previous balance.
    static std::int32_t Set(std::int32_t _balance, Currency _currency, bool _notify);

    static inline Engine::Event<std::int32_t, std::int32_t, Currency> OnCurrencyBalanceChanged;
    // (analytics id, amount, item type, item id)
    static inline Engine::Event<const std::string&, std::int32_t, const std::string&, const std::string&>
        OnAnalyticsCurrencyCredited;
    static inline Engine::Event<const std::string&, std::int32_t, const std::string&, const std::string&>
        OnAnalyticsCurrencyDebited;
};

} // namespace Norva::Features::Economy
