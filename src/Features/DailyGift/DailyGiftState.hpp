#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>

namespace Norva::Features::Metagameplay
{

// The daily streak: gifts claimed in a row and the local moment of the last claim (ticks since
// 0001-01-01, 0 for never). Stored as {"ClaimedDays": n, "m_lastClaimedDateTicks": t}.
struct DailyGiftState
{
    std::int32_t ClaimedDays = 0;
    std::int64_t m_lastClaimedDateTicks = 0;

    std::int64_t LastClaimedDate() const { return m_lastClaimedDateTicks; }
    void Claim(std::int64_t _dateTicks)
    {
        ++ClaimedDays;
        m_lastClaimedDateTicks = _dateTicks;
    }
    void Reset()
    {
        ClaimedDays = 0;
        m_lastClaimedDateTicks = 0;
    }

    bool operator==(const DailyGiftState&) const = default;
};

void to_json(Engine::Json& j, const DailyGiftState& state);
void from_json(const Engine::Json& j, DailyGiftState& state);

} // namespace Norva::Features::Metagameplay
