#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Physics/Collider.hpp"

#include <cstdint>
#include <memory>

class btRigidBody;

namespace Engine::Physics
{

struct WorldCore;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// How a body starts. Mass 0 makes a static body (walls, ground).
struct RigidBodyDesc
{
    std::shared_ptr<const Collider> Shape;
    float Mass = 1.0f;
    bool Kinematic = false;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 LinearVelocity;
    Vector3 AngularVelocity;         // radians per second
    int Layer = 0;                   // 0..31
    std::uint32_t Mask = kAllLayers; // layers this body collides with
    float Friction = 0.5f;
    float RollingFriction = 0.0f;
    float Restitution = 0.1f;
    float LinearDamping = 0.05f;
    float AngularDamping = 0.1f;
    void* UserData = nullptr; // the owner (scene node, component), handed back by ray casts
    // False: made outside the world, to be placed first and put in with SetInWorld(true). A body
    // added where it will not stay finds its broadphase pairs there and drops them again on the move.
    bool InWorld = true;
};

// A rigid body living in a PhysicsWorld. Created by PhysicsWorld::CreateBody; leaves its world when
// destroyed. The world may go first: the body then just stops simulating.
class RigidBody
{
public:
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Moves the body at once (a teleport for dynamic bodies; kinematic bodies push what they meet).
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetPose(Vector3 position, Quaternion rotation);

    Vector3 LinearVelocity() const;
    void SetLinearVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    void AddImpulse(Vector3 impulse);

    float Mass() const { return m_mass; }
    bool IsStatic() const { return m_mass <= 0.0f && !m_kinematic; }
    bool IsKinematic() const { return m_kinematic; }
    // A kinematic body follows SetPose and ignores forces; switching back restores its mass and gravity.
    void SetKinematic(bool kinematic);

    // Asleep with its pile or resting on its own.
    bool IsSleeping() const;
    bool IsResting() const { return m_resting; }
    void WakeUp();

    int Layer() const { return m_layer; }
    std::uint32_t Mask() const { return m_mask; }
    void SetLayer(int layer, std::uint32_t mask);
    // Off: the body neither collides nor is hit by ray casts.
    void SetCollisionsEnabled(bool enabled);
    bool CollisionsEnabled() const { return m_collisionsEnabled; }

    // Out of the world a body neither moves, collides nor is hit; its pose and velocities stay set.
    void SetInWorld(bool inWorld);
    bool IsInWorld() const { return m_inWorld; }

    const std::shared_ptr<const Collider>& Shape() const { return m_shape; }
    void* UserData() const { return m_userData; }
    void SetUserData(void* userData) { m_userData = userData; }

    btRigidBody* Native() const { return m_body.get(); }

private:
    friend class PhysicsWorld;
    RigidBody(std::weak_ptr<WorldCore> world, const RigidBodyDesc& desc);
    void AddToWorld();
    void RemoveFromWorld();
    // Holds still as a static body would (no mass, not integrated, not in any island).
    void Rest();
    // Back to a moving body after Rest; false when it was not resting.
    bool EndRest();
    // Ends the rest of the resting bodies whose pairs include this one.
    void WakeRestingNeighbours();

    std::weak_ptr<WorldCore> m_world;
    std::shared_ptr<const Collider> m_shape;
    std::unique_ptr<btRigidBody> m_body;
    float m_mass = 0.0f;
    bool m_kinematic = false;
    bool m_collisionsEnabled = true;
    bool m_inWorld = false;
    bool m_resting = false;
    float m_calmSeconds = 0.0f;
    int m_layer = 0;
    std::uint32_t m_mask = kAllLayers;
    void* m_userData = nullptr;
};

} // namespace Engine::Physics
