#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>

namespace Norva::Features::Metagameplay
{

// The crown streak: one tier per won level in a row, stored as {"Tier": n}.
struct CrownAssistState
{
    std::int32_t Tier = 0;

    void IncreaseTier() { ++Tier; }
    void Reset() { Tier = 0; }

    bool operator==(const CrownAssistState&) const = default;
};

void to_json(Engine::Json& j, const CrownAssistState& state);
void from_json(const Engine::Json& j, CrownAssistState& state);

} // namespace Norva::Features::Metagameplay
