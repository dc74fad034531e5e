#pragma once

#include "Engine/Core/RoutineScheduler.hpp"

namespace Engine
{

class Node;

// Behaviour attached to a Node. Override the lifecycle hooks you need:
//   Awake      once, the first time the node is active in the hierarchy
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the first Update
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  when it stops being active and enabled (its routines stop here)
//   OnDestroy  when the node or the component is destroyed (only if Awake ran)
class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node* GetNode() const { return m_node; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // The node is active in the hierarchy and the component enabled.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_destroyed; }

    // Runs `routine` until its first wait; it then belongs to this component and stops when the
    // component is disabled or destroyed. On an inactive component nothing starts (a warning says so).
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines() { m_routines.StopAll(); }
    std::size_t RunningRoutineCount() const { return m_routines.RunningCount(); }

    // Deferred to the end of the frame, like Node::Destroy.
    static void Destroy(Component* component);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class SceneManager;

    void RefreshEnabledState();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledState = false; // OnEnable has run without a matching OnDisable
    bool m_destroyed = false;
    RoutineRunner m_routines;
};

} // namespace Engine
