#pragma once

#include "Engine/Scene/Component.hpp"
#include "Framework/UI/UIParticleSystem.hpp"

#include <memory>
#include <vector>

namespace Norva::UI
{

// Bends the particles of interface effects toward a goal and removes those that have passed it.
class UIParticleTargetFollow : public Engine::Component
{
public:
    bool m_withChildren = false;
    float m_scale = 0.0f; // 0: the particle system's own scale, taken on first use
    float m_startLifeRatio = 0.0f;
    float m_magnetMultiplier = 1.0f;

    void SetGoal(Engine::Node* goal);
    Engine::Node* Goal() const;

    // One steering step (the component calls it every late update).
    void Steer();

protected:
    void LateUpdate() override { Steer(); }

private:
    void Collect();

    std::weak_ptr<Engine::Node> m_goal;
    std::vector<UIParticleSystem*> m_system;
    bool m_collected = false;
    static std::vector<UIParticleSystem::Particle>& SharedBuffer();
};

} // namespace Norva::UI
