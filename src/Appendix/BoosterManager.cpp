/*
 * Translates between boosters and the wallet currencies and timers that hold their state, in both
 * directions. The static operations map a booster to its currency or timer ID and then ask the
 * Wallet or the TimerManager, so no stock or mode flag is kept here. In the other direction,
 * OnEnable subscribes to their events, and those that map back to a booster are raised again as
 * booster events. It also installs the payout handlers, which lead into Credit and
 * EnableInfiniteMode, and OnDisable undoes both.
 */
#include "Appendix/BoosterManager.hpp"

#include "Features/Economy/PayoutProvider.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Models/Game/BoosterExtensions.hpp"

namespace SW::Appendix
{
using Models::Game::BoosterExtensions;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutProvider;
using Norva::Features::Economy::PayoutType;
using Norva::Features::Economy::Wallet;
using Norva::Features::Timers::Timer;
using Norva::Features::Timers::TimerManager;

namespace
{
// The first object constructed while this is null takes the slot; later ones leave it alone.
BoosterManager* g_instance = nullptr;
}

BoosterManager::BoosterManager()
{
    if (!g_instance)
    {
        g_instance = this;
    }
}

BoosterManager::~BoosterManager()
{
    // Does nothing if the object is already disabled; otherwise it ends the subscriptions before
    // the tokens are destroyed.
    OnDisable();
    // Only the registered object may clear the slot, so destroying a second one leaves Instance()
    // valid.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

BoosterManager* BoosterManager::Instance()
{
    return g_instance;
}

void BoosterManager::OnEnable()
{
    // A repeated call would otherwise subscribe again and replace the tokens in use.
    if (m_enabled)
    {
        return;
    }
    m_enabled = true;
    m_balanceToken = Wallet::OnCurrencyBalanceChanged.Subscribe(
        [](std::int32_t previous, std::int32_t balance, Currency currency)
        {
            // The wallet reports changes of all its currencies; those that belong to no booster
            // are dropped here.
            if (const std::optional<Booster> booster = BoosterOfCurrency(currency))
            {
                OnBalanceChanged.Invoke(*booster, previous, balance);
            }
        });
    // Looked up only once. If there is no TimerManager at this moment, the three timer events are
    // not relayed until the object is disabled and enabled again, while the balance relay and the
    // payouts still work.
    if (TimerManager* timers = TimerManager::Instance())
    {
        m_scheduledToken = timers->OnTimerScheduled.Subscribe(
            [](const Timer& timer)
            {
                if (const std::optional<Booster> booster = BoosterOfTimer(timer.ID))
                {
                    OnInfiniteModeBegan.Invoke(*booster, timer.GetRemainingSpan());
                }
            });
        m_tickedToken = timers->OnTimerTicked.Subscribe(
            [](const Timer& timer, std::chrono::seconds remaining)
            {
                if (const std::optional<Booster> booster = BoosterOfTimer(timer.ID))
                {
                    OnInfiniteModeTimerTicked.Invoke(*booster, remaining);
                }
            });
        m_endedToken = timers->OnTimerEnded.Subscribe(
            [](const Timer& timer)
            {
                if (const std::optional<Booster> booster = BoosterOfTimer(timer.ID))
                {
                    OnInfiniteModeEnded.Invoke(*booster);
                }
            });
    }
    // Booster payouts go through this service so they get its credit and its timers.
    PayoutProvider& payouts = PayoutProvider::Instance();
    // Builds a handler with the booster captured by value. It does not capture this object, since
    // Credit is static, and it passes the payout's count and item details on.
    auto credit = [](Booster booster)
    {
        return
            [booster](const Payout& payout, bool notify, std::string_view itemType, std::string_view itemID)
        { Credit(payout.Count, booster, notify, itemType, itemID); };
    };
    // Uses only the payout's duration; the notify flag and the item strings have no role in a
    // timed grant.
    auto infinite = [](Booster booster)
    {
        return [booster](const Payout& payout, bool, std::string_view, std::string_view)
        { EnableInfiniteMode(payout.Duration(), booster); };
    };
    payouts.SetHandler(PayoutType::Boosters_A, credit(Booster::A));
    payouts.SetHandler(PayoutType::Boosters_B, credit(Booster::B));
    payouts.SetHandler(PayoutType::LimitedTimeInfiniteBoosters_A, infinite(Booster::A));
    payouts.SetHandler(PayoutType::LimitedTimeInfiniteBoosters_B, infinite(Booster::B));
}

void BoosterManager::OnDisable()
{
    if (!m_enabled)
    {
        return;
    }
    m_enabled = false;
    m_balanceToken.Reset();
    m_scheduledToken.Reset();
    m_tickedToken.Reset();
    m_endedToken.Reset();
    PayoutProvider& payouts = PayoutProvider::Instance();
    // These must be the same four types that OnEnable sets, or a handler would stay installed
    // after disabling.
    for (PayoutType type :
         {PayoutType::Boosters_A, PayoutType::Boosters_B, PayoutType::LimitedTimeInfiniteBoosters_A,
          PayoutType::LimitedTimeInfiniteBoosters_B})
    {
        payouts.SetHandler(type, nullptr);
    }
}

std::int32_t BoosterManager::GetBalance(Booster booster)
{
    const std::optional<Currency> currency = BoosterExtensions::GetCurrency(booster);
    return currency ? Wallet::GetBalance(*currency) : 0;
}

// A running infinite mode is enough: with a balance of 0 the answer is still true.
bool BoosterManager::HasBoosters(Booster booster)
{
    return IsInfiniteMode(booster) || GetBalance(booster) > 0;
}

bool BoosterManager::Debit(std::int32_t count, Booster booster, bool notify, std::string_view itemType,
                           std::string_view itemID)
{
    // Checked before the infinite mode on purpose of the result: GetInfiniteModeTimerID maps any
    // value other than A to the B timer, so a value without a currency would otherwise answer true
    // while B's mode runs.
    const std::optional<Currency> currency = BoosterExtensions::GetCurrency(booster);
    if (!currency)
    {
        return false;
    }
    if (IsInfiniteMode(booster))
    {
        // The wallet is not called, so the balance stays the same whatever the count.
        return true;
    }
    return Wallet::Debit(count, *currency, notify, itemType, itemID);
}

void BoosterManager::Credit(std::int32_t count, Booster booster, bool notify, std::string_view itemType,
                            std::string_view itemID)
{
    const std::optional<Currency> currency = BoosterExtensions::GetCurrency(booster);
    if (!currency)
    {
        return;
    }
    Wallet::Credit(count, *currency, notify, itemType, itemID);
    // Raised after the wallet call, and with the count that was asked for rather than a balance
    // read back.
    OnCredited.Invoke(booster, count);
}

// The mode is on only if a TimerManager exists, it knows the booster's timer and that timer is
// still Pending; a timer found in any other state counts as off.
bool BoosterManager::IsInfiniteMode(Booster booster)
{
    const TimerManager* timers = TimerManager::Instance();
    if (!timers)
    {
        return false;
    }
    std::optional<Timer> timer;
    return timers->TryGetTimer(GetInfiniteModeTimerID(booster), timer) && timer &&
           timer->GetCurrentState() == Timer::State::Pending;
}

std::chrono::seconds BoosterManager::GetRemainingTimeUntilEndOfInfiniteMode(Booster booster)
{
    // Also guards the unchecked TimerManager pointer below, as a true answer means that the
    // instance exists.
    if (!IsInfiniteMode(booster))
    {
        return std::chrono::seconds(0);
    }
    std::chrono::seconds span(0);
    if (!TimerManager::Instance()->TryGetRemainingSpan(GetInfiniteModeTimerID(booster), span))
        span = std::chrono::seconds(0);
    return span;
}

std::string_view BoosterManager::GetInfiniteModeTimerID(Booster booster)
{
    return booster == Booster::A ? CT_InfiniteModeTimerID_A : CT_InfiniteModeTimerID_B;
}

// Without a TimerManager the grant has no effect. With 10 minutes left, a grant of 30 leaves 40.
void BoosterManager::EnableInfiniteMode(std::chrono::seconds duration, Booster booster)
{
    if (TimerManager* timers = TimerManager::Instance())
    {
        timers->ExtendOrScheduleTimer(GetInfiniteModeTimerID(booster), duration);
    }
}

// The reverse of GetInfiniteModeTimerID for A and B. Other IDs give nullopt, which is how the
// relays skip unrelated timers.
std::optional<BoosterManager::Booster> BoosterManager::BoosterOfTimer(std::string_view id)
{
    if (id == CT_InfiniteModeTimerID_A)
        return Booster::A;
    if (id == CT_InfiniteModeTimerID_B)
        return Booster::B;
    return std::nullopt;
}

// Filters wallet events in the same way: a currency that is not a booster's gives nullopt.
std::optional<BoosterManager::Booster> BoosterManager::BoosterOfCurrency(Currency currency)
{
    if (currency == Currency::Boosters_A)
        return Booster::A;
    if (currency == Currency::Boosters_B)
        return Booster::B;
    return std::nullopt;
}

} // namespace SW::Appendix
