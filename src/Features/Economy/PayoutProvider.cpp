/*
 * Applies payouts to the game. The Deliver overloads reduce to single payouts for ApplyPayout,
 * which gives each one to the handler set for its type or, without one, uses a built-in route: the
 * wallet, LivesManager or a timer. The handlers are shared state, so SetHandler must run before
 * the deliveries it is meant to catch. Lists are applied in order, and payouts already applied
 * stay applied if a later one throws.
 */
#include "Features/Economy/PayoutProvider.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerIDs.hpp"
#include "Features/Timers/TimerManager.hpp"

namespace Norva::Features::Economy
{

// Created on first use and shared by its callers, so a handler set through it stays in force until
// it is replaced.
PayoutProvider& PayoutProvider::Instance()
{
    static PayoutProvider instance;
    return instance;
}

void PayoutProvider::Deliver(const Reward& _reward, bool _notify, std::string_view _itemType,
                             std::string_view _itemID)
{
    Deliver(_reward.Payouts, _notify, _itemType, _itemID);
}

void PayoutProvider::Deliver(const std::shared_ptr<Reward>& _reward, bool _notify, std::string_view _itemType,
                             std::string_view _itemID)
{
    // A null reward delivers nothing, so the result of a lookup that found none can be passed
    // straight in.
    if (_reward)
    {
        Deliver(*_reward, _notify, _itemType, _itemID);
    }
}

void PayoutProvider::Deliver(const Payout& _payout, bool _notify, std::string_view _itemType,
                             std::string_view _itemID)
{
    ApplyPayout(_payout, _notify, _itemType, _itemID);
}

void PayoutProvider::Deliver(const std::vector<Payout>& _payouts, bool _notify, std::string_view _itemType,
                             std::string_view _itemID)
{
    for (const Payout& payout : _payouts)
    {
        ApplyPayout(payout, _notify, _itemType, _itemID);
    }
}

void PayoutProvider::SetHandler(PayoutType _type, Handler _handler)
{
    // The type becomes an array index below, so an unknown number has to be refused first.
    if (!IsKnownPayoutType(_type))
    {
        throw std::invalid_argument(
            Engine::Format("[QT4] Unsupported payout: {0}.", static_cast<std::int32_t>(_type)));
    }
    // The array has 12 slots for the types 0 to 11, while the check above goes by the length of
    // the name table. A new type therefore needs a larger array as well as a new name.
    m_handlers[static_cast<std::size_t>(_type)] = std::move(_handler);
}

void PayoutProvider::ApplyPayout(const Payout& _payout, bool _notify, std::string_view _itemType,
                                 std::string_view _itemID)
{
    // An unknown type does not throw here as it does in SetHandler: it skips the lookup, which
    // would index past the array, and ends at the warning.
    if (IsKnownPayoutType(_payout.Type))
    {
        // An empty std::function tests as false, which is how a cleared slot falls back to the
        // built-in route. A handler replaces that route entirely, because the return skips the
        // switch.
        if (const Handler& handler = m_handlers[static_cast<std::size_t>(_payout.Type)])
        {
            handler(_payout, _notify, _itemType, _itemID);
            return;
        }
    }
    auto extendTimer = [](std::string_view id, std::chrono::seconds duration)
    {
        // Without a timer manager the timed payout has no effect.
        if (auto* timers = Timers::TimerManager::Instance())
        {
            timers->ExtendOrScheduleTimer(id, duration);
        }
    };
    switch (_payout.Type)
    {
    case PayoutType::Coins:
        Wallet::Credit(_payout.Count, Currency::Coins, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Jokers_A:
        Wallet::Credit(_payout.Count, Currency::Jokers_A, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Jokers_B:
        Wallet::Credit(_payout.Count, Currency::Jokers_B, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Jokers_C:
        Wallet::Credit(_payout.Count, Currency::Jokers_C, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Jokers_D:
        Wallet::Credit(_payout.Count, Currency::Jokers_D, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Boosters_A:
        Wallet::Credit(_payout.Count, Currency::Boosters_A, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Boosters_B:
        Wallet::Credit(_payout.Count, Currency::Boosters_B, _notify, _itemType, _itemID, true);
        return;
    case PayoutType::Lives:
        // This call takes no notify flag, so _notify has no influence on lives or on the timed
        // modes below.
        Lives::LivesManager::Credit(_payout.Count, _itemType, _itemID);
        return;
    case PayoutType::LimitedTimeInfiniteLives:
        // Count is in minutes for this type, so 30 arrives as 1800 seconds.
        Lives::LivesManager::EnableInfiniteMode(_payout.Duration());
        return;
    case PayoutType::LimitedTimeInfiniteBoosters_A:
        extendTimer(Timers::TimerIDs::BoostersAInfiniteMode, _payout.Duration());
        return;
    case PayoutType::LimitedTimeInfiniteBoosters_B:
        extendTimer(Timers::TimerIDs::BoostersBInfiniteMode, _payout.Duration());
        return;
    case PayoutType::LimitedTimeSpecialItemCombo:
        break; // only the weekly challenge can apply it (SetHandler)
    }
    Engine::Log::Warning(Engine::Format("[QT4] Unsupported payout: {0}.", ToString(_payout.Type)));
}

} // namespace Norva::Features::Economy
