#pragma once

#include "Engine/App/IFixedStepper.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Physics/RigidBody.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Physics
{

struct PhysicsSettings
{
    Vector3 Gravity{0.0f, -9.81f, 0.0f};
    float FixedStep = 1.0f / 60.0f;
    int SolverIterations = 10;
    // Bodies slower than these for `SleepDelay` seconds go to sleep.
    float SleepLinearThreshold = 0.8f;
    float SleepAngularThreshold = 1.0f;
    float SleepDelay = 2.0f;
    // Bullet's own defaults: a dynamic tree broadphase, 0.02 contact breaking threshold.
    bool SweepAndPrune = false;
    float WorldHalfExtent = 200.0f; // bounds of the sweep-and-prune broadphase
    // Bullet's sweep and prune keeps a bounds tree beside it for ray casts, updated with every moving
    // body; without it a ray tests every body's bounds.
    bool SweepAndPruneRayTree = true;
    float ContactBreakingThreshold = 0.02f;
    // Pushes bodies apart by position rather than velocity, so overlaps do not fling them.
    bool SplitImpulse = true;
    // Bullet's implicit gyroscopic term on every dynamic body.
    bool GyroscopicForces = true;
    // Box pairs remember the axis that kept them apart (BoxBoxAlgorithm): the same contacts, cheaper.
    bool RememberSeparatingAxes = false;
    // Bullet sleeps a pile only as a whole, when every body in touch with another is slow. With a
    // delay above 0 each body also rests on its own once it has been slower than these for that
    // long: it holds still like a wall until something near it moves faster than these, it is
    // pushed or moved, or a body it touches leaves the world.
    float RestDelay = 0.0f;
    float RestLinearThreshold = 0.2f;
    float RestAngularThreshold = 0.5f;
};

struct RaycastHit
{
    RigidBody* Body = nullptr;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0.0f;
};

// The rigid-body world. The frame loop calls FixedStep once per fixed step (60 Hz by default).
class PhysicsWorld final : public IFixedStepper
{
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Settings tuned for a pile of a few hundred small items: fewer solver iterations, quicker sleep.
    static PhysicsSettings PileSettings();

    std::shared_ptr<RigidBody> CreateBody(const RigidBodyDesc& desc);

    // One step of `deltaTime` seconds.
    void FixedStep(float deltaTime) override;
    // One step of the settings' fixed step.
    void FixedStep() { FixedStep(m_settings.FixedStep); }
    // Runs as many fixed steps as `elapsed` seconds hold, at most `maxSteps`, carrying the part of a
    // step left over and dropping whole steps beyond the cap; returns the steps taken.
    int Advance(float elapsed, int maxSteps = 2);

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    const PhysicsSettings& Settings() const { return m_settings; }

    // Closest body hit by the ray within `maxDistance` (negative = unlimited) on the layers of `mask`.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                 RaycastHit& hit) const;
    // Every body hit, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       std::uint32_t mask) const;

    int BodyCount() const;
    // Dynamic bodies in the world neither sleeping nor resting.
    int AwakeBodyCount() const;
    // Dynamic bodies resting on their own (see PhysicsSettings::RestDelay).
    int RestingBodyCount() const;
    // What the last step worked on: broadphase pairs, pairs in touch and their contact points.
    struct ContactStats
    {
        int Pairs = 0;
        int Touching = 0;
        int Contacts = 0;
    };
    ContactStats Contacts() const;
    std::uint64_t StepCount() const { return m_steps; }

private:
    void UpdateRest(float step);

    PhysicsSettings m_settings;
    std::shared_ptr<WorldCore> m_core;
    float m_accumulator = 0.0f;
    std::uint64_t m_steps = 0;
};

} // namespace Engine::Physics
