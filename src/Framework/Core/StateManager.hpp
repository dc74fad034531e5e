#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/Core/IdList.hpp"
#include "Framework/Core/SingletonMB.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace Norva::Core
{

// The app's named state ("menu", "game" ...), from the "StateIds" list. Every change is raised,
// also a change to the state it already is in, so links (views, cameras) can re-apply.
class StateManager : public SingletonMB<StateManager>
{
public:
    Engine::Event<const std::string&> OnStateChanged;

    const std::string& CurrentState() const { return m_currentState; }
    const std::string& PreviousState() const { return m_previousState; }

    void ChangeState(const std::string& stateId);
    void RollbackState();

    // Tests and tools: replaces the loaded list.
    void SetIds(std::shared_ptr<IdList> ids) { m_ids = std::move(ids); }
    const IdList* Ids() const { return m_ids.get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<IdList> m_ids;
    std::string m_currentState;
    std::string m_previousState;
};

} // namespace Norva::Core
