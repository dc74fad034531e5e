#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"

namespace Norva::Features::Shared
{

// An endless gentle pulse: the node scales by m_scaleByFactor and back, over m_duration each way.
class Bouncable : public Engine::Component
{
public:
    bool m_autoplay = true;
    float m_delay = 0.0f;
    float m_duration = 0.6f;
    Engine::Vector3 m_scaleByFactor{0.08f, 0.08f, 0.0f};

    void Toggle(bool play);
    bool IsPlaying() const { return m_bounceTween.IsPlaying(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override { m_bounceTween.Kill(false); }

private:
    void Create();
    Engine::Tween m_bounceTween;
};

} // namespace Norva::Features::Shared
