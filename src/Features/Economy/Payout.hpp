#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/Economy/PayoutType.hpp"

#include <chrono>
#include <cstdint>

namespace Norva::Features::Economy
{

// A kind and a count. JSON (assets and stored records): {"Type": "Coins", "Count": 50}; Type may
// also be the number. An unknown type name or number is refused when read (std::invalid_argument).
struct Payout
{
    PayoutType Type = PayoutType::Coins;
    std::int32_t Count = 0;

    // Count minutes; meaningful for the limited-time types.
    std::chrono::seconds Duration() const { return std::chrono::minutes(Count); }

    bool operator==(const Payout&) const = default;
};

void to_json(Engine::Json& j, const Payout& payout);
void from_json(const Engine::Json& j, Payout& payout);

} // namespace Norva::Features::Economy
