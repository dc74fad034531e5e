#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/CoinChallenge/CoinChallengeState.hpp"
#include "Features/Economy/Reward.hpp"
#include "Features/ProgressScales/IProgressScale.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Norva::Features::Metagameplay
{

// Every weekend, Friday 00:00 to Monday 00:00 local time, levels hold coin items; collected ones fill
// a ladder whose full steps pay real coins. A weekend that ended is replaced by the coming one.
//
//   CoinChallengeLedger::Sync();   // home screen and resume, when the feature is open
//   if (CoinChallengeLedger::ActiveChallenge()) CoinChallengeLedger::CreditUnits(coins, false);
class CoinChallengeLedger
{
public:
    static inline const Keel::Storage::PrefStorageKey<CoinChallengeState> PF_STATE{
        "norva.ledgers.coinchallenge.state"};
    static constexpr std::string_view CT_ChallengeTimerID = "timers.coin.challenge.active";
    static constexpr std::int32_t CT_DurationDays = 3;
    static constexpr std::int32_t CT_MaxSpawnableItems = 4;

    static inline Engine::Event<> OnStateChanged;

    // The stored weekend; the first call creates the coming one.
    static CoinChallengeState GetCurrentState();
    static bool ActiveChallenge();
    static std::chrono::seconds GetRemainingTime();
    static void Sync();

    static std::int32_t CurrentUnits();
    static std::int32_t CurrentThreshold();
    static float CurrentProgress();
    static bool Claimable();
    // 0..4 coin items for the next level, from the shared generator.
    static std::int32_t GetSpawnableItemCount();
    static bool CreditUnits(std::int32_t _count, bool _notify);
    [[nodiscard]] static bool TryGetNextReward(std::shared_ptr<Economy::Reward>& _reward);
    // True when a step was claimed; nothing changes when none is full.
    static bool Claim();

    static void ResetLedger();
    static void SaveState(const CoinChallengeState& _state, bool _notify);

    // Friday 00:00 of the coming weekend: today on a Friday, six days ahead on a Saturday.
    static std::int64_t GetWeekendStartDate(std::int64_t _localNowTicks);
    static const IProgressScale& Scale();
};

} // namespace Norva::Features::Metagameplay
