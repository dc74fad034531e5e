#pragma once

#include "Models/Game/Item.hpp"
#include "Models/Game/MergeInfo.hpp"

#include <cstdint>
#include <variant>
#include <vector>

namespace SW::Models::Game
{

// One record per use of a power-up or catch-up, carried as the Infos of its event. Timestamp is the
// Unix second (UTC) of the use.

struct JokerInfo_A
{
    std::int64_t Timestamp = 0;
    MergeInfo Merge;
};
struct JokerInfo_B
{
    std::int64_t Timestamp = 0;
    std::int32_t SlotIndex = 0;
    ItemPtr LastCollectedItem;
};
struct JokerInfo_C
{
    std::int64_t Timestamp = 0;
};
struct JokerInfo_D
{
    std::int64_t Timestamp = 0;
    std::int32_t FreezeTime = 0;
};

struct BoosterInfo_A
{
    std::int64_t Timestamp = 0;
    std::vector<ItemPtr> DestroyableItems;
};
struct BoosterInfo_B
{
    std::int64_t Timestamp = 0;
    std::int32_t AdditionalTime = 0;
};

struct PowerballInfo_A
{
    std::int64_t Timestamp = 0;
    std::vector<ItemPtr> DestroyableItems;
    std::int32_t Stars = 0;
};
struct PowerballInfo_B
{
    std::int64_t Timestamp = 0;
    std::int32_t AdditionalTime = 0;
};
struct PowerballInfo_C
{
    std::int64_t Timestamp = 0;
    std::vector<ItemPtr> DestroyableItems;
    std::int32_t Stars = 0;
};

struct CatchupInfo_TimeUp
{
    std::int64_t Timestamp = 0;
    std::int32_t AdditionalTime = 0;
};
struct CatchupInfo_FullStorage
{
    std::int64_t Timestamp = 0;
    std::vector<ItemPtr> DiscardedItems;
    std::int32_t Booster_A_Amount = 0;
};

using JokerInfo = std::variant<JokerInfo_A, JokerInfo_B, JokerInfo_C, JokerInfo_D>;
using BoosterInfo = std::variant<BoosterInfo_A, BoosterInfo_B>;
using PowerballInfo = std::variant<PowerballInfo_A, PowerballInfo_B, PowerballInfo_C>;
// monostate: a resume without a catch-up carries no infos.
using CatchupInfo = std::variant<std::monostate, CatchupInfo_TimeUp, CatchupInfo_FullStorage>;

} // namespace SW::Models::Game
