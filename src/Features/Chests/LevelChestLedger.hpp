#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Chests/LevelChestState.hpp"
#include "Features/Economy/Reward.hpp"
#include "Features/ProgressScales/IProgressScale.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// A chest every 10 reached levels. Rank counts the chests claimed, Progress is the highest reached
// level reported, so a player who skips claiming keeps every chest earned.
//
//   LevelChestLedger::ReachLevel(Player::GetReachedLevel(), false);
//   std::shared_ptr<Reward> r;
//   if (LevelChestLedger::Claimable() && LevelChestLedger::TryGetNextReward(r)) { deliver(*r);
//   LevelChestLedger::Claim(); }
class LevelChestLedger
{
public:
    static inline const Keel::Storage::PrefStorageKey<LevelChestState> PF_STATE{
        "norva.ledgers.levelchest.state"};

    static inline Engine::Event<> OnStateChanged;

    static std::int32_t NextThreshold();
    // 0..1 between the last chest's threshold and the next one's.
    static float CurrentProgress();
    static bool Claimable();
    // False, and nothing changed, for a level below the one already reported.
    static bool ReachLevel(std::int32_t _levelRank, bool _notify);
    [[nodiscard]] static bool TryGetNextReward(std::shared_ptr<Economy::Reward>& _reward);
    // True when a chest was claimed; nothing changes when none is due.
    static bool Claim();

    static void ResetLedger();
    static LevelChestState GetCurrentState();
    static void SaveState(const LevelChestState& _state, bool _notify);

    static const IProgressScale& Scale();
};

} // namespace Norva::Features::Metagameplay
