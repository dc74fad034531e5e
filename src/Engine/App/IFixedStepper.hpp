#pragma once

namespace Engine
{

// Something that advances in fixed steps (the physics world). The App calls FixedStep zero or more
// times per frame, each with Time::FixedDeltaTime of scaled time.
class IFixedStepper
{
public:
    virtual ~IFixedStepper() = default;
    virtual void FixedStep(float deltaTime) = 0;
};

} // namespace Engine
