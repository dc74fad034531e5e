/*
 * Answers questions about one weekend against the local clock and converts its record to and from
 * JSON. The end is derived from start and length, so those two fields alone fix the period.
 */
#include "Features/CoinChallenge/CoinChallengeState.hpp"

#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{
using Keel::Storage::RecordJson;

std::int64_t CoinChallengeState::EndDate() const
{
    return LocalCalendar::AddDays(m_startDateTicks, m_duration);
}

bool CoinChallengeState::IsOutdated() const
{
    // The end moment is already outside: a start on Friday 00:00 with 3 days is outdated from
    // Monday 00:00 exactly.
    return EndDate() <= LocalCalendar::NowTicks();
}

bool CoinChallengeState::IsActive() const
{
    const std::int64_t now = LocalCalendar::NowTicks();
    // False before the start as well as after the end, so an inactive weekend need not be
    // outdated.
    return !IsOutdated() && now >= StartDate() && now < EndDate();
}

std::chrono::seconds CoinChallengeState::RemainingTime() const
{
    // Ahead of the start this gives zero too, not the wait until opening.
    if (!IsActive())
    {
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(LocalCalendar::SecondsBetween(LocalCalendar::NowTicks(), EndDate()));
}

void to_json(Engine::Json& j, const CoinChallengeState& state)
{
    j = Engine::Json{{"m_startDateTicks", state.m_startDateTicks},
                     {"m_duration", state.m_duration},
                     {"Rank", state.Rank},
                     {"Progress", state.Progress}};
}

void from_json(const Engine::Json& j, CoinChallengeState& state)
{
    RecordJson::RequireObject(j, "CoinChallengeState");
    state = CoinChallengeState{};
    RecordJson::Read(j, "m_startDateTicks", state.m_startDateTicks);
    RecordJson::Read(j, "m_duration", state.m_duration);
    RecordJson::Read(j, "Rank", state.Rank);
    RecordJson::Read(j, "Progress", state.Progress);
}

} // namespace Norva::Features::Metagameplay
