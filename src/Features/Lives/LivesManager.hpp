#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Economy/Currency.hpp"
#include "Features/Timers/Timer.hpp"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace Norva::Features::Lives
{

// The rules of lives: a capped wallet currency (5) that regenerates one life per 30 minutes on a
// wall-clock timer, a time-limited infinite mode, the life staked on every level, free lives
// converted one at a time, and the refill for coins. The operations are static; one LivesManager
// object per scene listens to the wallet and the timers while it is enabled.
//
//   LivesManager lives; lives.OnEnable();      // after the TimerManager exists
//   if (LivesManager::HasLives()) { LivesManager::StartPledge(); ... LivesManager::EndPledge(won); }
//   LivesManager::EnableInfiniteMode(std::chrono::minutes(60));
class LivesManager
{
public:
    static constexpr std::string_view CT_ItemType_Lives = "live";
    static constexpr std::string_view CT_ItemType_FreeLives = "freelive";
    static constexpr std::string_view CT_RegenerationTimerID = "timers.lives.regeneration";
    static constexpr std::string_view CT_InfiniteModeTimerID = "timers.lives.infinite.mode";
    static constexpr std::chrono::seconds CT_REGENERATION_SPAN = std::chrono::minutes(30);

    LivesManager();
    ~LivesManager();
    LivesManager(const LivesManager&) = delete;
    LivesManager& operator=(const LivesManager&) = delete;

    static LivesManager* Instance();
    void OnEnable();
    void OnDisable();

    static std::int32_t GetLivesBalance();
    static std::int32_t GetFreeLivesBalance();
    static bool IsFullLivesBalance();
    static bool IsFullFreeLivesBalance();
    static bool HasFreeLives();
    static bool IsInfiniteMode();
    static bool HasLives();
    static std::chrono::seconds GetRemainingTimeUntilNextRegeneration();
    static std::chrono::seconds GetRemainingTimeUntilEndOfInfiniteMode();

    static void Credit(std::int32_t _count, std::string_view _itemType, std::string_view _itemID);
    static void EnableInfiniteMode(std::chrono::seconds _duration);
    static void StartPledge();
    static void EndPledge(bool _restore);
    static bool HasPendingPledge() { return m_pendingPledgeLive; }
    static bool ConvertFreeLive();
    static bool Recover(std::int32_t _price);
    // Discards or starts the regeneration timer to match the balance.
    static void UpdateRegeneration();

    static inline Engine::Event<std::int32_t, std::int32_t> OnBalanceChanged;
    static inline Engine::Event<std::chrono::seconds> OnRegenerationBegan;
    static inline Engine::Event<std::chrono::seconds> OnRegenerationTimerTicked;
    static inline Engine::Event<std::int32_t> OnRegenerationEnded;
    static inline Engine::Event<std::chrono::seconds> OnInfiniteModeBegan;
    static inline Engine::Event<std::chrono::seconds> OnInfiniteModeTimerTicked;
    static inline Engine::Event<> OnInfiniteModeEnded;

private:
    void HandleTimerScheduled(const Timers::Timer& timer);
    void HandleTimerTicked(const Timers::Timer& timer, std::chrono::seconds remaining);
    void HandleTimerEnded(const Timers::Timer& timer);
    static void Regenerate(std::int32_t lives);

    // A life was taken when the running level started and is not settled yet (memory only: a level
    // interrupted by a kill keeps its life).
    static inline bool m_pendingPledgeLive = false;

    Engine::EventToken m_scheduledToken;
    Engine::EventToken m_tickedToken;
    Engine::EventToken m_endedToken;
    Engine::EventToken m_balanceToken;
};

} // namespace Norva::Features::Lives
