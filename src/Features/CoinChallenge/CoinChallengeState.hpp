#pragma once

#include "Engine/Core/Json.hpp"

#include <chrono>
#include <cstdint>

namespace Norva::Features::Metagameplay
{

// One weekend of the coin challenge: its start (a local date at 00:00, ticks since 0001-01-01), its
// length in days, the steps claimed and the coin items gathered towards the next step.
struct CoinChallengeState
{
    std::int64_t m_startDateTicks = 0;
    std::int32_t m_duration = 0;
    std::int32_t Rank = 0;
    std::int32_t Progress = 0;

    std::int32_t NextRank() const { return Rank + 1; }
    std::int64_t StartDate() const { return m_startDateTicks; }
    std::int64_t EndDate() const;
    // Against the local clock now.
    bool IsOutdated() const;
    bool IsActive() const;
    // End minus now while active, zero otherwise.
    std::chrono::seconds RemainingTime() const;

    void Reset(std::int64_t _startDateTicks, std::int32_t _duration)
    {
        m_startDateTicks = _startDateTicks;
        m_duration = _duration;
        Rank = 0;
        Progress = 0;
    }
    void IncreaseRank()
    {
        ++Rank;
        Progress = 0;
    }
    void SetProgress(std::int32_t _progress) { Progress = _progress; }

    bool operator==(const CoinChallengeState&) const = default;
};

void to_json(Engine::Json& j, const CoinChallengeState& state);
void from_json(const Engine::Json& j, CoinChallengeState& state);

} // namespace Norva::Features::Metagameplay
