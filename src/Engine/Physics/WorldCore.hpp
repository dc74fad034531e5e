/*
 * Holds the Bullet objects of one physics world and converts vectors and quaternions between the
 * engine's types and Bullet's. Bodies hold this struct through a weak_ptr, so they can outlive it.
 */
#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace Engine::Physics
{

// The Bullet objects of one world, shared with its bodies so that they can tell when it is gone.
struct WorldCore
{
    // Members are destroyed in reverse order, so World goes first and Configuration last. Bullet's
    // world points at the solver, broadphase and dispatcher, and the dispatcher at its
    // configuration, so keep this order.
    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> SphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> BoxSphere;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> BoxBox;
    std::unique_ptr<btBroadphaseInterface> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    int BodyCount = 0;
    float SleepLinear = 0.8f;
    float SleepAngular = 1.0f;
    bool GyroscopicForces = true;

    explicit WorldCore(const PhysicsSettings& settings);
    ~WorldCore();
};

inline btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace Engine::Physics
