#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/DailyGift/DailyGiftState.hpp"
#include "Features/Economy/Reward.hpp"
#include "Features/ProgressScales/FiniteProgressScale.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Norva::Features::Metagameplay
{

// One gift per local calendar day; seven rewards that repeat week after week; a missed day starts the
// streak over at day 1. The ledger does not deliver rewards, the caller does.
//
//   DailyGiftLedger::Sync();
//   std::shared_ptr<Reward> reward;
//   if (auto day = DailyGiftLedger::GetClaimableDay(); day && DailyGiftLedger::TryClaim(*day, reward))
//   deliver(*reward);
//
// A clock set back before the last claim's day gives no gift until the calendar passes that day again,
// so moving the date back and forth never pays twice for one day.
class DailyGiftLedger
{
public:
    enum class ClaimStatus : std::int32_t
    {
        Locked = 0,
        Claimable = 1,
        Claimed = 2,
    };

    static inline const Keel::Storage::PrefStorageKey<DailyGiftState> PF_STATE{
        "norva.ledgers.dailygift.state"};
    static constexpr std::int32_t CT_DaysPerWeek = 7;
    static constexpr std::string_view CT_NextGiftTimerID = "timers.daily.gift";
    static constexpr std::string_view CT_ProgressScaleResource = "Norva/Ledgers/DailyGift_ProgressScale";

    static inline Engine::Event<> OnStateChanged;

    static std::optional<std::int32_t> GetClaimableDay();
    static bool Claimable() { return GetClaimableDay().has_value(); }
    static ClaimStatus GetClaimStatus(std::int32_t day);
    static std::int32_t GetWeekCycle();
    static std::int32_t GetWeekCycleBasedDay(std::int32_t day);
    // The reward of week day (day mod 7, 0 read as 7); none for a day below 1 or without a scale.
    static std::shared_ptr<Economy::Reward> GetReward(std::int32_t day);
    [[nodiscard]] static bool TryClaim(std::int32_t day, std::shared_ptr<Economy::Reward>& reward);
    // None while a gift is claimable; otherwise the time until one will be.
    static std::optional<std::chrono::seconds> GetRemainingTimeUntilNextGift();
    static float ProgressUntilNextGift();
    static void Sync();

    static void ResetLedger();
    static DailyGiftState GetCurrentState();
    static void SaveState(const DailyGiftState& _state, bool _notify);

    // The authored scale, loaded on first use; none when it could not be loaded.
    static std::shared_ptr<const FiniteProgressScale> Scale();
    // Replaces the scale (tests, tools); none loads the authored one again on next use.
    static void SetScale(std::shared_ptr<const FiniteProgressScale> scale);
};

} // namespace Norva::Features::Metagameplay
