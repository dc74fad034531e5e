#pragma once

#include "Engine/Core/Random.hpp"

#include <cstdint>

namespace Norva::Core
{

// A range authored as two numbers; `value` draws from the shared generator, max excluded.
struct MinMaxInt
{
    std::int32_t min = 0;
    std::int32_t max = 1;

    std::int32_t value() const { return Engine::Random::Range(min, max); }
};

} // namespace Norva::Core
