#pragma once

#include "Models/Game/Booster.hpp"
#include "Models/Game/Catchup.hpp"
#include "Models/Game/GameResult.hpp"
#include "Models/Game/GameplayStopReason.hpp"
#include "Models/Game/Item.hpp"
#include "Models/Game/Joker.hpp"
#include "Models/Game/LevelParams.hpp"
#include "Models/Game/MergeInfo.hpp"
#include "Models/Game/Powerball.hpp"
#include "Models/Game/PowerupInfos.hpp"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace SW::Models::Game
{

// The closed set of things a level reports, in the order the player sees them happen.

struct GameplayStartEvent
{
    LevelParams LevelParameters;
    std::vector<ItemPtr> PlaygroundItems;
    bool TutorialMode = false;
};

struct GameplayStopEvent
{
    GameplayStopReason Reason = GameplayStopReason::UserCancellation;
    GameResult Results;
};

struct GameplayResumeEvent
{
    SW::Models::Game::Catchup Catchup = Catchup::None;
    CatchupInfo Infos;
};

struct GameplayStandardItemCollectEvent
{
    std::int32_t SlotIndex = 0;
    ItemPtr CollectedItem;
    // The bar after insertion, before any merge.
    std::vector<ItemPtr> StorageBarItems;
};

struct GameplaySpecialItemCollectEvent
{
    ItemPtr CollectedItem;
    std::int32_t TotalCount = 0;
};

struct GameplayMergeEvent
{
    std::vector<MergeInfo> Merges;
    // The bar after the merges.
    std::vector<ItemPtr> StoredItems;
};

struct GameplayJokerEvent
{
    SW::Models::Game::Joker Joker = Joker::A;
    JokerInfo Infos;
};

struct GameplayBoosterEvent
{
    SW::Models::Game::Booster Booster = Booster::A;
    BoosterInfo Infos;
};

struct GameplayPowerballEvent
{
    SW::Models::Game::Powerball Powerball = Powerball::A;
    ItemPtr CollectedItem;
    PowerballInfo Infos;
};

struct GameplayComboFactorEvent
{
    std::int32_t ComboFactor = 1;
};

// One gameplay event; listeners tell the kinds apart with std::get_if or std::visit.
using IGameplayEvent =
    std::variant<GameplayStartEvent, GameplayStopEvent, GameplayResumeEvent, GameplayStandardItemCollectEvent,
                 GameplaySpecialItemCollectEvent, GameplayMergeEvent, GameplayJokerEvent,
                 GameplayBoosterEvent, GameplayPowerballEvent, GameplayComboFactorEvent>;

// The record's name: "GameplayStartEvent", ...
std::string_view GetEventName(const IGameplayEvent& event);

} // namespace SW::Models::Game
