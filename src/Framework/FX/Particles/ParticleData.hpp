#pragma once

#include <memory>
#include <string>

#include "Engine/Scene/NodeTemplate.hpp"

namespace Norva::FX::Particles
{

// An authored effect: its id and the template that builds it (a node with a particle emitter).
struct ParticleData
{
    std::string Id;
    std::shared_ptr<Engine::NodeTemplate> Template;
};

} // namespace Norva::FX::Particles
