#pragma once

#include "Engine/Scene/Component.hpp"

namespace Engine
{
class Node;
}

namespace Engine::UI
{

// Fades a whole subtree and decides whether it takes input.
class CanvasGroup : public Component
{
public:
    CanvasGroup() { AddKinds(ComponentKind::CanvasGroup); }

    float Alpha = 1.0f;
    bool Interactable = true;
    // False lets pointer presses through to whatever lies below (other widgets or the 3D scene).
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // Whether the groups above `node` (itself included) let its controls be used.
    static bool AllowsInteraction(const Node* node);
};

} // namespace Engine::UI
