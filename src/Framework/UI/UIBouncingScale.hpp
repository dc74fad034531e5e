#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

namespace Norva::UI
{

// Draws the eye to a control: a short swell now and then, skipped while its button is unusable.
class UIBouncingScale : public Engine::Component
{
public:
    float m_bounceAmplitude = 1.1f;
    float m_bounceTime = 0.5f;
    float m_idleTime = 0.5f;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine BounceLoop();
    Engine::Vector3 m_startScale{1, 1, 1};
};

} // namespace Norva::UI
