/*
 * Maps perks, crown tiers and item types to pictures and puts them on UI images. Picture builds
 * the node, Show fills its image, and TryGetSprite checks the id and the cache before asking
 * HudResources for the sprite. Item icons take a shorter path: ItemManager supplies the resource
 * name, and a failure there returns false without a log line from here.
 */
#include "UI/HudIcons.hpp"

#include "Engine/Core/Log.hpp"
#include "Models/Game/ItemManager.hpp"
#include "UI/HudResources.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::UI
{
namespace
{
constexpr std::string_view kTag = "[SW]";
}

std::string_view HudIcons::Of(Models::Game::Joker joker)
{
    switch (joker)
    {
    case Models::Game::Joker::A:
        return CT_JOKER_A;
    case Models::Game::Joker::B:
        return CT_JOKER_B;
    case Models::Game::Joker::C:
        return CT_JOKER_C;
    case Models::Game::Joker::D:
        return CT_JOKER_D;
    }
    // Reached only by a value outside the four cases. The empty id then fails in TryGetSprite with
    // a logged error.
    return {};
}

std::string_view HudIcons::Of(Models::Game::Booster booster)
{
    switch (booster)
    {
    case Models::Game::Booster::A:
        return CT_BOOSTER_A;
    case Models::Game::Booster::B:
        return CT_BOOSTER_B;
    }
    return {};
}

std::string_view HudIcons::CrownOf(int tier)
{
    return tier == 3 ? CT_CROWN_3 : tier == 2 ? CT_CROWN_2 : CT_CROWN_1;
}

std::string HudIcons::ResourceName(std::string_view id)
{
    return "ui/icons/" + std::string(id);
}

bool HudIcons::TryGetItemIcon(std::int32_t itemType, Engine::UI::Sprite& out)
{
    std::optional<std::string> icon;
    // Two cases give no icon: the lookup fails, or it succeeds but leaves the optional empty. The
    // name found is used as it stands, without the "ui/icons/" prefix.
    if (!Models::Game::ItemManager::Instance().TryGetIcon(static_cast<Models::Game::ItemType>(itemType),
                                                          icon) ||
        !icon)
        return false;
    return HudResources::TryGetSprite(*icon, out);
}

bool HudIcons::TryGetSprite(std::string_view id, Engine::UI::Sprite& out)
{
    if (id.empty())
    {
        Engine::Log::Error(kTag, "an interface icon was asked for without an id");
        return false;
    }
    // Checked apart from the load, so that a missing cache is not reported as a bad icon.
    if (HudResources::Cache() == nullptr)
    {
        Engine::Log::Error(kTag, Engine::Format("no resources to load the interface icon {0} from", id));
        return false;
    }
    if (!HudResources::TryGetSprite(ResourceName(id), out))
    {
        Engine::Log::Error(
            kTag, Engine::Format("the interface icon {0} ({1}) could not be loaded", id, ResourceName(id)));
        return false;
    }
    return true;
}

bool HudIcons::Show(Engine::UI::Image* image, std::string_view id)
{
    if (image == nullptr)
        return false;
    Engine::UI::Sprite sprite;
    const bool found = TryGetSprite(id, sprite);
    // A failed load clears the old sprite, so a reused image cannot keep showing its previous
    // icon.
    image->SetSprite(found ? sprite : Engine::UI::Sprite{});
    image->PreserveAspect = true;
    // Without its picture the rectangle would show as a white square.
    image->SetAlpha(found ? 1.0f : 0.0f);
    return found;
}

Engine::UI::Image* HudIcons::Picture(Engine::Node* parent, std::string name, std::string_view id,
                                     Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size)
{
    Engine::Node* node = UIBuilder::Anchored(parent, std::move(name), anchor, anchor, position, size);
    auto* image = node->AddComponent<Engine::UI::Image>();
    image->RaycastTarget = false;
    // The result is not passed on: when the icon fails to load, the caller still gets the image,
    // at alpha 0.
    Show(image, id);
    return image;
}

} // namespace SW::UI
