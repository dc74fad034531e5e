#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Models/Game/Booster.hpp"
#include "Models/Game/Joker.hpp"

#include <array>
#include <string>
#include <string_view>

namespace SW::UI
{

// The pictures of the in-level screens that are not items: perks, currencies, the lock, the crown
// tiers and the corner marks, made by the content tools as assets/ui/icons/<id>.png.
//
//   HudIcons::Picture(chip, "Coin", HudIcons::CT_COIN, {0, 0.5f}, {40, 0}, {70, 70});
class HudIcons
{
public:
    static constexpr std::string_view CT_JOKER_A = "joker_A";
    static constexpr std::string_view CT_JOKER_B = "joker_B";
    static constexpr std::string_view CT_JOKER_C = "joker_C";
    static constexpr std::string_view CT_JOKER_D = "joker_D";
    static constexpr std::string_view CT_BOOSTER_A = "booster_A";
    static constexpr std::string_view CT_BOOSTER_B = "booster_B";
    static constexpr std::string_view CT_COIN = "coin";
    static constexpr std::string_view CT_STAR = "star";
    static constexpr std::string_view CT_LIFE = "life";
    static constexpr std::string_view CT_LOCK = "lock";
    static constexpr std::string_view CT_CROWN_1 = "crown_1";
    static constexpr std::string_view CT_CROWN_2 = "crown_2";
    static constexpr std::string_view CT_CROWN_3 = "crown_3";
    static constexpr std::string_view CT_CHECK = "check";
    static constexpr std::string_view CT_PLUS = "plus";
    static constexpr std::string_view CT_INFINITE = "infinite";
    static constexpr std::string_view CT_CLOSE = "close";
    static constexpr std::string_view CT_HOME = "home";
    static constexpr std::string_view CT_TROPHY = "trophy";
    static constexpr std::string_view CT_TEAM = "team";
    static constexpr std::string_view CT_GEAR = "gear";
    static constexpr std::string_view CT_GIFT = "gift";
    static constexpr std::string_view CT_CHEST = "chest";
    static constexpr std::string_view CT_STAR_CHEST = "star_chest";
    static constexpr std::string_view CT_COIN_BAG = "coin_bag";
    static constexpr std::string_view CT_MEDAL_1 = "medal_1";
    static constexpr std::string_view CT_MEDAL_2 = "medal_2";
    static constexpr std::string_view CT_MEDAL_3 = "medal_3";
    static constexpr std::string_view CT_WEEKLY = "weekly";
    static constexpr std::string_view CT_FREE_LIFE = "free_life";
    // The settings, name, language, rating and debug popups.
    static constexpr std::string_view CT_MUSIC = "music";
    static constexpr std::string_view CT_SOUND = "sound";
    static constexpr std::string_view CT_HAPTICS = "haptics";
    static constexpr std::string_view CT_BELL = "bell";
    static constexpr std::string_view CT_PENCIL = "pencil";
    static constexpr std::string_view CT_GLOBE = "globe";
    static constexpr std::string_view CT_DOCUMENT = "document";
    static constexpr std::string_view CT_SHIELD = "shield";
    static constexpr std::string_view CT_MAIL = "mail";
    static constexpr std::string_view CT_BUG = "bug";
    static constexpr std::string_view CT_THUMBS_UP = "thumbs_up";
    static constexpr std::string_view CT_THUMBS_DOWN = "thumbs_down";
    static constexpr std::string_view CT_AVATAR = "avatar";
    static constexpr std::string_view CT_HEART_EYES = "heart_eyes";
    static constexpr std::string_view CT_RESET = "reset";
    static constexpr std::string_view CT_WARNING = "warning";
    static constexpr std::string_view CT_OFFLINE = "offline";
    static constexpr std::string_view CT_SEARCH = "search";
    static constexpr std::string_view CT_CHAT = "chat";
    static constexpr std::string_view CT_ARROW_UP = "arrow_up";
    static constexpr std::string_view CT_ARROW_DOWN = "arrow_down";
    // The pointing hand of the tutorials; its fingertip is at CT_HAND_FINGERTIP of the picture.
    static constexpr std::string_view CT_HAND = "hand";
    static constexpr Engine::Vector2 CT_HAND_FINGERTIP{0.39f, 0.93f};
    static constexpr std::array<std::string_view, 52> CT_ALL{
        CT_JOKER_A,  CT_JOKER_B,    CT_JOKER_C,    CT_JOKER_D,  CT_BOOSTER_A, CT_BOOSTER_B, CT_COIN,
        CT_STAR,     CT_LIFE,       CT_LOCK,       CT_CROWN_1,  CT_CROWN_2,   CT_CROWN_3,   CT_CHECK,
        CT_PLUS,     CT_INFINITE,   CT_CLOSE,      CT_HOME,     CT_TROPHY,    CT_TEAM,      CT_GEAR,
        CT_GIFT,     CT_CHEST,      CT_STAR_CHEST, CT_COIN_BAG, CT_MEDAL_1,   CT_MEDAL_2,   CT_MEDAL_3,
        CT_WEEKLY,   CT_FREE_LIFE,  CT_MUSIC,      CT_SOUND,    CT_HAPTICS,   CT_BELL,      CT_PENCIL,
        CT_GLOBE,    CT_DOCUMENT,   CT_SHIELD,     CT_MAIL,     CT_BUG,       CT_THUMBS_UP, CT_THUMBS_DOWN,
        CT_AVATAR,   CT_HEART_EYES, CT_RESET,      CT_WARNING,  CT_OFFLINE,   CT_SEARCH,    CT_CHAT,
        CT_ARROW_UP, CT_ARROW_DOWN, CT_HAND};

    static std::string_view Of(Models::Game::Joker joker);
    static std::string_view Of(Models::Game::Booster booster);
    // Tier 3 and 2 have their own crowns; any other tier shows the first.
    static std::string_view CrownOf(int tier);
    // The resource name of an icon ("ui/icons/coin").
    static std::string ResourceName(std::string_view id);

    // The icon as a sprite; an icon that cannot be loaded is logged as an error.
    [[nodiscard]] static bool TryGetSprite(std::string_view id, Engine::UI::Sprite& out);
    // An item type's icon as a sprite, when the item has one.
    [[nodiscard]] static bool TryGetItemIcon(std::int32_t itemType, Engine::UI::Sprite& out);
    // Shows the icon on `image` (aspect kept); false, with the error logged, when it cannot be loaded.
    static bool Show(Engine::UI::Image* image, std::string_view id);
    // A child rectangle of `parent` showing the icon, taking no hits.
    static Engine::UI::Image* Picture(Engine::Node* parent, std::string name, std::string_view id,
                                      Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
};

} // namespace SW::UI
