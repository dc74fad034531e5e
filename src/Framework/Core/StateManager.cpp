/*
 * Checks a requested state against the loaded id list, records it with the one before, and raises
 * the change.
 */
#include "Framework/Core/StateManager.hpp"

#include "Engine/Core/Log.hpp"

namespace Norva::Core
{

void StateManager::Awake()
{
    if (!RegisterInstance())
        return;
    if (!IdList::TryLoad("StateIds", m_ids))
        Engine::Log::Error("StateIds file not found in Resources");
}

void StateManager::ChangeState(const std::string& stateId)
{
    // Until a list is loaded or given through SetIds, every id is refused.
    if (m_ids == nullptr || !m_ids->Exists(stateId))
    {
        Engine::Log::Error("[StateManager] Unknown State Id : " + stateId);
        return;
    }
    // An accepted repeat also lands here, so previous and current can be equal.
    m_previousState = m_currentState;
    m_currentState = stateId;
    // A copy: a listener may change the state again.
    const std::string raised = stateId;
    OnStateChanged(raised);
}

void StateManager::RollbackState()
{
    // The copy is needed because ChangeState takes a reference and overwrites m_previousState
    // before reading it. Rolling back twice returns to the state you started from.
    const std::string previous = m_previousState;
    ChangeState(previous);
}

} // namespace Norva::Core
