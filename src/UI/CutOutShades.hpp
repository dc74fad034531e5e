#pragma once

#include "Engine/Core/Math.hpp"

namespace Engine
{
class Node;
}
namespace Engine::UI
{
class RectTransform;
}

namespace SW::UI
{

// The dark backdrop of an overlay that points at one control: four shades around a hole (a mask
// cannot punch through an image), so that taps reach the control through the hole only.
class CutOutShades
{
public:
    // The rectangle of `target` in the space of `space`, relative to its pivot.
    static Engine::Rect RectIn(const Engine::UI::RectTransform* space,
                               const Engine::UI::RectTransform* target);
    // Puts `node`'s rectangle at `local` in its parent's space (centre anchors).
    static void Place(Engine::Node* node, const Engine::Rect& local);
    // Places the children "Top", "Bottom", "Left" and "Right" of `shades` around `hole` within `all`.
    static void Surround(Engine::Node* shades, const Engine::Rect& all, const Engine::Rect& hole);
};

} // namespace SW::UI
