/*
 * Creates an item with its type and a new GUID.
 */
#include "Models/Game/Item.hpp"

#include "Engine/Core/Guid.hpp"

namespace SW::Models::Game
{

Item::Item(ItemType type) : Type(type), ID(Engine::Guid::NewGuid()) {}

} // namespace SW::Models::Game
