/*
 * Turns an asset name into a sprite by dropping the extension and asking the cache for the texture
 * and the image under the same key.
 */
#include "UI/HudResources.hpp"

#include "Engine/Resources/ResourceCache.hpp"

#include <string>

namespace SW::UI
{

bool HudResources::TryGetSprite(std::string_view name, Engine::UI::Sprite& out)
{
    if (s_cache == nullptr || s_cache->GetRenderer() == nullptr || name.empty())
        return false;
    std::string key(name);
    // A dot counts only after the last slash: "a/b.png" becomes "a/b", while "a.b/c" stays whole.
    if (const auto dot = key.rfind('.'); dot != std::string::npos && key.find('/', dot) == std::string::npos)
        key.resize(dot);
    Engine::Render::TextureId texture = Engine::Render::kInvalidId;
    std::shared_ptr<const Engine::Resources::Image> image;
    // The image supplies the size in pixels; `out` changes only once both are found.
    if (!s_cache->TryGetTexture(key, texture) || !s_cache->TryGetImage(key, image) || !image)
        return false;
    out = {};
    out.Texture = texture;
    out.Size = {static_cast<float>(image->Width), static_cast<float>(image->Height)};
    return true;
}

} // namespace SW::UI
