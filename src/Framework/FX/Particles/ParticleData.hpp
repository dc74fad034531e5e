#pragma once

#include "Engine/Scene/NodeTemplate.hpp"

#include <memory>
#include <string>

namespace Norva::FX::Particles
{

// An authored effect: its id and the template that builds it (a node with a particle emitter).
struct ParticleData
{
    std::string Id;
    std::shared_ptr<Engine::NodeTemplate> Template;
};

} // namespace Norva::FX::Particles
