#pragma once

namespace SW::UI
{

// A counter that ticks up while a flight of `particleCount` units worth `count` lands on it.
class ISimulatedBounce
{
public:
    virtual ~ISimulatedBounce() = default;
    virtual void SimulateBounce(int count, int particleCount, float delay, float duration) = 0;
};

} // namespace SW::UI
