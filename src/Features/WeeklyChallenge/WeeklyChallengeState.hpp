#pragma once

#include "Engine/Core/Json.hpp"

#include <chrono>
#include <cstdint>

namespace Norva::Features::Metagameplay
{

// One week of the weekly challenge. The week's start is a local date at 00:00; the combo is kept in
// UTC so that a change of time zone neither shortens nor lengthens it. Ticks are 100 ns since
// 0001-01-01.
struct WeeklyChallengeState
{
    std::int64_t m_lastStartDateTicks = 0;
    std::int32_t Rank = 0;
    std::int32_t Progress = 0;
    std::int64_t m_comboDurationTicks = 0;
    std::int64_t m_comboStartDateTicks = 0;
    bool m_displayedIntroduction = false;

    std::int32_t NextRank() const { return Rank + 1; }
    std::int64_t LastStartDate() const { return m_lastStartDateTicks; }
    bool HasNeverStarted() const { return m_lastStartDateTicks <= 0; }
    std::int64_t ComboStartDate() const { return m_comboStartDateTicks; }
    std::int64_t ComboEndDate() const { return m_comboStartDateTicks + m_comboDurationTicks; }
    // Against the UTC clock now.
    bool IsComboOutdated() const;
    bool IsComboActive() const;
    std::chrono::seconds ComboRemainingTime() const;
    bool HasDisplayedIntroduction() const { return m_displayedIntroduction; }

    // A new week: everything cleared, the combo and the introduction flag included.
    void Reset(std::int64_t _startDateTicks)
    {
        *this = WeeklyChallengeState{};
        m_lastStartDateTicks = _startDateTicks;
    }
    void IncreaseRank()
    {
        ++Rank;
        Progress = 0;
    }
    void SetProgress(std::int32_t _progress) { Progress = _progress; }
    // Starts now (UTC).
    void ActivateCombo(std::chrono::seconds _duration);
    void MarkIntroductionAsDisplayed() { m_displayedIntroduction = true; }

    bool operator==(const WeeklyChallengeState&) const = default;
};

void to_json(Engine::Json& j, const WeeklyChallengeState& state);
void from_json(const Engine::Json& j, WeeklyChallengeState& state);

} // namespace Norva::Features::Metagameplay
