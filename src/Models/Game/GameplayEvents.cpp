/*
 * Names an event by using the index of the variant's active alternative in a fixed table.
 */
#include "Models/Game/GameplayEvents.hpp"

#include <array>

namespace SW::Models::Game
{

std::string_view GetEventName(const IGameplayEvent& event)
{
    // The order must follow the alternatives of IGameplayEvent: a GameplayMergeEvent has index 5
    // and reads the sixth name.
    static constexpr std::array<std::string_view, std::variant_size_v<IGameplayEvent>> kNames{
        "GameplayStartEvent",
        "GameplayStopEvent",
        "GameplayResumeEvent",
        "GameplayStandardItemCollectEvent",
        "GameplaySpecialItemCollectEvent",
        "GameplayMergeEvent",
        "GameplayJokerEvent",
        "GameplayBoosterEvent",
        "GameplayPowerballEvent",
        "GameplayComboFactorEvent",
    };
    return kNames[event.index()];
}

} // namespace SW::Models::Game
