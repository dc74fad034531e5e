#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Framework/UI/UIParticleSystem.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace SW::UI
{

// Emits reward particles (coins, stars, jokers ...) from a source and pulls each one into the
// target so that it arrives exactly at the end of its life.
class ParticleTargetEffector : public Engine::Component
{
public:
    using Callback = std::function<void()>;

    Norva::UI::UIParticleSystem* m_uiParticles = nullptr;
    // A particle is steered while its remaining life is at least this fraction of its whole life.
    float m_effectorRelativeDelay = 0.0f;

    // Starts the emission and returns at once. With `delayed` the particles leave one after another
    // over `duration`; the completion comes `duration` after the last one left.
    void Emit(int count, bool delayed, Engine::Vector3 source, Engine::Vector3 destination, float duration,
              std::optional<float> startSize = std::nullopt, Callback onComplete = {},
              Callback onEmitCallback = {});
    Engine::Vector3 GetScaledPosition(Engine::Vector3 world) const;
    const Engine::Vector3& TargetPosition() const { return m_targetPos; }

    // One steering step (the component calls it every late update).
    void Steer(float deltaTime);

protected:
    void LateUpdate() override;

private:
    Engine::Routine EmitParticle(int count, bool delayed, Engine::Vector3 source, float duration,
                                 std::optional<float> startSize, Callback onComplete,
                                 Callback onEmitCallback);
    Engine::Routine CompleteAfter(float duration, Callback onComplete);

    Engine::Vector3 m_targetPos;
    std::vector<Norva::UI::UIParticleSystem::Particle> m_particles;
};

} // namespace SW::UI
