#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Chests/StarChestState.hpp"
#include "Features/Economy/Reward.hpp"
#include "Features/ProgressScales/IProgressScale.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <memory>

namespace Norva::Features::Metagameplay
{

// Fills with the stars earned in levels and opens at a growing threshold. Stars beyond the current
// threshold are dropped: a full chest keeps no excess for the next one.
class StarChestLedger
{
public:
    static inline const Keel::Storage::PrefStorageKey<StarChestState> PF_STATE{
        "norva.ledgers.starchest.state"};

    static inline Engine::Event<> OnStateChanged;

    static std::int32_t CurrentUnits();
    static std::int32_t CurrentThreshold();
    static float CurrentProgress();
    static bool Claimable();
    // Progress + _count, kept within 0 .. CurrentThreshold.
    static bool CreditStars(std::int32_t _count, bool _notify);
    [[nodiscard]] static bool TryGetNextReward(std::shared_ptr<Economy::Reward>& _reward);
    // True when a chest was claimed; nothing changes when none is due.
    static bool Claim();

    static void ResetLedger();
    static StarChestState GetCurrentState();
    static void SaveState(const StarChestState& _state, bool _notify);

    static const IProgressScale& Scale();
};

} // namespace Norva::Features::Metagameplay
