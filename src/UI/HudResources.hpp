#pragma once

#include "Engine/UI/Sprite.hpp"

#include <string_view>

namespace Engine::Resources
{
class ResourceCache;
}

namespace SW::UI
{

// Where the in-level screens find their pictures: the app hands over its resource cache once;
// without one (headless tests without a renderer) pictures are simply left out.
class HudResources
{
public:
    static void SetCache(Engine::Resources::ResourceCache* cache) { s_cache = cache; }
    static Engine::Resources::ResourceCache* Cache() { return s_cache; }
    // A picture by asset name ("items/icons/Ice" or "items/icons/Ice.png").
    [[nodiscard]] static bool TryGetSprite(std::string_view name, Engine::UI::Sprite& out);

private:
    static inline Engine::Resources::ResourceCache* s_cache = nullptr;
};

} // namespace SW::UI
