#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Economy/Currency.hpp"
#include "Features/Timers/Timer.hpp"
#include "Models/Game/Booster.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace SW::Appendix
{

// The booster stock (wallet currencies Boosters_A/B) and each booster's timed infinite mode. The
// operations are static; one BoosterManager object per scene relays the wallet's and the timers'
// events as booster events while it is enabled, and takes over the booster payouts.
//
//   BoosterManager boosters; boosters.OnEnable();     // after the TimerManager exists
//   if (BoosterManager::HasBoosters(Booster::A)) BoosterManager::Debit(1, Booster::A, true, "booster",
//   "booster_A"); BoosterManager::EnableInfiniteMode(std::chrono::minutes(30), Booster::B);
class BoosterManager
{
public:
    using Booster = Models::Game::Booster;

    static constexpr std::string_view CT_ItemType_Boosters = "boosters";
    static constexpr std::string_view CT_InfiniteModeTimerID_A = "timers.boosters.A.infinite.mode";
    static constexpr std::string_view CT_InfiniteModeTimerID_B = "timers.boosters.B.infinite.mode";
    // Seconds of the currency flight that goes with a credit.
    static constexpr float CT_CreditFlightDuration = 0.5f;

    BoosterManager();
    ~BoosterManager();
    BoosterManager(const BoosterManager&) = delete;
    BoosterManager& operator=(const BoosterManager&) = delete;

    static BoosterManager* Instance();
    void OnEnable();
    void OnDisable();

    // 0 for a value without a wallet currency.
    static std::int32_t GetBalance(Booster booster);
    static bool HasBoosters(Booster booster);
    // Takes nothing while the booster's infinite mode is on (and answers true); otherwise the wallet's
    // answer. A value without a wallet currency is ignored (false).
    static bool Debit(std::int32_t count, Booster booster, bool notify, std::string_view itemType,
                      std::string_view itemID);
    // A wallet credit, then OnCredited (the presentation flies the units to their counter).
    static void Credit(std::int32_t count, Booster booster, bool notify, std::string_view itemType,
                       std::string_view itemID);
    static bool IsInfiniteMode(Booster booster);
    static std::chrono::seconds GetRemainingTimeUntilEndOfInfiniteMode(Booster booster);
    // The A timer for A, the B timer for any other value.
    static std::string_view GetInfiniteModeTimerID(Booster booster);
    // Successive grants add up: a running mode's remaining time is added to `duration`.
    static void EnableInfiniteMode(std::chrono::seconds duration, Booster booster);

    static inline Engine::Event<Booster, std::int32_t, std::int32_t> OnBalanceChanged;
    static inline Engine::Event<Booster, std::chrono::seconds> OnInfiniteModeBegan;
    static inline Engine::Event<Booster, std::chrono::seconds> OnInfiniteModeTimerTicked;
    static inline Engine::Event<Booster> OnInfiniteModeEnded;
    // A credit of `count` units went into the wallet.
    static inline Engine::Event<Booster, std::int32_t> OnCredited;

private:
    static std::optional<Booster> BoosterOfTimer(std::string_view id);
    static std::optional<Booster> BoosterOfCurrency(Norva::Features::Economy::Currency currency);

    Engine::EventToken m_balanceToken;
    Engine::EventToken m_scheduledToken;
    Engine::EventToken m_tickedToken;
    Engine::EventToken m_endedToken;
    bool m_enabled = false;
};

} // namespace SW::Appendix
