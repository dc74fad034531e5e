/*
 * Applies the rules of lives on top of two stores of state: balances in the Wallet and countdowns
 * in the TimerManager. The static operations change a balance and then call UpdateRegeneration,
 * which makes the regeneration timer exist only while lives are below the cap. An enabled object
 * turns timer and wallet events into lives events, and credits the lives earned when a countdown
 * ends. Without a TimerManager the balance operations still work, but nothing regenerates and
 * infinite mode is off.
 */
#include "Features/Lives/LivesManager.hpp"

#include "Engine/Core/Clock.hpp"
#include "Features/Economy/GameEconomy.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Timers/TimerManager.hpp"

#include <algorithm>
#include <limits>

namespace Norva::Features::Lives
{
namespace
{
using Economy::Currency;
using Economy::GameEconomy;
using Economy::Wallet;
using Timers::Timer;
using Timers::TimerManager;

// The first object constructed registers itself here, and later ones leave it alone. The pointer
// does not own the object.
LivesManager* g_instance = nullptr;
// Must agree with the cap the Wallet applies to Lives: with a lower one there, the balance would
// never count as full and the timer would keep being started.
constexpr std::int32_t kLivesCap = GameEconomy::CU_Lives_CappingAmount;
constexpr std::int32_t kFreeLivesCap = GameEconomy::CU_FreeLives_CappingAmount;
} // namespace

LivesManager::LivesManager()
{
    if (!g_instance)
    {
        g_instance = this;
    }
}

LivesManager::~LivesManager()
{
    // The timer callbacks capture this, so they have to be released before the object goes away.
    OnDisable();
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

LivesManager* LivesManager::Instance()
{
    return g_instance;
}

// Needs the TimerManager to exist already, because the timer subscriptions are skipped without one
// and not retried later. Keep one object enabled at a time: each handles the end of the
// regeneration timer and credits lives for it.
void LivesManager::OnEnable()
{
    if (TimerManager* timers = TimerManager::Instance())
    {
        m_scheduledToken =
            timers->OnTimerScheduled.Subscribe([this](const Timer& t) { HandleTimerScheduled(t); });
        m_tickedToken = timers->OnTimerTicked.Subscribe([this](const Timer& t, std::chrono::seconds remaining)
                                                        { HandleTimerTicked(t, remaining); });
        m_endedToken = timers->OnTimerEnded.Subscribe([this](const Timer& t) { HandleTimerEnded(t); });
    }
    m_balanceToken = Wallet::OnCurrencyBalanceChanged.Subscribe(
        [](std::int32_t previous, std::int32_t balance, Currency currency)
        {
            if (currency == Currency::Lives)
            {
                OnBalanceChanged.Invoke(previous, balance);
            }
        });
    // Comes after the subscriptions, so this object is already listening if a countdown is started
    // here.
    UpdateRegeneration();
}

void LivesManager::OnDisable()
{
    m_scheduledToken.Reset();
    m_tickedToken.Reset();
    m_endedToken.Reset();
    m_balanceToken.Reset();
}

std::int32_t LivesManager::GetLivesBalance()
{
    return Wallet::GetBalance(Currency::Lives);
}
std::int32_t LivesManager::GetFreeLivesBalance()
{
    return Wallet::GetBalance(Currency::FreeLives);
}
bool LivesManager::IsFullLivesBalance()
{
    return GetLivesBalance() >= kLivesCap;
}
bool LivesManager::IsFullFreeLivesBalance()
{
    return GetFreeLivesBalance() >= kFreeLivesCap;
}
bool LivesManager::HasFreeLives()
{
    return GetFreeLivesBalance() > 0;
}

// The timer must be pending as well as present; one that exists in another state does not grant
// infinite lives.
bool LivesManager::IsInfiniteMode()
{
    const TimerManager* timers = TimerManager::Instance();
    std::optional<Timer> timer;
    return timers && timers->TryGetTimer(CT_InfiniteModeTimerID, timer) &&
           timer->GetCurrentState() == Timer::State::Pending;
}

// Infinite mode counts as having lives even at a balance of 0.
bool LivesManager::HasLives()
{
    return IsInfiniteMode() || GetLivesBalance() > 0;
}

std::chrono::seconds LivesManager::GetRemainingTimeUntilNextRegeneration()
{
    std::chrono::seconds span(0);
    if (IsFullLivesBalance())
    {
        return span;
    }
    if (const TimerManager* timers = TimerManager::Instance())
    {
        // No timer: nothing is regenerating, and the span stays 0.
        if (!timers->TryGetRemainingSpan(CT_RegenerationTimerID, span))
            span = std::chrono::seconds(0);
    }
    return span;
}

std::chrono::seconds LivesManager::GetRemainingTimeUntilEndOfInfiniteMode()
{
    std::chrono::seconds span(0);
    if (!IsInfiniteMode())
    {
        return span;
    }
    // The manager is used without a null check because IsInfiniteMode returns true only when it
    // exists.
    if (!TimerManager::Instance()->TryGetRemainingSpan(CT_InfiniteModeTimerID, span))
        span = std::chrono::seconds(0);
    return span;
}

// Can be called repeatedly without harm, since a running countdown is left alone. Dropping from 5
// lives to 4 starts 30 minutes; losing another life 10 minutes later leaves the remaining 20 as
// they are.
void LivesManager::UpdateRegeneration()
{
    TimerManager* timers = TimerManager::Instance();
    if (!timers)
    {
        return;
    }
    if (IsFullLivesBalance())
    {
        timers->DiscardTimer(CT_RegenerationTimerID);
        return;
    }
    std::optional<Timer> running;
    if (!timers->TryGetTimer(CT_RegenerationTimerID, running))
    {
        timers->ScheduleTimer(CT_RegenerationTimerID, CT_REGENERATION_SPAN);
    }
}

// Reaching the cap through this credit also discards the regeneration timer.
void LivesManager::Credit(std::int32_t _count, std::string_view _itemType, std::string_view _itemID)
{
    Wallet::Credit(_count, Currency::Lives, true, _itemType, _itemID, true);
    UpdateRegeneration();
}

// Time adds up when the mode is already running, as the existing timer is extended. Regeneration
// is not suspended meanwhile.
void LivesManager::EnableInfiniteMode(std::chrono::seconds _duration)
{
    if (TimerManager* timers = TimerManager::Instance())
    {
        timers->ExtendOrScheduleTimer(CT_InfiniteModeTimerID, _duration);
    }
    UpdateRegeneration();
}

// Takes one life as a stake, to be settled by EndPledge before the next StartPledge, which
// overwrites the pending flag. In infinite mode nothing is taken. The stake and its return send no
// analytics event.
void LivesManager::StartPledge()
{
    if (IsInfiniteMode())
    {
        return;
    }
    // Only a life actually taken is pending: a refused debit must not be paid back by a win.
    m_pendingPledgeLive = Wallet::Debit(1, Currency::Lives, true, CT_ItemType_Lives, "pledge", false);
    UpdateRegeneration();
}

void LivesManager::EndPledge(bool _restore)
{
    if (!m_pendingPledgeLive)
    {
        return;
    }
    // Cleared before the credit, so a balance handler that calls EndPledge again cannot have the
    // same life returned twice.
    m_pendingPledgeLive = false;
    if (_restore)
    {
        // The wallet's cap still holds: if lives regenerated to full during the level, the
        // returned life adds nothing.
        Wallet::Credit(1, Currency::Lives, true, CT_ItemType_Lives, "pledge", false);
        UpdateRegeneration();
    }
}

bool LivesManager::ConvertFreeLive()
{
    // These checks make the exchange one for one: a free life is there to take, and there is room
    // for the life it becomes.
    if (IsInfiniteMode() || IsFullLivesBalance() || !HasFreeLives())
    {
        return false;
    }
    Wallet::Debit(1, Currency::FreeLives, true, CT_ItemType_FreeLives, "conversion", true);
    Wallet::Credit(1, Currency::Lives, true, CT_ItemType_Lives, "conversion", true);
    UpdateRegeneration();
    return true;
}

// Fills the lives up to the cap for one fixed price, however many are missing: from 2 of 5 it
// credits 3. A full balance or too few coins returns false with nothing changed.
bool LivesManager::Recover(std::int32_t _price)
{
    if (IsFullLivesBalance() || !Wallet::HasEnough(_price, Currency::Coins))
    {
        return false;
    }
    Wallet::Credit(std::max(0, kLivesCap - GetLivesBalance()), Currency::Lives, true, CT_ItemType_Lives,
                   "recover", true);
    Wallet::Debit(_price, Currency::Coins, true, CT_ItemType_Lives, "recover", true);
    UpdateRegeneration();
    return true;
}

// Credits no more than the missing lives. The full case returns early, so no credit of zero
// reaches the wallet's events or analytics.
void LivesManager::Regenerate(std::int32_t lives)
{
    if (IsFullLivesBalance())
    {
        return;
    }
    const std::int32_t room = std::max(0, kLivesCap - GetLivesBalance());
    Wallet::Credit(std::clamp(lives, 0, room), Currency::Lives, true, CT_ItemType_Lives, "regeneration",
                   true);
}

// The manager's events cover timers of other features too, so the ID decides which lives event to
// raise, and unrelated timers are ignored.
void LivesManager::HandleTimerScheduled(const Timer& timer)
{
    if (timer.ID == CT_RegenerationTimerID)
    {
        OnRegenerationBegan.Invoke(timer.GetRemainingSpan());
    }
    else if (timer.ID == CT_InfiniteModeTimerID)
    {
        OnInfiniteModeBegan.Invoke(timer.GetRemainingSpan());
    }
}

void LivesManager::HandleTimerTicked(const Timer& timer, std::chrono::seconds remaining)
{
    if (timer.ID == CT_RegenerationTimerID)
    {
        OnRegenerationTimerTicked.Invoke(remaining);
    }
    else if (timer.ID == CT_InfiniteModeTimerID)
    {
        OnInfiniteModeTimerTicked.Invoke(remaining);
    }
}

// Also covers a countdown that ran out while the game was closed, by comparing the planned end
// with the current time.
void LivesManager::HandleTimerEnded(const Timer& timer)
{
    if (timer.ID == CT_RegenerationTimerID)
    {
        const std::int64_t overdue = Engine::Clock::NowUnix() - timer.StopTimestamp();
        const std::int64_t span = CT_REGENERATION_SPAN.count();
        // However far the clock jumped, this is a count of lives: keep it in range before the wallet caps it.
        const std::int64_t earned =
            overdue <= 0 ? 1 : 1 + std::min<std::int64_t>(overdue / span, kLivesCap * 1000);
        const auto lives = static_cast<std::int32_t>(earned);
        Regenerate(lives);
        // Reports the lives earned, which can be more than the balance had room for.
        OnRegenerationEnded.Invoke(lives);
        // Starts the next countdown if the balance is still below the cap.
        UpdateRegeneration();
    }
    else if (timer.ID == CT_InfiniteModeTimerID)
    {
        OnInfiniteModeEnded.Invoke();
        UpdateRegeneration();
    }
}

} // namespace Norva::Features::Lives
