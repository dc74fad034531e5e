#pragma once

#include "Engine/Core/Random.hpp"

namespace Norva::Core
{

// A range authored as two numbers; `value` draws from the shared generator, max included.
struct MinMaxFloat
{
    float min = 0.0f;
    float max = 1.0f;

    float value() const { return Engine::Random::Range(min, max); }
};

} // namespace Norva::Core
