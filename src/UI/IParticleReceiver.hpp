#pragma once

#include "Engine/Core/Math.hpp"

namespace SW::UI
{

// A counter that flying rewards land on: where they land, and a refresh of the shown value.
class IParticleReceiver
{
public:
    virtual ~IParticleReceiver() = default;
    virtual Engine::Vector3 ParticleReceiverPosition() const = 0;
    virtual void Refresh() = 0;
};

} // namespace SW::UI
