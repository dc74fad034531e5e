/*
 * Turns a finished level's result into a flat statistics record and then into JSON. FromResult
 * copies values out of the nested result, casting enumerations to integers on the way; the member
 * ToJson writes that record under fixed keys. Two helpers private to this file handle the lists:
 * one converts enumeration vectors, the other writes timed actions.
 */
#include "Appendix/API/EndLevelEvent.hpp"

namespace SW::Appendix
{
namespace
{
template <typename E> std::vector<std::int32_t> ToInts(const std::vector<E>& values)
{
    std::vector<std::int32_t> out;
    out.reserve(values.size());
    for (const E v : values)
        out.push_back(static_cast<std::int32_t>(v));
    return out;
}

Engine::OrderedJson ToJson(const std::vector<SW::Models::Game::TimedAction>& actions)
{
    // Starting from array() matters for an empty history: a default-constructed JSON value would
    // be written as null instead of [].
    Engine::OrderedJson array = Engine::OrderedJson::array();
    for (const auto& a : actions)
    {
        Engine::OrderedJson entry = Engine::OrderedJson::object();
        entry["ts"] = a.ts;
        entry["type"] = a.type;
        array.push_back(std::move(entry));
    }
    return array;
}
} // namespace

EndLevelEvent EndLevelEvent::FromResult(const SW::Models::Game::GameResult& result, std::string userId,
                                        std::string contentVersion)
{
    EndLevelEvent e;
    e.levelId = result.Level.ID;
    e.rank = result.Level.Rank;
    e.time = result.Level.Params.Time;
    e.seed = result.Level.Params.Seed;
    e.tuples = ToInts(result.Level.Params.Tuples);
    e.specialItems = ToInts(result.SpecialItems);
    e.fallback = result.Level.IsFallback;
    // The by-value parameter is moved, so it must not be read after this line.
    e.userId = std::move(userId);
    e.country = result.Params.Locale.CountryCode();
    e.version = std::move(contentVersion);
    e.megaslot = result.Params.ExtraStorage;
    // The enumerator's numeric value is what gets sent, so renumbering the enumeration changes the
    // record's meaning for its reader.
    e.status = static_cast<std::int32_t>(result.Reason);
    e.points = result.Outcome.Stars;
    e.maxCombo = result.History.MaxReachedComboFactor;
    e.playTime = static_cast<float>(result.History.PlayTime);
    e.boosters = ToInts(result.Params.Boosters);
    e.jokers = result.History.JokerHistory;
    e.powerballs = result.History.PowerballHistory;
    e.catchups = result.History.CatchupHistory;
    return e;
}

Engine::OrderedJson EndLevelEvent::ToJson() const
{
    Engine::OrderedJson j = Engine::OrderedJson::object();
    j["levelId"] = levelId;
    j["rank"] = rank;
    j["time"] = time;
    j["seed"] = seed;
    j["tuples"] = tuples;
    j["specialItems"] = specialItems;
    j["fallback"] = fallback;
    j["userId"] = userId;
    j["country"] = country;
    j["version"] = version;
    j["megaslot"] = megaslot;
    j["status"] = status;
    j["points"] = points;
    j["maxCombo"] = maxCombo;
    j["playTime"] = playTime;
    j["boosters"] = boosters;
    // The namespace qualification is needed: inside this method a plain ToJson finds the member
    // function first, which takes no arguments, and the file's helper stays hidden.
    j["jokers"] = SW::Appendix::ToJson(jokers);
    j["powerballs"] = SW::Appendix::ToJson(powerballs);
    j["catchups"] = SW::Appendix::ToJson(catchups);
    return j;
}

} // namespace SW::Appendix
