/*
 * Particles sit in one list that Simulate ages, moves and thins out, and Update runs that step
 * with the frame's delta time. Populate turns the survivors into rotated quads, working out size
 * and colour from age as it draws, so neither is stored. Outside code steers particles by copying
 * the list out with GetParticles and handing the edited records to SetParticles, which rebuilds
 * the list from them.
 */
#include "Framework/UI/UIParticleSystem.hpp"

#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace Norva::UI
{

void UIParticleSystem::Emit(const EmitParams& params)
{
    if (static_cast<int>(m_particles.size()) >= MaxParticles)
        return;
    Particle p;
    p.Position = params.Position;
    p.Velocity = params.Velocity;
    // The floor of 0.0001 keeps Populate from dividing by a zero StartLifetime when a particle is
    // emitted with no lifetime.
    p.StartLifetime = std::max(params.StartLifetime, 1e-4f);
    p.RemainingLifetime = p.StartLifetime;
    p.StartSize = params.StartSize >= 0.0f ? params.StartSize : DefaultStartSize;
    m_particles.push_back(p);
}

int UIParticleSystem::GetParticles(std::vector<Particle>& buffer) const
{
    // The buffer is not shrunk, so entries past the returned count are leftovers that the caller
    // must ignore.
    if (buffer.size() < m_particles.size())
        buffer.resize(m_particles.size());
    std::copy(m_particles.begin(), m_particles.end(), buffer.begin());
    return static_cast<int>(m_particles.size());
}

void UIParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count)
{
    count = std::clamp(count, 0, static_cast<int>(buffer.size()));
    // Live particles past `count` are dropped, since the list is rebuilt from the buffer alone.
    m_particles.assign(buffer.begin(), buffer.begin() + count);
    std::erase_if(m_particles, [](const Particle& p) { return p.RemainingLifetime <= 0.0f; });
}

void UIParticleSystem::Simulate(float deltaTime)
{
    // With Drag 2 a step of 0.1 s keeps 0.8 of the velocity. A step of 0.6 s would give -0.2, and
    // the floor at 0 stops the particle instead of reversing it.
    const float keep = Drag > 0.0f ? std::max(0.0f, 1.0f - Drag * deltaTime) : 1.0f;
    for (Particle& p : m_particles)
    {
        p.RemainingLifetime -= deltaTime;
        p.Position += p.Velocity * deltaTime;
        p.Velocity *= keep;
        p.Rotation += SpinSpeed * deltaTime;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.RemainingLifetime <= 0.0f; });
}

void UIParticleSystem::Update()
{
    Simulate(Engine::Time::DeltaTime());
}

Engine::Vector3 UIParticleSystem::ToScreen(Engine::Vector3 position) const
{
    const Engine::Vector3 scaled{position.x * Scale.x, position.y * Scale.y, position.z * Scale.z};
    return LocalSpace ? GetNode()->TransformPoint(scaled) : scaled;
}

void UIParticleSystem::Populate(Engine::UI::UiBuildContext& context)
{
    if (context.List == nullptr)
        return;
    const float uniform = (std::fabs(Scale.x) + std::fabs(Scale.y)) * 0.5f;
    for (const Particle& p : m_particles)
    {
        // Runs from 0 at birth to 1 at death: with 0.5 s left of 2 s it is 0.75, so a start size
        // of 6 and an EndSizeFactor of 0.5 give 6 * 0.625 = 3.75 before scaling.
        const float age = 1.0f - std::clamp(p.RemainingLifetime / p.StartLifetime, 0.0f, 1.0f);
        const float size = p.StartSize * Engine::Lerp(1.0f, EndSizeFactor, age) * uniform;
        Engine::Color color = Engine::Color::Lerp(StartColor, EndColor, age) * GetColor();
        color.a *= context.Alpha;
        const Engine::Vector3 centre = ToScreen(p.Position);
        const float half = size * 0.5f;
        const float c = std::cos(p.Rotation * Engine::kDeg2Rad), s = std::sin(p.Rotation * Engine::kDeg2Rad);
        const Engine::Vector2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        Engine::Vector2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = {centre.x + offsets[i].x * c - offsets[i].y * s,
                          centre.y + offsets[i].x * s + offsets[i].y * c};
        const Engine::Rect uv = Texture.IsValid() ? Texture.Uv : Engine::Rect{0, 0, 1, 1};
        const Engine::Vector2 uvs[4] = {
            {uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
        context.List->AddQuad(corners, uvs, color, Texture.Texture, false, context.Clip);
    }
}

} // namespace Norva::UI
