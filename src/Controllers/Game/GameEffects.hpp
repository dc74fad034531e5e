#pragma once

// The play field's particle effects for the feedback cues ("vfx_item_merge", "vfx_darts_item_explosion"
// ...): bursts of coloured sparks. The scene that holds the ParticleManager registers them once:
//
//   GameEffects::RegisterParticles(*Norva::FX::Particles::ParticleManager::Instance());

namespace Norva::FX::Particles
{
class ParticleManager;
}

namespace SW::Controllers::Game
{

class GameEffects
{
public:
    // Adds a template for every effect id the cues use that the manager does not have yet.
    static void RegisterParticles(Norva::FX::Particles::ParticleManager& manager);
};

} // namespace SW::Controllers::Game
