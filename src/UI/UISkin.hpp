#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/UI/Sprite.hpp"

namespace SW::UI
{

// The game's look: a friendly palette and the rounded shapes every panel and button is cut from.
// Shapes need a renderer; without one (headless runs) they stay invalid and images draw plain.
class UISkin
{
public:
    static constexpr Engine::Color Backdrop{0.06f, 0.05f, 0.16f, 0.62f};
    static constexpr Engine::Color Panel{1.0f, 0.98f, 0.95f, 1.0f};
    static constexpr Engine::Color PanelHeader{0.36f, 0.42f, 0.94f, 1.0f};
    static constexpr Engine::Color Sky{0.53f, 0.78f, 0.98f, 1.0f};
    static constexpr Engine::Color SkyDeep{0.33f, 0.55f, 0.93f, 1.0f};
    static constexpr Engine::Color Primary{0.30f, 0.78f, 0.40f, 1.0f}; // go, confirm
    static constexpr Engine::Color PrimaryDark{0.20f, 0.55f, 0.25f, 1.0f};
    static constexpr Engine::Color Secondary{0.25f, 0.58f, 0.96f, 1.0f}; // neutral actions
    static constexpr Engine::Color Negative{0.93f, 0.33f, 0.36f, 1.0f};
    static constexpr Engine::Color Unusable{0.70f, 0.71f, 0.76f, 1.0f};
    static constexpr Engine::Color Gold{1.0f, 0.78f, 0.18f, 1.0f};
    static constexpr Engine::Color Star{1.0f, 0.86f, 0.25f, 1.0f};
    static constexpr Engine::Color Heart{0.96f, 0.32f, 0.46f, 1.0f};
    static constexpr Engine::Color TrackDark{0.16f, 0.17f, 0.33f, 0.35f};
    static constexpr Engine::Color Ink{0.16f, 0.17f, 0.33f, 1.0f};
    static constexpr Engine::Color InkSoft{0.42f, 0.43f, 0.56f, 1.0f};
    static constexpr Engine::Color OnColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color PanelDark{0.25f, 0.20f, 0.42f, 0.92f};
    static constexpr Engine::Color Frost{0.70f, 0.90f, 1.0f, 1.0f};
    static constexpr Engine::Color Shade{0.0f, 0.0f, 0.0f, 0.25f};
    static constexpr Engine::Color NavBar{0.20f, 0.24f, 0.55f, 1.0f};
    static constexpr Engine::Color NavSelector{0.40f, 0.62f, 1.0f, 1.0f};

    // Type sizes, largest first.
    static constexpr float FontTitle = 72.0f;
    static constexpr float FontHeading = 56.0f;
    static constexpr float FontButton = 60.0f;
    static constexpr float FontBody = 44.0f;
    static constexpr float FontCaption = 34.0f;

    // 9-sliced rounded rectangles of three corner sizes, and a disc.
    static const Engine::UI::Sprite& RoundedSmall();
    static const Engine::UI::Sprite& RoundedMedium();
    static const Engine::UI::Sprite& RoundedLarge();
    static const Engine::UI::Sprite& Disc();
    // A 9-sliced rounded rectangle of any corner radius (invalid without a renderer).
    static Engine::UI::Sprite Rounded(int radius);
    // Forgets the shapes (a new renderer).
    static void Reset();
};

} // namespace SW::UI
