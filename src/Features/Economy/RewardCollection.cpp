/*
 * Looks up rewards by index and loads their list from an authored table. TryLoad gets the JSON
 * from LedgerTables, and from_json builds the collection through the conversions of Reward and
 * Payout. Those throw on bad data, which TryLoad turns into a false answer with a reason. An entry
 * may be null, so both lookups can return null even for a valid index.
 */
#include "Features/Economy/RewardCollection.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Economy/LedgerTables.hpp"
#include "Storage/RecordJson.hpp"

#include <stdexcept>

namespace Norva::Features::Economy
{

std::shared_ptr<Reward> RewardCollection::GetReward(std::int32_t _index) const
{
    if (_index < 0 || static_cast<std::size_t>(_index) >= Rewards.size())
    {
        return nullptr;
    }
    return Rewards[static_cast<std::size_t>(_index)];
}

std::shared_ptr<Reward> RewardCollection::GetLoopedReward(std::int32_t _index) const
{
    // The test for an empty list also keeps the modulo below from dividing by zero.
    if (_index < 0 || Rewards.empty())
    {
        return nullptr;
    }
    // With seven rewards, index 7 gives entry 0 again and index 9 gives entry 2.
    return Rewards[static_cast<std::size_t>(_index) % Rewards.size()];
}

bool RewardCollection::TryLoad(std::string_view resourceName, std::shared_ptr<RewardCollection>& out,
                               std::string* error)
{
    out.reset();
    Engine::Json json;
    std::string reason;
    if (LedgerTables::TryLoad(resourceName, json, &reason))
    {
        try
        {
            // Assigned only once the whole conversion has succeeded, so out stays null after a
            // failure.
            out = std::make_shared<RewardCollection>(json.get<RewardCollection>());
            return true;
        }
        catch (const std::exception& e)
        {
            reason = Engine::Format("{0}: {1}", resourceName, e.what());
        }
    }
    // Load and conversion failures meet here, so the reason is logged even when the caller passes
    // no error string.
    Engine::Log::Warning(Engine::LogTag::Norva, reason);
    if (error)
    {
        *error = reason;
    }
    return false;
}

void to_json(Engine::Json& j, const RewardCollection& collection)
{
    Engine::Json rewards = Engine::Json::array();
    for (const auto& reward : collection.Rewards)
    {
        // A null entry is written as JSON null and not left out, so the rewards after it keep
        // their index when read back.
        rewards.push_back(reward ? Engine::Json(*reward) : Engine::Json());
    }
    j = Engine::Json{{"Rewards", rewards}};
}

void from_json(const Engine::Json& j, RewardCollection& collection)
{
    Keel::Storage::RecordJson::RequireObject(j, "RewardCollection");
    collection.Rewards.clear();
    const auto it = j.find("Rewards");
    if (it == j.end() || it->is_null())
    {
        return;
    }
    if (!it->is_array())
    {
        throw std::invalid_argument("member 'Rewards' must be an array, not " + it->dump());
    }
    for (const auto& reward : *it)
    {
        collection.Rewards.push_back(reward.is_null() ? nullptr
                                                      : std::make_shared<Reward>(reward.get<Reward>()));
    }
}

} // namespace Norva::Features::Economy
