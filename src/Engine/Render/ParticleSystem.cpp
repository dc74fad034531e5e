/*
 * Simulates particles on the CPU and writes them out as billboards or canvas quads. Play and
 * Update decide how many particles are due and Emit creates them; Update then ages, moves and
 * removes them, and AppendTo derives size and colour from age without changing any state. Settings
 * are read afresh at each step, so a change to colours or sizes also shows on particles already
 * alive.
 */
#include "Engine/Render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Render
{

ParticleSystem::ParticleSystem(ParticleSettings settings, std::int32_t seed)
    : Settings(settings), m_random(seed)
{
}

float ParticleSystem::Uniform(float a, float b)
{
    // Dropping 8 bits of a 32-bit draw leaves 24, which a float holds exactly; dividing by 2^24
    // then gives t from 0 up to but not including 1.
    const float t = static_cast<float>(m_random.Next() >> 8) / 16777216.0f;
    return a + (b - a) * t;
}

Vector3 ParticleSystem::ConeDirection()
{
    const Vector3 axis =
        Settings.Direction.SqrMagnitude() > 0 ? Settings.Direction.Normalized() : Vector3{0, 1, 0};
    // Equal steps of height on a sphere cover equal areas, so the cosine is drawn rather than the
    // angle, which would crowd directions around the axis. A spread of 60 draws z from 0.5 to 1.
    const float spread = std::clamp(Settings.SpreadDegrees, 0.0f, 180.0f) * kDeg2Rad;
    // Uniform over the spherical cap around +Y, then turned onto the axis.
    const float z = Uniform(std::cos(spread), 1.0f);
    const float a = Uniform(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3 local{r * std::cos(a), z, r * std::sin(a)};
    if (Settings.Space == ParticleSpace::Interface)
    {
        // On a canvas the cone lies in the screen plane.
        const float angle = Uniform(-spread, spread) + std::atan2(axis.y, axis.x);
        return {std::cos(angle), std::sin(angle), 0.0f};
    }
    const Vector3 up{0, 1, 0};
    const float d = Vector3::Dot(up, axis);
    // Close to parallel or opposite, the cross product below shrinks towards zero and gives no
    // dependable rotation axis: up needs no turn, and down is a mirror in y.
    if (d > 0.9999f)
        return local;
    if (d < -0.9999f)
        return {local.x, -local.y, local.z};
    const Vector3 k = Vector3::Cross(up, axis).Normalized();
    const float angle = std::acos(d);
    const float c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' rotation of `local` about k.
    return local * c + Vector3::Cross(k, local) * s + k * (Vector3::Dot(k, local) * (1 - c));
}

// Restarts the clock and fires the burst at once from the current Position. Particles still alive
// stay and count towards MaxParticles.
void ParticleSystem::Play()
{
    m_emitting = true;
    m_elapsed = 0.0f;
    m_rateCarry = 0.0f;
    Emit(Settings.Burst);
}

void ParticleSystem::Stop(bool clear)
{
    m_emitting = false;
    if (clear)
        m_particles.clear();
}

// Stops at MaxParticles; the particles that did not fit are dropped, not owed to a later call. A
// zero or negative count adds nothing.
void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < Settings.MaxParticles; ++i)
    {
        Particle p;
        Vector3 offset;
        if (Settings.ShapeRadius > 0)
        {
            offset = {Uniform(-1, 1), Uniform(-1, 1),
                      Settings.Space == ParticleSpace::World ? Uniform(-1, 1) : 0.0f};
            offset *= Settings.ShapeRadius;
        }
        p.Position = Position + offset;
        p.Velocity = ConeDirection() * Uniform(Settings.SpeedMin, Settings.SpeedMax);
        // The floor keeps the age / lifetime division in AppendTo away from zero.
        p.Lifetime = std::max(0.01f, Uniform(Settings.LifetimeMin, Settings.LifetimeMax));
        p.Rotation = Uniform(0, 360);
        p.RotationSpeed = Uniform(Settings.RotationSpeedMin, Settings.RotationSpeedMax);
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update(float dt)
{
    if (dt <= 0)
        return;
    if (m_emitting)
    {
        m_elapsed += dt;
        // Only the part of the step inside Duration emits: with Duration 1, a step of 0.05 that
        // ends at 1.02 emits for 0.03.
        float emitting = dt;
        if (!Settings.Loop && m_elapsed > Settings.Duration)
            emitting = std::max(0.0f, dt - (m_elapsed - Settings.Duration));
        // The fraction carries over, so low rates work at high frame rates: 10 per second at 0.016
        // s adds 0.16 a step, and the seventh step reaches 1.12, emits one and keeps 0.12.
        m_rateCarry += Settings.Rate * emitting;
        const int whole = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(whole);
        Emit(whole);
        if (Settings.Loop && m_elapsed >= Settings.Duration && Settings.Duration > 0)
        {
            // Keeps the overshoot so that loops do not drift; a step spanning several durations
            // still fires one burst.
            m_elapsed = std::fmod(m_elapsed, Settings.Duration);
            Emit(Settings.Burst);
        }
        else if (!Settings.Loop && m_elapsed >= Settings.Duration)
        {
            m_emitting = false;
        }
    }
    // Clamped so that a long step stops a particle instead of reversing it: Drag 2 keeps 0.8 of
    // the velocity over 0.1 s and none over 0.5 s or more.
    const float drag = std::clamp(1.0f - Settings.Drag * dt, 0.0f, 1.0f);
    for (Particle& p : m_particles)
    {
        // Particles emitted above are stepped by the full dt too.
        p.Age += dt;
        p.Velocity = (p.Velocity + Settings.Gravity * dt) * drag;
        p.Position += p.Velocity * dt;
        p.Rotation += p.RotationSpeed * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

void ParticleSystem::AppendTo(FrameDrawList& frame) const
{
    for (const Particle& p : m_particles)
    {
        const float t = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
        frame.Billboards.push_back({p.Position, Lerp(Settings.StartSize, Settings.EndSize, t), p.Rotation,
                                    Color::Lerp(Settings.StartColor, Settings.EndColor, t),
                                    Settings.Texture});
    }
}

void ParticleSystem::AppendTo(UiDrawList& canvas, const Rect* clip) const
{
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : m_particles)
    {
        const float t = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
        const float half = Lerp(Settings.StartSize, Settings.EndSize, t) * 0.5f;
        // c and s already include the half size, so the corners below are the rotated square's
        // offsets; at rotation 0 they run from (-half, -half) counter-clockwise with y up.
        const float a = p.Rotation * kDeg2Rad, c = std::cos(a) * half, s = std::sin(a) * half;
        const Vector2 center{p.Position.x, p.Position.y};
        const Vector2 corners[4] = {center + Vector2{-c + s, -s - c}, center + Vector2{c + s, s - c},
                                    center + Vector2{c - s, s + c}, center + Vector2{-c - s, -s + c}};
        canvas.AddQuad(corners, uvs, Color::Lerp(Settings.StartColor, Settings.EndColor, t), Settings.Texture,
                       false, clip);
    }
}

} // namespace Engine::Render
