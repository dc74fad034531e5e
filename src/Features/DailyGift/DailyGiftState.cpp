/*
 * Converts the daily streak record to and from a JSON object, using the same two member names in
 * both directions.
 */
#include "Features/DailyGift/DailyGiftState.hpp"

#include "Storage/RecordJson.hpp"

namespace Norva::Features::Metagameplay
{
using Keel::Storage::RecordJson;

void to_json(Engine::Json& j, const DailyGiftState& state)
{
    j = Engine::Json{{"ClaimedDays", state.ClaimedDays},
                     {"m_lastClaimedDateTicks", state.m_lastClaimedDateTicks}};
}

void from_json(const Engine::Json& j, DailyGiftState& state)
{
    RecordJson::RequireObject(j, "DailyGiftState");
    // Start from the defaults so that nothing of the caller's old state carries over into the
    // loaded one.
    state = DailyGiftState{};
    RecordJson::Read(j, "ClaimedDays", state.ClaimedDays);
    RecordJson::Read(j, "m_lastClaimedDateTicks", state.m_lastClaimedDateTicks);
}

} // namespace Norva::Features::Metagameplay
