#pragma once

#include "Engine/Core/RoutineScheduler.hpp"

#include <cstdint>

namespace Engine
{

class Node;
namespace UI
{
class ILayoutElement;
}

// Bits that let hot loops (layout, drawing) find components of a few kinds without dynamic_cast.
namespace ComponentKind
{
inline constexpr std::uint32_t RectTransform = 1u << 0;
inline constexpr std::uint32_t Widget = 1u << 1;
inline constexpr std::uint32_t CanvasGroup = 1u << 2;
inline constexpr std::uint32_t RectMask = 1u << 3;
inline constexpr std::uint32_t LayoutGroup = 1u << 4;
inline constexpr std::uint32_t LayoutElement = 1u << 5; // implements UI::ILayoutElement
inline constexpr std::uint32_t ContentSizeFitter = 1u << 6;
inline constexpr std::uint32_t Canvas = 1u << 7;
inline constexpr std::uint32_t LayoutOverride = 1u << 8; // UI::LayoutElement itself
} // namespace ComponentKind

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
    std::uint32_t Kinds() const { return m_kinds; }
    // Components with a natural interface size answer themselves (saves a cross-cast per layout).
    virtual UI::ILayoutElement* AsLayoutElement() { return nullptr; }

    // Runs `routine` until its first wait; it then belongs to this component and stops when the
    // component is disabled or destroyed. On an inactive component nothing starts (a warning says so).
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines() { m_routines.StopAll(); }
    std::size_t RunningRoutineCount() const { return m_routines.RunningCount(); }

    // Deferred to the end of the frame, like Node::Destroy.
    static void Destroy(Component* component);

protected:
    // Set in constructors; see ComponentKind.
    void AddKinds(std::uint32_t kinds) { m_kinds |= kinds; }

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
    std::uint32_t m_kinds = 0;
    RoutineRunner m_routines;
};

} // namespace Engine
