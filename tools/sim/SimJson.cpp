/*
 * Turns gameplay events and the records inside them into ordered JSON. Event is the main entry: it
 * writes the event's name, then visits the variant and adds the fields of the alternative it
 * holds, using the smaller writers for items, merges, levels and results. The one piece of shared
 * state is the map from item address to start position, which SetPlaygroundItems fills and Item
 * reads. It has to be filled before the first event is written, or the items in that event get
 * index -1. Members print in the order they are assigned.
 */
#include "SimJson.hpp"

#include "Engine/Core/Overloaded.hpp"
#include "Models/Game/ItemPropertyExtensions.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

namespace Tumble::Sim
{
using namespace SW::Models::Game;
using Json = SimJson::Json;

namespace
{
// ToString is called unqualified, so E can be any enumeration for which the models declare such an
// overload. Item types do not go through here but through Types, because their names come from
// ItemTypeExtensions. An empty vector gives [], not null.
template <typename E> Json Names(const std::vector<E>& values)
{
    Json out = Json::array();
    for (E v : values)
        out.push_back(ToString(v));
    return out;
}

// Keeps the order of the history, one {"ts", "type"} object per action, with the type written just
// as it is stored.
Json Actions(const std::vector<TimedAction>& actions)
{
    Json out = Json::array();
    for (const auto& a : actions)
        out.push_back(Json{{"ts", a.ts}, {"type", a.type}});
    return out;
}

using Engine::Overloaded;
} // namespace

void SimJson::SetPlaygroundItems(const std::vector<ItemPtr>& items)
{
    // Drops the items of an earlier start, whose addresses mean nothing for the new level.
    m_index.clear();
    // The map holds plain addresses and does not keep the items alive, so it is valid only while
    // the start items exist. emplace keeps the first entry for an address: for the items a, b, a
    // the map holds a at 0 and b at 1.
    for (std::size_t i = 0; i < items.size(); ++i)
        m_index.emplace(items[i].get(), static_cast<int>(i));
}

Json SimJson::Item(const ItemPtr& item) const
{
    // A null pointer is written as null before the map is consulted.
    if (!item)
        return nullptr;
    // Items are matched by identity, not by type, so two items of the same type keep different
    // indexes. The third start item is written with index 2, and an item that was not in the start
    // list gets -1.
    auto it = m_index.find(item.get());
    return Json{{"index", it == m_index.end() ? -1 : it->second},
                {"type", ItemTypeExtensions::ToString(item->Type)}};
}

// Null entries are kept as null, so positions in the array match positions in the vector: x, null,
// y gives three entries, with y still at place 2.
Json SimJson::Items(const std::vector<ItemPtr>& items) const
{
    Json out = Json::array();
    for (const auto& item : items)
        out.push_back(Item(item));
    return out;
}

Json SimJson::Types(const std::vector<ItemType>& types)
{
    Json out = Json::array();
    for (ItemType t : types)
        out.push_back(ItemTypeExtensions::ToString(t));
    return out;
}

Json SimJson::Params(const LevelParams& params)
{
    return Json{{"Time", params.Time}, {"Seed", params.Seed}, {"Tuples", Types(params.Tuples)}};
}

// Properties and item types are turned into names by their own extension classes, the other
// enumerations by ToString.
Json SimJson::Configuration(const GenerationConfig& config)
{
    Json properties = Json::array();
    for (ItemProperty p : config.Properties)
        properties.push_back(ItemPropertyExtensions::ToString(p));
    Json j;
    j["Name"] = config.Name;
    j["Type"] = ToString(config.Type);
    j["Difficulty"] = ToString(config.Difficulty);
    j["Time"] = config.Time;
    j["Seed"] = config.Seed;
    j["Tuples"] = Types(config.Tuples);
    j["Count"] = config.Count;
    j["Classes"] = Types(config.Classes);
    j["Properties"] = properties;
    return j;
}

// The parameter type is written out in full because inside SimJson the plain name Level means this
// method. GameParams needs the same.
Json SimJson::Level(const SW::Models::Game::Level& level)
{
    Json j;
    j["ID"] = level.ID;
    j["Rank"] = level.Rank;
    j["Configuration"] = Configuration(level.Configuration);
    // Time, Seed and Tuples appear in both Configuration and Params. Each is copied from its own
    // record, so a difference between the two shows in the output.
    j["Params"] = Params(level.Params);
    j["IsFallback"] = level.IsFallback;
    j["IsTutorial"] = level.IsTutorial;
    return j;
}

Json SimJson::GameParams(const SW::Models::Game::GameParams& params)
{
    Json j;
    j["Gameplay"] = ToString(params.Gameplay);
    j["Locale"] = params.Locale.Identifier();
    // The locale is written as its identifier string.
    j["Rank"] = params.Rank;
    j["ExtraStorage"] = params.ExtraStorage;
    j["Boosters"] = Names(params.Boosters);
    return j;
}

Json SimJson::History(const LevelHistory& history)
{
    Json j;
    j["StartTimestamp"] = history.StartTimestamp;
    j["StopTimestamp"] = history.StopTimestamp;
    j["PlayTime"] = history.PlayTime;
    j["MaxReachedComboFactor"] = history.MaxReachedComboFactor;
    j["JokerHistory"] = Actions(history.JokerHistory);
    j["CatchupHistory"] = Actions(history.CatchupHistory);
    j["PowerballHistory"] = Actions(history.PowerballHistory);
    return j;
}

Json SimJson::Result(const GameResult& result) const
{
    // Starts as an object so that a result without special items prints {} instead of null.
    Json special = Json::object();
    for (const auto& [type, count] : result.Outcome.SpecialItems)
        special[ItemTypeExtensions::ToString(type)] = count;
    Json outcome;
    outcome["Stars"] = result.Outcome.Stars;
    outcome["SpecialItems"] = special;
    outcome["Catchups"] = Names(result.Outcome.Catchups);

    Json j;
    j["Params"] = GameParams(result.Params);
    j["Level"] = Level(result.Level);
    // This lists the item types of the result itself, while Outcome.SpecialItems above maps each
    // type name to a count.
    j["SpecialItems"] = Types(result.SpecialItems);
    j["Reason"] = ToString(result.Reason);
    j["Outcome"] = outcome;
    j["History"] = History(result.History);
    return j;
}

// Goes through Items, so merged items carry the same start indexes as in the other events. That is
// why this method cannot be static.
Json SimJson::Merge(const MergeInfo& merge) const
{
    return Json{{"Items", Items(merge.Items)}, {"Stars", merge.Stars}};
}

// std::visit needs a handler for each alternative, so a new event type does not compile until it
// has one here. The handlers all write into the same j, after the event name, which therefore
// comes first on the printed line.
Json SimJson::Event(const IGameplayEvent& event) const
{
    Json j;
    j["event"] = std::string(GetEventName(event));
    std::visit(
        Overloaded{
            [&](const GameplayStartEvent& e)
            {
                j["LevelParameters"] = Params(e.LevelParameters);
                // With the map filled from this same list, distinct items print the indexes 0, 1,
                // 2 and so on, which are the numbers a script's collect action refers to.
                j["PlaygroundItems"] = Items(e.PlaygroundItems);
                j["TutorialMode"] = e.TutorialMode;
            },
            [&](const GameplayStopEvent& e)
            {
                j["Reason"] = ToString(e.Reason);
                // The stop event carries the complete result, with its level, outcome and history
                // nested inside.
                j["Results"] = Result(e.Results);
            },
            [&](const GameplayResumeEvent& e)
            {
                j["Catchup"] = ToString(e.Catchup);
                // A resume may come without details. The monostate handler then writes null, so
                // the Infos key is present in every resume event.
                std::visit(Overloaded{[&](std::monostate) { j["Infos"] = nullptr; },
                                      [&](const CatchupInfo_TimeUp& i) {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"AdditionalTime", i.AdditionalTime}};
                                      },
                                      [&](const CatchupInfo_FullStorage& i)
                                      {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"DiscardedItems", Items(i.DiscardedItems)},
                                                            {"Booster_A_Amount", i.Booster_A_Amount}};
                                      }},
                           e.Infos);
            },
            [&](const GameplayStandardItemCollectEvent& e)
            {
                j["SlotIndex"] = e.SlotIndex;
                j["CollectedItem"] = Item(e.CollectedItem);
                j["StorageBarItems"] = Items(e.StorageBarItems);
            },
            [&](const GameplaySpecialItemCollectEvent& e)
            {
                j["CollectedItem"] = Item(e.CollectedItem);
                j["TotalCount"] = e.TotalCount;
            },
            [&](const GameplayMergeEvent& e)
            {
                Json merges = Json::array();
                // One event can report several merges, so they are written as an array even when
                // there is just one.
                for (const auto& m : e.Merges)
                    merges.push_back(Merge(m));
                j["Merges"] = merges;
                j["StoredItems"] = Items(e.StoredItems);
            },
            [&](const GameplayJokerEvent& e)
            {
                j["Joker"] = ToString(e.Joker);
                // The shape of Infos follows the alternative that the variant holds, not the Joker
                // value written above. The two agree only if whoever raised the event filled them
                // consistently.
                std::visit(
                    Overloaded{
                        [&](const JokerInfo_A& i) {
                            j["Infos"] = Json{{"Timestamp", i.Timestamp}, {"Merge", Merge(i.Merge)}};
                        },
                        [&](const JokerInfo_B& i)
                        {
                            j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                              {"SlotIndex", i.SlotIndex},
                                              {"LastCollectedItem", Item(i.LastCollectedItem)}};
                        },
                        [&](const JokerInfo_C& i) {
                            // The double braces make an object with one member, so Infos is an
                            // object here as for the other jokers.
                            j["Infos"] = Json{{"Timestamp", i.Timestamp}};
                        },
                        [&](const JokerInfo_D& i) {
                            j["Infos"] = Json{{"Timestamp", i.Timestamp}, {"FreezeTime", i.FreezeTime}};
                        }},
                    e.Infos);
            },
            [&](const GameplayBoosterEvent& e)
            {
                j["Booster"] = ToString(e.Booster);
                std::visit(Overloaded{[&](const BoosterInfo_A& i) {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"DestroyableItems", Items(i.DestroyableItems)}};
                                      },
                                      [&](const BoosterInfo_B& i) {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"AdditionalTime", i.AdditionalTime}};
                                      }},
                           e.Infos);
            },
            [&](const GameplayPowerballEvent& e)
            {
                j["Powerball"] = ToString(e.Powerball);
                j["CollectedItem"] = Item(e.CollectedItem);
                // The first and third alternatives write the same fields, so a reader has to look
                // at Powerball to tell them apart.
                std::visit(Overloaded{[&](const PowerballInfo_A& i)
                                      {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"DestroyableItems", Items(i.DestroyableItems)},
                                                            {"Stars", i.Stars}};
                                      },
                                      [&](const PowerballInfo_B& i) {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"AdditionalTime", i.AdditionalTime}};
                                      },
                                      [&](const PowerballInfo_C& i)
                                      {
                                          j["Infos"] = Json{{"Timestamp", i.Timestamp},
                                                            {"DestroyableItems", Items(i.DestroyableItems)},
                                                            {"Stars", i.Stars}};
                                      }},
                           e.Infos);
            },
            [&](const GameplayComboFactorEvent& e) { j["ComboFactor"] = e.ComboFactor; },
        },
        event);
    return j;
}

} // namespace Tumble::Sim
