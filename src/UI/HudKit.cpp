/*
 * Creates nodes with rectangles, panels and labels for the screens, and finds sprites for them.
 * Label builds on Stretch, and Panel takes its corners from RoundedSprite, which keeps one sprite
 * per radius for the current renderer. Without a renderer, panels still work as plain rectangles.
 */
#include "UI/HudKit.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Render/Renderer.hpp"
#include "Models/Game/ItemManager.hpp"
#include "UI/HudResources.hpp"

#include <map>

namespace SW::UI
{
using namespace Engine;
using namespace Engine::UI;

Node* HudKit::Rect(Node* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                   Vector2 size, Vector2 pivot)
{
    // The parent is used unchecked here and in Stretch, so it must not be null.
    Node* node = parent->CreateChild(std::move(name));
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return node;
}

Node* HudKit::Stretch(Node* parent, std::string name, float left, float bottom, float right, float top)
{
    Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<RectTransform>()->Stretch(left, bottom, right, top);
    return node;
}

Image* HudKit::Panel(Node* node, Color color, int radius)
{
    auto* image = node->AddComponent<Image>();
    image->SetColor(color);
    if (radius > 0)
    {
        const Sprite sprite = RoundedSprite(radius);
        // An invalid sprite leaves the image as a plain rectangle in the given colour.
        if (sprite.IsValid())
        {
            image->SetSprite(sprite);
            // Slicing keeps the corners at their own size while the middle stretches to the panel.
            image->Type = Image::ImageType::Sliced;
        }
    }
    return image;
}

Text* HudKit::Label(Node* parent, std::string name, std::string text, float size, Color color,
                    TextAnchor alignment)
{
    Node* node = Stretch(parent, std::move(name));
    auto* label = node->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->Alignment = alignment;
    label->Wrap = true;
    // A label often lies over a button; taking no hits, it lets the press reach what is below.
    label->RaycastTarget = false;
    return label;
}

RectTransform* HudKit::RectOf(Node* node)
{
    // Null comes back both for a null node and for one without a rectangle, so callers check one
    // result.
    return node != nullptr ? node->GetComponent<RectTransform>() : nullptr;
}

Sprite HudKit::RoundedSprite(int radius)
{
    // One texture per radius and renderer; a new renderer (tests make several) starts afresh.
    static Render::Renderer* s_renderer = nullptr;
    // Shared by all callers without a lock, so calls must come from one thread.
    static std::map<int, Sprite> s_sprites;
    App* app = App::Current();
    Render::Renderer* renderer = app != nullptr ? app->GetRenderer() : nullptr;
    // Nothing is stored on this path, so a later call with a renderer can still make the sprite.
    if (renderer == nullptr)
        return {};
    if (renderer != s_renderer)
    {
        // The stored sprites hold textures of the previous renderer and must go before the lookup
        // below.
        s_sprites.clear();
        s_renderer = renderer;
    }
    auto it = s_sprites.find(radius);
    // Made on first request: a second panel of radius 48 reuses the first one's texture.
    if (it == s_sprites.end())
        it = s_sprites.emplace(radius, Sprite::CreateRoundedRect(*renderer, radius)).first;
    return it->second;
}

bool HudKit::TryGetIconSprite(std::int32_t itemType, Sprite& out)
{
    std::optional<std::string> icon;
    // The lookup can fail, or succeed with no icon set; both return false and leave `out`
    // untouched.
    if (!Models::Game::ItemManager::Instance().TryGetIcon(static_cast<Models::Game::ItemType>(itemType),
                                                          icon) ||
        !icon)
        return false;
    return HudResources::TryGetSprite(*icon, out);
}

} // namespace SW::UI
