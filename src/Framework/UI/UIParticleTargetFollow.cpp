/*
 * Each steering step copies a system's live particles into a shared buffer, adds a pull toward the
 * goal to those old enough, and writes them back. The systems and the scale are gathered once, on
 * the first step. The goal is held weakly, so steering pauses once its node is gone.
 */
#include "Framework/UI/UIParticleTargetFollow.hpp"

#include "Engine/Scene/Node.hpp"

namespace Norva::UI
{

std::vector<UIParticleSystem::Particle>& UIParticleTargetFollow::SharedBuffer()
{
    // One buffer serves all instances, so its contents hold only between a GetParticles and the
    // SetParticles that follows it.
    static std::vector<UIParticleSystem::Particle> buffer(1000);
    return buffer;
}

void UIParticleTargetFollow::SetGoal(Engine::Node* goal)
{
    m_goal = goal != nullptr ? goal->WeakFromThis() : std::weak_ptr<Engine::Node>{};
}

Engine::Node* UIParticleTargetFollow::Goal() const
{
    auto goal = m_goal.lock();
    return goal != nullptr && !goal->IsDestroyed() ? goal.get() : nullptr;
}

void UIParticleTargetFollow::Collect()
{
    m_collected = true;
    m_system.clear();
    if (m_withChildren)
        GetNode()->GetComponentsInChildren<UIParticleSystem>(m_system, true);
    else if (auto* own = GetNode()->GetComponent<UIParticleSystem>())
        m_system.push_back(own);
    // A scale of 0 is replaced by the first system's, and failing that by 1, to give Steer a
    // non-zero divisor.
    if (m_scale == 0.0f && !m_system.empty())
        m_scale = m_system.front()->Scale.x;
    if (m_scale == 0.0f)
        m_scale = 1.0f;
}

void UIParticleTargetFollow::Steer()
{
    if (!m_collected)
        Collect();
    Engine::Node* goal = Goal();
    if (goal == nullptr)
        return;
    auto& buffer = SharedBuffer();
    for (UIParticleSystem* system : m_system)
    {
        if (system == nullptr || system->IsDestroyed())
            continue;
        const Engine::Vector3 g = GetNode()->InverseTransformPoint(goal->Position()) / m_scale;
        const int count = system->GetParticles(buffer);
        for (int i = 0; i < count; ++i)
        {
            auto& p = buffer[static_cast<std::size_t>(i)];
            const float ageFraction = 1.0f - p.RemainingLifetime / p.StartLifetime;
            if (ageFraction <= m_startLifeRatio)
                continue;
            const Engine::Vector3 toGoal = g - p.Position;
            const Engine::Vector3 v =
                (toGoal.Magnitude() <= 1e-5f ? Engine::Vector3{} : toGoal.Normalized()) * m_magnetMultiplier;
            p.Velocity += v;
            // With g at (10, 0, 0), a multiplier of 1 and a particle at x = 12, v is (-1, 0, 0)
            // and the product -10, so the particle gets lifetime 0 and SetParticles erases it.
            if (Engine::Vector3::Dot(g, v) < -0.3f)
                p.RemainingLifetime = 0.0f;
        }
        system->SetParticles(buffer, count);
    }
}

} // namespace Norva::UI
