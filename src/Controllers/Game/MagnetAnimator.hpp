#pragma once

// Joker A's magnet: rises from the bottom of the game animator's rectangle, draws the merged props
// to its receiver, sends the stars flying and sinks back. Made by GameAnimator; not used directly.

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"

#include <vector>

namespace Engine
{
class Node;
namespace Render
{
class ParticleSystem;
}
} // namespace Engine

namespace SW::Controllers::Game
{

class ItemProp;

class MagnetAnimator : public Engine::Component
{
public:
    Engine::Node* m_magnet = nullptr;         // the moving magnet (interface)
    Engine::Node* m_targetReceiver = nullptr; // 3D point the props are drawn to, kept under the magnet
    Engine::Node* m_receiverAnchor = nullptr; // interface point the receiver follows
    Engine::Node* m_attractVFX = nullptr;     // interface particles

    Engine::Sequence Animate(const std::vector<ItemProp*>& props, int stars, Engine::Node* starsCounter,
                             float duration, bool selfDestruct);

    bool IsAttracting() const;

protected:
    void LateUpdate() override;
};

} // namespace SW::Controllers::Game
