#pragma once

#include "Engine/Scene/Component.hpp"
#include "UI/IParticleReceiver.hpp"

namespace SW::UI
{

// A counter that flights can land on; derived counters add what they show.
class BaseCounter : public Engine::Component, public IParticleReceiver
{
public:
    Engine::Node* m_particleReceiver = nullptr;

    Engine::Vector3 ParticleReceiverPosition() const override;
    void Refresh() override {}
};

} // namespace SW::UI
