#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Features::Metagameplay
{

// An authored list of item types. JSON: {"Types": ["Special_Weekly_1", ...]} (names or numbers).
class ItemTypeCollection
{
public:
    std::vector<SW::Models::Game::ItemType> Types;

    // Types[_index mod length]; none when the list is empty.
    std::optional<SW::Models::Game::ItemType> GetItemType(std::int32_t _index) const;

    // False, with the reason in `error`, when the table is missing, empty, or names a type that is
    // not a special item.
    [[nodiscard]] static bool TryLoad(std::string_view resourceName, std::shared_ptr<ItemTypeCollection>& out,
                                      std::string* error = nullptr);
};

void from_json(const Engine::Json& j, ItemTypeCollection& collection);

} // namespace Norva::Features::Metagameplay
