#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/TextAnchor.hpp"

#include <string>

namespace Engine
{
class Node;
}
namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI

namespace SW::UI
{

// Small helpers for the code templates that build the screens (our stand-in for authored scenes).
// Sizes are canvas units of the 1080 x 1920 reference canvas.
class UIBuilder
{
public:
    // A child with a rectangle of `size`, centred on its anchor.
    static Engine::UI::RectTransform* Rect(Engine::Node* parent, const std::string& name,
                                           Engine::Vector2 size, Engine::Vector2 anchor = {0.5f, 0.5f},
                                           Engine::Vector2 position = {});
    // A child stretched over its parent with insets.
    static Engine::UI::RectTransform* Stretch(Engine::Node* parent, const std::string& name, float left = 0,
                                              float bottom = 0, float right = 0, float top = 0);
    // A shaped child standing on the bottom centre of its parent: `r.x`, `r.y` its position from there,
    // `r.width`, `r.height` its size (props built from parts: the magnet, the boxing glove).
    static Engine::UI::RectTransform* BottomShape(Engine::Node* parent, const std::string& name,
                                                  Engine::Rect r, Engine::Color color,
                                                  const Engine::UI::Sprite& sprite);
    // A rounded (sliced) image, or a plain one with an invalid sprite.
    static Engine::UI::Image* Shape(Engine::Node* node, Engine::Color color, const Engine::UI::Sprite& sprite,
                                    bool raycastTarget = false);
    static Engine::UI::Text* Label(Engine::Node* node, const std::string& text, float size,
                                   Engine::Color color,
                                   Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
    // A rounded button with a centred label child named "Label".
    static Engine::UI::Button* Button(Engine::Node* parent, const std::string& name, const std::string& label,
                                      Engine::Vector2 size, Engine::Color color,
                                      Engine::Vector2 anchor = {0.5f, 0.5f}, Engine::Vector2 position = {});
};

} // namespace SW::UI
