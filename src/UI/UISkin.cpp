/*
 * Builds the rounded sprites on first use and keeps them while the app's renderer stays the same.
 * The four fixed shapes share one static set that Current() checks on each call, while Rounded()
 * holds its own map keyed by radius. Both compare renderer addresses to decide when to rebuild.
 */
#include "UI/UISkin.hpp"

#include "Engine/App/App.hpp"

#include <map>

namespace SW::UI
{

namespace
{
struct Shapes
{
    Engine::Render::Renderer* Owner = nullptr;
    Engine::UI::Sprite Small, Medium, Large, Disc;
};

Shapes& Current()
{
    static Shapes shapes;
    Engine::Render::Renderer* renderer =
        Engine::App::Current() ? Engine::App::Current()->GetRenderer() : nullptr;
    // Runs on the first call with a renderer and again when its address changes; a null renderer
    // leaves the set as it is.
    if (renderer != nullptr && renderer != shapes.Owner)
    {
        shapes.Owner = renderer;
        shapes.Small = Engine::UI::Sprite::CreateRoundedRect(*renderer, 18);
        shapes.Medium = Engine::UI::Sprite::CreateRoundedRect(*renderer, 32);
        shapes.Large = Engine::UI::Sprite::CreateRoundedRect(*renderer, 56);
        shapes.Disc = Engine::UI::Sprite::CreateRoundedRect(*renderer, 64);
    }
    return shapes;
}
} // namespace

const Engine::UI::Sprite& UISkin::RoundedSmall()
{
    return Current().Small;
}
const Engine::UI::Sprite& UISkin::RoundedMedium()
{
    return Current().Medium;
}
const Engine::UI::Sprite& UISkin::RoundedLarge()
{
    return Current().Large;
}
const Engine::UI::Sprite& UISkin::Disc()
{
    return Current().Disc;
}

Engine::UI::Sprite UISkin::Rounded(int radius)
{
    // One texture per radius and renderer; a new renderer (tests make several) starts afresh.
    static Engine::Render::Renderer* s_renderer = nullptr;
    static std::map<int, Engine::UI::Sprite> s_sprites;
    Engine::Render::Renderer* renderer =
        Engine::App::Current() ? Engine::App::Current()->GetRenderer() : nullptr;
    // Leaves before the map is touched, so a missing renderer neither clears nor adds entries.
    if (renderer == nullptr)
        return {};
    if (renderer != s_renderer)
    {
        s_sprites.clear();
        s_renderer = renderer;
    }
    auto it = s_sprites.find(radius);
    if (it == s_sprites.end())
        it = s_sprites.emplace(radius, Engine::UI::Sprite::CreateRoundedRect(*renderer, radius)).first;
    return it->second;
}

void UISkin::Reset()
{
    auto& shapes = Current();
    // Owner goes back to null too, so the next Current() rebuilds even for the same renderer.
    shapes = Shapes{};
}

} // namespace SW::UI
