#pragma once

#include "Engine/Core/Math.hpp"

#include <string>

namespace Engine
{
class Node;
}
namespace Engine::UI
{
class Button;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace Norva::UI
{
class BasePopupView;
}

namespace SW::UI
{

// The common frame of every popup: a dimmed backdrop that reports taps, a rounded panel inside the
// safe area with a coloured title ribbon, and an optional round close button. It also wires the
// popup's open (pop in) and close (shrink) animations.
class PopupLayout
{
public:
    struct Parts
    {
        Engine::UI::RectTransform* Overlay = nullptr;
        Engine::UI::RectTransform* Panel = nullptr;
        Engine::UI::RectTransform* Content = nullptr; // under the ribbon
        Engine::UI::Text* Title = nullptr;
        Engine::UI::Button* CloseButton = nullptr;
    };

    // `root` becomes a full-screen view holding `popup`.
    static Parts Build(Engine::Node& root, Norva::UI::BasePopupView& popup, Engine::Vector2 panelSize,
                       Engine::Color ribbon);
};

} // namespace SW::UI
