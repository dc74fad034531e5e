#pragma once

#include "Engine/Scene/Component.hpp"
#include "Framework/Core/IState.hpp"

#include <memory>

namespace Norva::Core
{

// Runs one state object at a time: a change exits the old one and enters the new one, and every
// frame the current one updates.
class FSMBehaviour : public Engine::Component
{
public:
    void ChangeState(std::shared_ptr<IState> newState)
    {
        if (m_current)
            m_current->Exit();
        m_current = std::move(newState);
        if (m_current)
            m_current->Enter();
    }
    IState* CurrentState() const { return m_current.get(); }

protected:
    void Update() override
    {
        if (m_current)
            m_current->Update();
    }

private:
    std::shared_ptr<IState> m_current;
};

} // namespace Norva::Core
