#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/CrownAssist/CrownAssistState.hpp"
#include "Models/Game/Powerball.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>

namespace Norva::Features::Metagameplay
{

// Rewards a streak of won levels: each win raises the tier up to MaxTier, any other end drops it to
// 0, and the tier is how many powerballs A and B the next level holds.
class CrownAssistLedger
{
public:
    static inline const Keel::Storage::PrefStorageKey<CrownAssistState> PF_STATE{
        "norva.ledgers.crownassist.state"};
    static constexpr std::int32_t MaxTier = 3;

    static inline Engine::Event<> OnStateChanged;

    // The stored tier, never above MaxTier (nor below 0, whatever an old save holds).
    static std::int32_t CurrentTier();
    static void TrackPlayedLevel(bool _win, bool _notify);
    static std::int32_t GetPerkCount(SW::Models::Game::Powerball _type);

    static void ResetLedger();
    static CrownAssistState GetCurrentState();
    static void SaveState(const CrownAssistState& _state, bool _notify);
};

} // namespace Norva::Features::Metagameplay
