/*
 * Loads an authored list of special item types and answers entries by a wrapping index. TryLoad
 * fetches the table as JSON, from_json checks and converts each entry, and an exception thrown
 * during the conversion becomes a false result with a message. The caller receives a collection
 * only when the whole list passed.
 */
#include "Features/WeeklyChallenge/ItemTypeCollection.hpp"

#include "Features/Economy/LedgerTables.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "Storage/RecordJson.hpp"

#include <stdexcept>

namespace Norva::Features::Metagameplay
{
using SW::Models::Game::ItemCategory;
using SW::Models::Game::ItemType;
using SW::Models::Game::ItemTypeExtensions;

std::optional<ItemType> ItemTypeCollection::GetItemType(std::int32_t _index) const
{
    if (Types.empty())
    {
        return std::nullopt;
    }
    const auto length = static_cast<std::int64_t>(Types.size());
    // C++ `%` keeps the sign of the dividend, so the length is added and the remainder taken
    // again: with 5 types, -1 gives 4 and 7 gives 2.
    const std::int64_t index = ((std::int64_t{_index} % length) + length) % length;
    return Types[static_cast<std::size_t>(index)];
}

bool ItemTypeCollection::TryLoad(std::string_view resourceName, std::shared_ptr<ItemTypeCollection>& out,
                                 std::string* error)
{
    out.reset();
    Engine::Json json;
    if (!Economy::LedgerTables::TryLoad(resourceName, json, error))
    {
        return false;
    }
    try
    {
        auto collection = std::make_shared<ItemTypeCollection>(json.get<ItemTypeCollection>());
        // An empty list parses without error but is refused here, so a loaded collection has at
        // least one entry.
        if (collection->Types.empty())
        {
            throw std::invalid_argument("no item types");
        }
        out = std::move(collection);
        return true;
    }
    catch (const std::exception& e)
    {
        if (error)
        {
            *error = std::string(resourceName) + ": " + e.what();
        }
        return false;
    }
}

void from_json(const Engine::Json& j, ItemTypeCollection& collection)
{
    Keel::Storage::RecordJson::RequireObject(j, "ItemTypeCollection");
    const auto types = j.find("Types");
    if (types == j.end() || !types->is_array())
    {
        throw std::invalid_argument("ItemTypeCollection needs a \"Types\" array");
    }
    // Cleared only after the array was found; a bad entry further on throws and leaves the entries
    // before it in place.
    collection.Types.clear();
    for (const Engine::Json& entry : *types)
    {
        ItemType type{};
        if (entry.is_string())
        {
            if (!ItemTypeExtensions::TryParse(entry.get<std::string>(), type))
            {
                throw std::invalid_argument("unknown item type " + entry.dump());
            }
        }
        else if (entry.is_number_integer() && ItemTypeExtensions::IsDefined(entry.get<std::int32_t>()))
        {
            type = static_cast<ItemType>(entry.get<std::int32_t>());
        }
        else
        {
            throw std::invalid_argument("unknown item type " + entry.dump());
        }
        // Entries given by name and by number both pass through this check.
        if (ItemTypeExtensions::GetCategory(type) != ItemCategory::Special)
        {
            throw std::invalid_argument("not a special item type: " + entry.dump());
        }
        collection.Types.push_back(type);
    }
}

} // namespace Norva::Features::Metagameplay
