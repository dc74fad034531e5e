#pragma once

namespace Norva::Core
{

// One state of an FSMBehaviour.
class IState
{
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Update() = 0;
    virtual void Exit() = 0;
};

} // namespace Norva::Core
