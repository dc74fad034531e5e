/*
 * Times the weekly combo against the UTC clock and carries the week's record to and from JSON.
 * ActivateCombo stores a start and a duration in ticks, and the queries work out the end from them
 * on each call, so no timer runs and expiry writes nothing.
 */
#include "Features/WeeklyChallenge/WeeklyChallengeState.hpp"

#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{
using Keel::Storage::RecordJson;

bool WeeklyChallengeState::IsComboOutdated() const
{
    return ComboEndDate() <= LocalCalendar::UtcNowTicks();
}

bool WeeklyChallengeState::IsComboActive() const
{
    const std::int64_t now = LocalCalendar::UtcNowTicks();
    // The window is half-open: active on the start tick, over on the end tick. A start later than
    // now, as after the clock is set back, is neither outdated nor active.
    return !IsComboOutdated() && now >= ComboStartDate() && now < ComboEndDate();
}

std::chrono::seconds WeeklyChallengeState::ComboRemainingTime() const
{
    if (!IsComboActive())
    {
        return std::chrono::seconds(0);
    }
    // The division truncates: 15,000,000 ticks left give 1 second, and under 10,000,000 give 0
    // while the combo is still active.
    return std::chrono::seconds((ComboEndDate() - LocalCalendar::UtcNowTicks()) /
                                LocalCalendar::TicksPerSecond);
}

void WeeklyChallengeState::ActivateCombo(std::chrono::seconds _duration)
{
    // Replaces a running combo instead of extending it.
    m_comboDurationTicks = _duration.count() * LocalCalendar::TicksPerSecond;
    m_comboStartDateTicks = LocalCalendar::UtcNowTicks();
}

void to_json(Engine::Json& j, const WeeklyChallengeState& state)
{
    // These keys must stay the same as the ones from_json reads.
    j = Engine::Json{{"m_lastStartDateTicks", state.m_lastStartDateTicks},
                     {"Rank", state.Rank},
                     {"Progress", state.Progress},
                     {"m_comboDurationTicks", state.m_comboDurationTicks},
                     {"m_comboStartDateTicks", state.m_comboStartDateTicks},
                     {"m_displayedIntroduction", state.m_displayedIntroduction}};
}

void from_json(const Engine::Json& j, WeeklyChallengeState& state)
{
    RecordJson::RequireObject(j, "WeeklyChallengeState");
    // Back to defaults first, so no field keeps a value from the object's earlier use.
    state = WeeklyChallengeState{};
    RecordJson::Read(j, "m_lastStartDateTicks", state.m_lastStartDateTicks);
    RecordJson::Read(j, "Rank", state.Rank);
    RecordJson::Read(j, "Progress", state.Progress);
    RecordJson::Read(j, "m_comboDurationTicks", state.m_comboDurationTicks);
    RecordJson::Read(j, "m_comboStartDateTicks", state.m_comboStartDateTicks);
    RecordJson::Read(j, "m_displayedIntroduction", state.m_displayedIntroduction);
}

} // namespace Norva::Features::Metagameplay
