#pragma once

#include "Engine/Core/Math.hpp"

namespace Engine
{
class Node;
}
namespace Engine::Render
{
class UiParticleEmitter;
}

namespace SW::UI
{

// The looping light of a prize on the interface (a crown, the weekly grand prize): a soft glow that
// breathes behind it and twinkles that pop around it, in the reward art's white pictures, tinted.
// Both are made stopped unless `play`; System.Play() and Stop() switch them.
class SparkleEffects
{
public:
    // Glows of about `size` canvas units.
    static Engine::Render::UiParticleEmitter* CreateGlow(Engine::Node* parent, float size,
                                                         Engine::Color color, bool play);
    // Twinkles within `radius` of the middle.
    static Engine::Render::UiParticleEmitter* CreateTwinkles(Engine::Node* parent, float radius,
                                                             Engine::Color color, bool play);
};

} // namespace SW::UI
