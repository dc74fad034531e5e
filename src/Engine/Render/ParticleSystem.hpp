#pragma once

#include "Engine/Core/Random.hpp"
#include "Engine/Render/DrawList.hpp"

#include <cstdint>
#include <vector>

namespace Engine::Render
{

enum class ParticleSpace
{
    World,     // billboards in the 3D scene, units in metres
    Interface, // quads on a canvas, units in canvas pixels (y up)
};

struct ParticleSettings
{
    ParticleSpace Space = ParticleSpace::World;
    int Burst = 0;         // particles emitted at once when played
    float Rate = 0.0f;     // particles per second while emitting
    float Duration = 1.0f; // seconds of emission
    bool Loop = false;
    int MaxParticles = 256;
    float LifetimeMin = 0.5f, LifetimeMax = 1.0f;
    float SpeedMin = 1.0f, SpeedMax = 2.0f;
    Vector3 Direction{0, 1, 0};
    float SpreadDegrees = 30.0f; // half-angle of the emission cone (180 = every direction)
    float ShapeRadius = 0.0f;    // particles start within this sphere around the emitter
    Vector3 Gravity{0, -9.81f, 0};
    float Drag = 0.0f; // fraction of velocity lost per second
    Color StartColor = Color::White();
    Color EndColor = Color::White().WithAlpha(0.0f);
    float StartSize = 0.1f, EndSize = 0.0f;
    float RotationSpeedMin = 0.0f, RotationSpeedMax = 0.0f; // degrees per second
    TextureId Texture = kInvalidId;
};

// A small CPU particle system: burst and rate emission, lifetime, speed in a cone, gravity and drag,
// colour and size over life. It draws itself into a frame's billboards (world) or a canvas (interface).
// Its random draws come from its own generator, never the shared gameplay one.
class ParticleSystem
{
public:
    explicit ParticleSystem(ParticleSettings settings = {}, std::int32_t seed = 1);

    ParticleSettings Settings;
    Vector3 Position; // the emitter; canvas pixels in interface space (z ignored)

    void Play();
    // Stops emitting; `clear` also removes the live particles at once.
    void Stop(bool clear = false);
    void Emit(int count);
    void Update(float deltaTime);

    bool IsEmitting() const { return m_emitting; }
    // Emitting or with particles still alive: an effect that is done can be removed.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }

    void AppendTo(FrameDrawList& frame) const;
    void AppendTo(UiDrawList& canvas, const Rect* clip = nullptr) const;

private:
    struct Particle
    {
        Vector3 Position;
        Vector3 Velocity;
        float Age = 0.0f;
        float Lifetime = 1.0f;
        float Rotation = 0.0f;
        float RotationSpeed = 0.0f;
    };
    float Uniform(float a, float b);
    Vector3 ConeDirection();

    std::vector<Particle> m_particles;
    Random::Generator m_random;
    bool m_emitting = false;
    float m_elapsed = 0.0f;
    float m_rateCarry = 0.0f;
};

} // namespace Engine::Render
