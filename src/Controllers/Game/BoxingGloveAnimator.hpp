#pragma once

// Joker B's glove: rises under the storage slot the item left, punches the joker icon and the item
// drops back into the box. Made by GameAnimator; not used directly.

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"

namespace Engine
{
class Node;
}

namespace SW::Controllers::Game
{

class ItemProp;

class BoxingGloveAnimator : public Engine::Component
{
public:
    Engine::Node* m_glove = nullptr;         // the moving glove (interface)
    Engine::Node* m_iconContainer = nullptr; // the joker icon that is punched
    Engine::Node* m_punchVFX = nullptr;      // interface particles

    Engine::Sequence Animate(ItemProp* prop, Engine::Vector3 slotPos, Engine::Vector3 targetPos,
                             float duration, bool selfDestruct);
};

} // namespace SW::Controllers::Game
