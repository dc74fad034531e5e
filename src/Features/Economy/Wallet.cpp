/*
 * Reads and writes currency balances straight through the preference store, with no cached copy in
 * between. Writes go through Set, which applies the cap, stores the value, raises the balance
 * event and returns the change that really took place; Credit and Debit add range-limited
 * arithmetic and analytics on top. Reads go through Get, which rejects unknown currencies and
 * limits what the store holds.
 */
#include "Features/Economy/Wallet.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Economy/CurrencyExtensions.hpp"
#include "Storage/EnumStorageID.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Norva::Features::Economy
{
namespace
{
using Keel::Storage::EnumStorageID;
using Keel::Storage::PrefStorage;

void RequireKnown(Currency currency)
{
    if (!IsKnownCurrency(currency))
    {
        throw std::invalid_argument(
            Engine::Format("[Norva] Unknown currency {0}", static_cast<std::int32_t>(currency)));
    }
}

// Narrows a 64-bit result to the nearest 32-bit value: 2147483647 + 50 stays 2147483647 instead of
// turning negative.
std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Widens before taking the absolute value, because the lowest 32-bit integer has no positive
// counterpart; it comes back as the 32-bit maximum.
std::int32_t Magnitude(std::int32_t change)
{
    return Saturate(std::llabs(static_cast<std::int64_t>(change)));
}
} // namespace

std::int32_t Wallet::Get(Currency _currency)
{
    RequireKnown(_currency);
    // No balance below zero or above its cap can come from the wallet's own writes; a save that holds
    // one (edited, or damaged) is repaired before anything is bought or played with it.
    const auto cap = CurrencyExtensions::HasCappingCapability(_currency)
                         ? CurrencyExtensions::GetCappingMaxBalance(_currency)
                         : std::nullopt;
    return PrefStorage::GetIntInRange(PF_BALANCE, 0, cap.value_or(std::numeric_limits<std::int32_t>::max()),
                                      EnumStorageID(_currency));
}

std::int32_t Wallet::GetBalance(Currency _currency)
{
    return Get(_currency);
}

bool Wallet::HasEnough(std::int32_t _amount, Currency _currency)
{
    return Get(_currency) >= _amount;
}

bool Wallet::HasFullBalance(Currency _currency)
{
    const auto cap = CurrencyExtensions::GetCappingMaxBalance(_currency);
    // A currency without a cap gives an empty optional, which must be tested before it is
    // dereferenced.
    return cap && Get(_currency) >= *cap;
}

std::int32_t Wallet::Set(std::int32_t _balance, Currency _currency, bool _notify)
{
    // Reading first also validates the currency, so an unknown one throws before anything is
    // written.
    const std::int32_t previous = Get(_currency);
    std::int32_t balance = _balance;
    if (CurrencyExtensions::HasCappingCapability(_currency))
    {
        if (const auto cap = CurrencyExtensions::GetCappingMaxBalance(_currency))
        {
            balance = std::clamp(balance, 0, *cap);
        }
    }
    PrefStorage::SetInt(PF_BALANCE, balance, EnumStorageID(_currency));
    // Raised after the write, so a handler that reads the wallet sees the new balance. It is
    // raised even when capping left the balance unchanged.
    if (_notify)
    {
        OnCurrencyBalanceChanged.Invoke(previous, balance, _currency);
    }
    return Saturate(static_cast<std::int64_t>(balance) - previous);
}

void Wallet::Credit(std::int32_t _amount, Currency _currency, bool _notify, std::string_view _itemType,
                    std::string_view _itemId, bool _sendAnalyticsEvent)
{
    const std::int32_t balance = Get(_currency);
    // Analytics use what Set returns, not the requested amount: with a cap of 5 and a balance of
    // 4, crediting 3 stores 5 and reports 1.
    const std::int32_t change =
        Set(Saturate(static_cast<std::int64_t>(balance) + _amount), _currency, _notify);
    if (_sendAnalyticsEvent)
    {
        OnAnalyticsCurrencyCredited.Invoke(CurrencyExtensions::ID(_currency), Magnitude(change),
                                           std::string(_itemType), std::string(_itemId));
    }
}

bool Wallet::Debit(std::int32_t _amount, Currency _currency, bool _notify, std::string_view _itemType,
                   std::string_view _itemId, bool _sendAnalyticsEvent)
{
    const std::int32_t balance = Get(_currency);
    if (balance < _amount)
    {
        return false;
    }
    const std::int32_t change =
        Set(Saturate(static_cast<std::int64_t>(balance) - _amount), _currency, _notify);
    if (_sendAnalyticsEvent)
    {
        OnAnalyticsCurrencyDebited.Invoke(CurrencyExtensions::ID(_currency), Magnitude(change),
                                          std::string(_itemType), std::string(_itemId));
    }
    return true;
}

void Wallet::CreditCurrencyInitialBalancesEventually()
{
    for (Currency currency : CT_ALL_CURRENCIES)
    {
        const EnumStorageID id(currency);
        // The flag decides, not the balance, so a player who has spent down to zero is not given
        // the initial amount again.
        if (PrefStorage::GetBool(PF_INITIALIZED, id))
        {
            continue;
        }
        Set(CurrencyExtensions::InitialBalance(currency), currency, false);
        // Marked only after the balance is written: a run that stops between the two repeats the
        // grant at the next start instead of losing it.
        PrefStorage::SetBool(PF_INITIALIZED, true, id);
    }
}

} // namespace Norva::Features::Economy
