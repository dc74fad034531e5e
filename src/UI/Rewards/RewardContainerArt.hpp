#pragma once

#include "Engine/Core/Json.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/UI/Sprite.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SW::UI::Rewards
{

// One moving part of a container model: its mesh (resource name) and the point it turns about
// (a lid's hinge), in model units.
struct RewardContainerPart
{
    std::string Name;
    std::string Mesh;
    Engine::Vector3 Pivot;
};

// How one type of container looks: its parts, where rewards fly out of it (model units) and the
// colours of its light rays and dust.
struct RewardContainerLook
{
    std::vector<RewardContainerPart> Parts;
    Engine::Vector3 RewardSource;
    Engine::Color RayColor = Engine::Color::White();
    Engine::Color DustColor = Engine::Color::White();

    const RewardContainerPart* FindPart(std::string_view name) const;
};

// The reward containers' art list (assets/rewards/rewards.json, made by the content tools):
//   {"containers": {"GiftBox": {"Tier1": {"parts": [{"name", "mesh", "pivot": [x, y, z]}],
//    "rewardSource": [x, y, z], "rayColor": "#rrggbb", "dustColor": "#rrggbb"}, ...}, ...},
//    "coinTiers": ["rewards/icons/coins_0", ...], "glow": ..., "sparkle": ..., "rays": ...}
class RewardContainerArt
{
public:
    static constexpr std::string_view CT_RESOURCE = "rewards/rewards";

    // False, with the reason in `error`, when the list has no such container type or it is malformed.
    [[nodiscard]] static bool TryParseLook(const Engine::Json& doc, std::string_view container,
                                           std::string_view type, std::optional<RewardContainerLook>& out,
                                           std::string* error = nullptr);
    // From the game's resources; a missing list or type is logged as an error.
    [[nodiscard]] static bool TryGetLook(std::string_view container, std::string_view type,
                                         std::optional<RewardContainerLook>& out);
    // The resource names of the coin pictures, smallest amount first (empty, logged, when missing).
    static std::vector<std::string> CoinPictures();
    // "glow", "sparkle" or "rays": the white pictures of the opening's light.
    [[nodiscard]] static bool TryGetEffectSprite(std::string_view name, Engine::UI::Sprite& out);
    // The weekly challenge's grand prize: the week's chest as a picture.
    [[nodiscard]] static bool TryGetGrandPrizeSprite(Engine::UI::Sprite& out);
    static constexpr std::string_view CT_GRAND_PRIZE = "grandPrize";
    // "#rrggbb" (sRGB, as the interface's colours are given).
    [[nodiscard]] static bool TryParseColor(std::string_view text, Engine::Color& out);
};

} // namespace SW::UI::Rewards
