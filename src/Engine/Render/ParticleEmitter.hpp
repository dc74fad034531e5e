#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Render/ParticleSystem.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::Render
{

// A world particle system on a node: emits from the node's position on scaled time and draws as
// billboards into the frame being built. With SelfDestruct the node goes once the effect is over.
class ParticleEmitter : public Component
{
public:
    ParticleSystem System;
    bool PlayOnEnable = true;
    bool SelfDestruct = false;

    void Play() { System.Play(); }
    void Stop(bool clear = false) { System.Stop(clear); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    EventToken m_drawToken;
    bool m_played = false;
};

} // namespace Engine::Render
