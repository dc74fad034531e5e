/*
 * Converts the timer list to and from its stored JSON form; reading overwrites the whole list and
 * stops with an exception at a wrongly shaped member.
 */
#include "Features/Timers/TimerCollection.hpp"

#include "Storage/RecordJson.hpp"

#include <stdexcept>

namespace Norva::Features::Timers
{

void to_json(Engine::Json& j, const TimerCollection& collection)
{
    j = Engine::Json{{"Timers", collection.Timers}};
}

void from_json(const Engine::Json& j, TimerCollection& collection)
{
    Keel::Storage::RecordJson::RequireObject(j, "TimerCollection");
    collection.Timers.clear();
    const auto it = j.find("Timers");
    if (it == j.end() || it->is_null())
    {
        // A missing or null member reads as an empty list, since the old contents are already
        // cleared.
        return;
    }
    if (!it->is_array())
    {
        throw std::invalid_argument("member 'Timers' must be an array, not " + it->dump());
    }
    for (const auto& element : *it)
    {
        collection.Timers.push_back(element.get<Timer>());
    }
}

} // namespace Norva::Features::Timers
