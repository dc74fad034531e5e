#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/ItemProperty.hpp"
#include "Models/Game/ItemType.hpp"

#include <optional>
#include <string>

namespace SW::Models::Game
{

// One catalogue entry. `Prop` and `Icon` are asset paths relative to assets/.
struct ItemClass
{
    ItemType Type = ItemType::Acorn;
    std::optional<std::string> Prop;
    ItemProperty Properties = ItemProperty::None;
    std::optional<std::string> Icon;
    // The whole authored entry, for the presentation's own keys (the collider, for one).
    Engine::Json Entry;
};

} // namespace SW::Models::Game
