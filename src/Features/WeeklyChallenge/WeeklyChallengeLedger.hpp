#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Economy/RewardCollection.hpp"
#include "Features/WeeklyChallenge/ItemTypeCollection.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeState.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeStep.hpp"
#include "Models/Game/ItemType.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Norva::Features::Metagameplay
{

// Each week, Friday 00:00 to the next Friday 00:00 local time, the player collects one special item
// type; collected items fill a ladder of authored rewards. A time-limited combo doubles the items.
//
//   WeeklyChallengeLedger::Sync();
//   auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
//   WeeklyChallengeLedger::CreditItems(count, *type, false);
//   if (WeeklyChallengeLedger::CanLevelUp()) { deliver(GetCurrentStep()->Reward);
//   WeeklyChallengeLedger::LevelUp(); }
class WeeklyChallengeLedger
{
public:
    static inline const Keel::Storage::PrefStorageKey<WeeklyChallengeState> PF_STATE{
        "norva.ledgers.weeklychallenge.state"};
    static constexpr std::int32_t CT_ChallengeDuration = 7;
    static constexpr std::int32_t CT_StartDayOfWeek = 5;
    static constexpr std::string_view CT_ChallengeTimerID = "timers.weekly.challenge.active";
    static constexpr std::string_view CT_ComboTimerID = "timers.weekly.challenge.combo";
    static constexpr std::string_view CT_RewardsResource = "Norva/Ledgers/WeeklyChallenge_Rewards";
    static constexpr std::string_view CT_ItemTypesResource = "Norva/Ledgers/WeeklyChallenge_ItemTypes";
    static constexpr std::int32_t CT_MaxSpawnableItems = 4;
    static constexpr std::array<std::int32_t, 30> CT_THRESHOLDS{
        3,  18, 30, 25, 35, 50,  40,  55,  50,  60,  70,  65,  75,  90,  70,
        80, 90, 75, 85, 80, 100, 110, 120, 105, 115, 130, 150, 135, 145, 160};

    static inline Engine::Event<> OnStateChanged;

    static void Sync();
    // Until the next Friday 00:00 strictly after today.
    static std::chrono::seconds GetRemainingTime();
    static bool HasCompleteAllSteps();
    static std::vector<WeeklyChallengeStep> GetSteps();
    static std::optional<WeeklyChallengeStep> GetCurrentStep();
    static std::int32_t GetCurrentChallengeItemIndex();
    // None when the item-type table could not be loaded.
    static std::optional<SW::Models::Game::ItemType> GetCurrentChallengeItemType();
    static std::int32_t GetSpawnableItemCount();
    // Refused for another type than this week's, and once every step is complete.
    static bool CreditItems(std::int32_t _count, SW::Models::Game::ItemType _itemType, bool _notify);
    static bool CanLevelUp();
    static bool LevelUp();
    static bool IsComboActive();
    static std::chrono::seconds GetComboRemainingTime();
    static void EnableSpecialItemCombo(std::chrono::seconds _duration);
    static bool HasDisplayedIntroduction();
    static void MarkIntroductionAsDisplayed();

    static void ResetLedger(bool _notify);
    static WeeklyChallengeState GetCurrentState();
    static void SaveState(const WeeklyChallengeState& _state, bool _notify);

    // Items needed by step `_rank` (1-based); 0 below 1, 160 above 30.
    static std::int32_t GetThreshold(std::int32_t _rank);
    // The Friday 00:00 on or before the day of `_localTicks`.
    static std::int64_t GetWeekStartDate(std::int64_t _localTicks);
    // Week of the year counted from the year's first Friday, minus 1.
    static std::int32_t GetWeekIndex(std::int64_t _localDateTicks);

    // The authored tables, loaded on first use; none when they could not be loaded.
    static std::shared_ptr<const Economy::RewardCollection> Rewards();
    static std::shared_ptr<const ItemTypeCollection> ItemTypes();
    // Replace the tables (tests, tools); none loads the authored one again on next use.
    static void SetRewards(std::shared_ptr<const Economy::RewardCollection> rewards);
    static void SetItemTypes(std::shared_ptr<const ItemTypeCollection> itemTypes);

private:
    static WeeklyChallengeStep BuildStep(std::int32_t index, const WeeklyChallengeState& state,
                                         std::int32_t total);
};

} // namespace Norva::Features::Metagameplay
