#pragma once

// Turns the primary pointer into picks of item props. Once per frame while enabled:
//   pointer went down this frame -> Down (and remembers whether the press began over the interface)
//   held                          -> Move
//   released this frame           -> Up (then forgets where the press began)
// With a state it casts one ray from m_camera through the pointer against m_pickingMask and raises
// OnPickingUpdated(state, prop or null). A press that began over a hit-testable interface widget
// (Engine::UI::EventSystem::IsPointerOverUI) reports null until it is released, even when the finger
// slides onto the box. PlaygroundManager owns one and re-raises its picks as
// PlaygroundManager::OnPickingDetectorUpdated.

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

#include <cstdint>

namespace Engine
{
class Camera;
namespace Physics
{
class PhysicsWorld;
}
} // namespace Engine

namespace SW::Controllers::Game
{

class ItemProp;

class PickingDetector : public Engine::Component
{
public:
    enum class State
    {
        Down = 0,
        Move = 1,
        Up = 2,
    };

    Engine::Camera* m_camera = nullptr;
    std::uint32_t m_pickingMask = 0;
    Engine::Physics::PhysicsWorld* m_world = nullptr;

    Engine::Event<State, ItemProp*> OnPickingUpdated;

    // The prop under a screen point (pixels from the lower-left corner), null when none; ignores
    // the interface. Bots use it to check what a tap would pick.
    ItemProp* Pick(Engine::Vector2 screen) const;
    bool IsPressOnUI() const { return m_onUI; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool m_onUI = false;
};

} // namespace SW::Controllers::Game
