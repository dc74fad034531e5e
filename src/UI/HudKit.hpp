#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

#include <string>

namespace SW::UI
{

// The building blocks and palette of the in-level screens: every HUD widget and popup is put
// together in code from these, on a 1080x1920 portrait reference canvas.
//
//   Node* panel = HudKit::Rect(parent, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 600});
//   HudKit::Panel(panel, HudKit::CT_PANEL, 48);
//   Engine::UI::Text* title = HudKit::Label(panel, "Title", "Level 3", 72, HudKit::CT_INK);
class HudKit
{
public:
    static constexpr Engine::Color CT_INK{0.16f, 0.13f, 0.27f, 1.0f};
    static constexpr Engine::Color CT_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color CT_PANEL{0.99f, 0.96f, 0.92f, 1.0f};
    static constexpr Engine::Color CT_PANEL_DARK{0.25f, 0.20f, 0.42f, 0.92f};
    static constexpr Engine::Color CT_ACCENT{0.36f, 0.78f, 0.36f, 1.0f};
    static constexpr Engine::Color CT_ACCENT_DARK{0.20f, 0.55f, 0.25f, 1.0f};
    static constexpr Engine::Color CT_GOLD{1.0f, 0.78f, 0.18f, 1.0f};
    static constexpr Engine::Color CT_BLUE{0.27f, 0.62f, 0.96f, 1.0f};
    static constexpr Engine::Color CT_RED{0.93f, 0.27f, 0.30f, 1.0f};
    static constexpr Engine::Color CT_FROST{0.70f, 0.90f, 1.0f, 1.0f};
    static constexpr Engine::Color CT_SHADOW{0.0f, 0.0f, 0.0f, 0.25f};

    // A child with a rectangle: anchors, pivot at the anchors' centre unless given, position, size.
    static Engine::Node* Rect(Engine::Node* parent, std::string name, Engine::Vector2 anchorMin,
                              Engine::Vector2 anchorMax, Engine::Vector2 position, Engine::Vector2 size,
                              Engine::Vector2 pivot = {0.5f, 0.5f});
    // A child stretched over its parent with insets.
    static Engine::Node* Stretch(Engine::Node* parent, std::string name, float left = 0, float bottom = 0,
                                 float right = 0, float top = 0);
    // A rounded (radius > 0) or square coloured picture on the node.
    static Engine::UI::Image* Panel(Engine::Node* node, Engine::Color color, int radius = 0);
    // A text filling a new child rectangle of `parent` (whole parent unless resized).
    static Engine::UI::Text* Label(Engine::Node* parent, std::string name, std::string text, float size,
                                   Engine::Color color,
                                   Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
    static Engine::UI::RectTransform* RectOf(Engine::Node* node);

    // The rounded sprite of a radius (empty without a renderer: plain rectangles then).
    static Engine::UI::Sprite RoundedSprite(int radius);
    // An item type's icon as a sprite, when a texture can be made for it.
    [[nodiscard]] static bool TryGetIconSprite(std::int32_t itemType, Engine::UI::Sprite& out);
};

} // namespace SW::UI
