#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/Widget.hpp"

#include <vector>

namespace Norva::UI
{

// Particles drawn in the interface, whose live particles can be read and written back: reward
// flights steer them to their counters. Positions are in particle units: screen pixels divided by
// Scale, in world space or relative to the node (LocalSpace). Runs on scaled game time.
class UIParticleSystem : public Engine::UI::Widget
{
public:
    struct Particle
    {
        Engine::Vector3 Position;
        Engine::Vector3 Velocity;
        float StartLifetime = 1.0f;
        float RemainingLifetime = 1.0f;
        float StartSize = 1.0f;
        float Rotation = 0.0f;
    };
    struct EmitParams
    {
        Engine::Vector3 Position;
        Engine::Vector3 Velocity;
        float StartLifetime = 1.0f;
        float StartSize = -1.0f; // the system's own when negative
    };

    // Screen pixels per particle unit (the "scale" of the interface particle renderer).
    Engine::Vector3 Scale{1, 1, 1};
    bool LocalSpace = false;
    int MaxParticles = 200;
    float DefaultStartSize = 6.0f;
    // Size at the end of life, as a fraction of the start size.
    float EndSizeFactor = 1.0f;
    Engine::Color StartColor = Engine::Color::White();
    Engine::Color EndColor = Engine::Color::White();
    float Drag = 0.0f;      // fraction of velocity lost per second
    float SpinSpeed = 0.0f; // degrees per second
    Engine::UI::Sprite Texture;

    void Emit(const EmitParams& params);
    // Copies the live particles into `buffer` (grown when too short); returns how many.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Writes the first `count` records back; particles whose remaining lifetime is 0 or less die.
    void SetParticles(const std::vector<Particle>& buffer, int count);
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    void Clear() { m_particles.clear(); }
    // One simulation step (the component calls it every frame).
    void Simulate(float deltaTime);

    // A particle position in screen pixels.
    Engine::Vector3 ToScreen(Engine::Vector3 particlePosition) const;

    void Populate(Engine::UI::UiBuildContext& context) override;
    bool IsRaycastHit(Engine::Vector2) const override { return false; }

protected:
    void Update() override;

private:
    std::vector<Particle> m_particles;
};

} // namespace Norva::UI
