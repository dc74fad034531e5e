/*
 * Turns changes of the node's activity and the component's own switch into paired lifecycle calls.
 * RefreshEnabledState compares the wanted state with the one last reported and calls hooks only on
 * a difference.
 */
#include "Engine/Scene/Component.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"

namespace Engine
{

Component::~Component() = default;

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabledState && !m_destroyed;
}

void Component::RefreshEnabledState()
{
    const bool nodeActive = m_node != nullptr && m_node->ActiveInHierarchy();
    if (nodeActive && !m_awoken && !m_destroyed)
    {
        m_awoken = true;
        Awake();
    }
    // Evaluated after Awake, which may itself have switched off the node or the component.
    const bool shouldBeEnabled =
        m_node != nullptr && m_node->ActiveInHierarchy() && m_enabled && !m_destroyed;
    if (shouldBeEnabled && !m_enabledState)
    {
        // Recorded before the hook, so a nested refresh does not call OnEnable twice.
        m_enabledState = true;
        OnEnable();
    }
    else if (!shouldBeEnabled && m_enabledState)
    {
        m_enabledState = false;
        OnDisable();
        // Stopped after OnDisable, so routines started before or inside that hook both end.
        m_routines.StopAll();
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!IsActiveAndEnabled())
    {
        Log::Warning("Routine not started: " + (m_node ? m_node->Name() : std::string("?")) + " is inactive");
        return {};
    }
    return m_routines.Start(std::move(routine));
}

void Component::Destroy(Component* component)
{
    if (component == nullptr || component->m_destroyed)
        return;
    SceneManager::QueueDestroy(component);
}

} // namespace Engine
