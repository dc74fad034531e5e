#pragma once

// The set pieces of the power-ups, played on the game view:
//   magnet (joker A), boxing glove (joker B), tornado (joker C), darts (booster A, powerball A),
//   fireworks (powerball C).
//
//   GameAnimator* animator = GameAnimator::Create(hudNode);     // a node with a RectTransform
//   sequence.Join(animator->AnimateJoker_Magnet(props, merge.Stars, starCounterNode, 1.0f));
//   animator->AnimatePowerball_Dart(source, targets, 1.0f, [] { ... });
//
// Each operation returns one sequence, already playing, that the caller may Join into its own.
// The magnet and the glove are interface objects made under the animator's rectangle (anchored at
// its bottom centre) that destroy themselves at the end; the tornado, darts and fireworks are pooled
// flying particles (Firefly) parented to m_particleWorldContainer while they fly. When the pool
// yields nothing, a piece logs an error and only calls its completion, so an event loop never
// waits for a show that cannot play. World positions of interface points come from the play field
// (PlaygroundManager:: ScreenToWorld), so props and particles fly to what the player sees.

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Framework/Pool/PoolItem.hpp"

#include <functional>
#include <vector>

namespace Engine
{
class Node;
}

namespace SW::Controllers::Game
{

class ItemProp;

class GameAnimator : public Engine::Component
{
public:
    // Pool ids of the flying particles.
    static constexpr const char* CT_TORNADO_PARTICLE = "tornado_particle";
    static constexpr const char* CT_DART_PARTICLE = "dart_particle";
    static constexpr const char* CT_FIREWORKS_PARTICLE = "fireworks_particle";

    // The parent of flying 3D particles (the play field's item container's parent when not set).
    Engine::Node* m_particleWorldContainer = nullptr;

    // Adds a GameAnimator to `node` (which needs a RectTransform: the magnet and glove rise from its
    // bottom edge).
    static GameAnimator* Create(Engine::Node* node);

    Engine::Sequence AnimateJoker_Magnet(const std::vector<ItemProp*>& props, int stars,
                                         Engine::Node* starsCounter, float duration);
    Engine::Sequence AnimateJoker_BoxingGlove(ItemProp* prop, Engine::Vector3 slotPos,
                                              Engine::Vector3 targetPos, float duration);
    Engine::Sequence AnimateJoker_Tornado(Engine::Vector3 source, Engine::Vector3 destination,
                                          const std::vector<ItemProp*>& props, float duration,
                                          std::function<void()> completion);
    Engine::Sequence AnimatePowerball_Dart(Engine::Vector3 source,
                                           const std::vector<Engine::Vector3>& destinations, float duration,
                                           std::function<void()> completion);
    Engine::Sequence AnimatePowerball_Fireworks(Engine::Vector3 source,
                                                const std::vector<Engine::Vector3>& destinations,
                                                float duration, std::function<void()> completion);

    // The flying particles the scene's pool holds for these shows (ids as in "PoolIds"), with the
    // amounts made up front.
    static std::vector<Norva::Tools::Pool::PoolItem> PooledParticles();

private:
    Engine::Node* ParticleContainer() const;
};

} // namespace SW::Controllers::Game
