/*
 * Launches particles with a random sideways push and bends their paths towards a target. Emit
 * stores the target and starts a routine that releases the particles, while LateUpdate calls Steer
 * to move the live ones on each pass. There is a single stored target, so a new Emit also
 * redirects particles still in flight.
 */
#include "UI/ParticleTargetEffector.hpp"

#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"

namespace SW::UI
{

// Multiplies each axis by the node's scale over the particle system's scale: own 2, system 4 and
// world 100 give 50. A zero system scale would divide by zero, so that axis uses the node's scale
// alone.
Engine::Vector3 ParticleTargetEffector::GetScaledPosition(Engine::Vector3 world) const
{
    const Engine::Vector3 own = GetNode()->LocalScale();
    const Engine::Vector3 scale = m_uiParticles != nullptr ? m_uiParticles->Scale : Engine::Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    return {world.x * div(own.x, scale.x), world.y * div(own.y, scale.y), world.z * div(own.z, scale.z)};
}

void ParticleTargetEffector::Emit(int count, bool delayed, Engine::Vector3 source,
                                  Engine::Vector3 destination, float duration, std::optional<float> startSize,
                                  Callback onComplete, Callback onEmitCallback)
{
    // The target is stored even when the component is inactive; in that case no routine starts and
    // neither callback runs.
    m_targetPos = GetScaledPosition(destination);
    if (!IsActiveAndEnabled())
        return;
    StartRoutine(EmitParticle(count, delayed, source, duration, startSize, std::move(onComplete),
                              std::move(onEmitCallback)));
}

// The parameters are taken by value because the routine still uses them after Emit has returned.
Engine::Routine ParticleTargetEffector::EmitParticle(int count, bool delayed, Engine::Vector3 source,
                                                     float duration, std::optional<float> startSize,
                                                     Callback onComplete, Callback onEmitCallback)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_uiParticles != nullptr)
        {
            const Engine::Vector2 circle = Engine::Random::InsideUnitCircle();
            const float speed = Engine::Random::Range(5.0f, 15.0f);
            Norva::UI::UIParticleSystem::EmitParams params;
            params.Position = GetScaledPosition(source);
            params.StartLifetime = duration;
            params.Velocity = Engine::Vector3{circle.x, circle.y, 0.0f} * speed;
            params.StartSize = startSize.value_or(-1.0f);
            m_uiParticles->Emit(params);
        }
        if (onEmitCallback)
            onEmitCallback();
        // The wait also follows the last particle. With count 4 and duration 1, particles leave at
        // 0, 0.25, 0.5 and 0.75 s, and completion comes at about 2 s.
        if (delayed && count > 0)
            co_await Engine::Seconds(duration / static_cast<float>(count));
    }
    StartRoutine(CompleteAfter(duration, std::move(onComplete)));
}

Engine::Routine ParticleTargetEffector::CompleteAfter(float duration, Callback onComplete)
{
    co_await Engine::Seconds(duration);
    if (onComplete)
        onComplete();
}

void ParticleTargetEffector::LateUpdate()
{
    Steer(Engine::Time::DeltaTime());
}

void ParticleTargetEffector::Steer(float deltaTime)
{
    if (m_uiParticles == nullptr)
        return;
    const int capacity = m_uiParticles->MaxParticles;
    // The buffer only grows, so later passes reuse it. Entries from count onwards may be stale and
    // must not be read.
    if (static_cast<int>(m_particles.size()) < capacity)
        m_particles.resize(static_cast<std::size_t>(capacity));
    const int count = m_uiParticles->GetParticles(m_particles);
    for (int i = 0; i < count; ++i)
    {
        auto& p = m_particles[static_cast<std::size_t>(i)];
        // With a delay of 0.25 and a life of 2 s, steering stops once less than 0.5 s remains. The
        // zero check also protects the division below.
        if (p.RemainingLifetime < m_effectorRelativeDelay * p.StartLifetime || p.RemainingLifetime <= 0.0f)
            continue;
        // The rest of the way divided by the rest of the life: a steered particle lands as it dies.
        const float step = std::min(1.0f, deltaTime / p.RemainingLifetime);
        p.Position += (m_targetPos - p.Position) * step;
    }
    m_uiParticles->SetParticles(m_particles, count);
}

} // namespace SW::UI
