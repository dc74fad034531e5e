/*
 * Sets up a Bullet dynamics world from the settings, steps it in fixed time slices and answers ray
 * casts against it. The Bullet objects live in a shared core that PhysicsWorld owns and bodies
 * hold weakly, so either side may be destroyed first. Bodies enter and leave through that core,
 * and stepping, gravity changes, ray casts and the body counts work on it too. Frame time goes
 * through Advance, which cuts it into calls of FixedStep.
 */
#include "Engine/Physics/PhysicsWorld.hpp"

#include "Engine/Physics/WorldCore.hpp"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>

namespace Engine::Physics
{

// The order of creation matters: the dispatcher takes a raw pointer to the configuration, and the
// world takes raw pointers to all the parts made before it.
WorldCore::WorldCore(const PhysicsSettings& settings)
{
    Configuration = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
    // Bullet leaves its sphere-box algorithm off by default and falls back to GJK, which costs a pile of
    // round items on boxes about a third of its step.
    {
        SphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        BoxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        // Used when the box comes first in the pair; the flag tells the algorithm to treat the
        // second body as the sphere.
        BoxSphere->m_swapped = true;
        Dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SphereBox.get());
        Dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, BoxSphere.get());
    }
    if (settings.SweepAndPrune)
    {
        // Half the edge of the region covered: the default 200 gives a cube from -200 to 200 on
        // each axis. Positions are quantised inside it, so a larger extent makes the broadphase
        // boxes coarser.
        const float e = settings.WorldHalfExtent;
        Broadphase = std::make_unique<btAxisSweep3>(btVector3(-e, -e, -e), btVector3(e, e, e), 16384);
    }
    else
    {
        Broadphase = std::make_unique<btDbvtBroadphase>();
    }
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                      Configuration.get());
}

WorldCore::~WorldCore()
{
    // Bodies outliving the world keep their btRigidBody; take them out so nothing points at freed memory.
    auto& objects = World->getCollisionObjectArray();
    // Each removal shrinks the array, so walking from the back keeps the remaining indices valid.
    // The bodies' weak pointers have expired by now, so their own RemoveFromWorld can no longer do
    // this.
    for (int i = objects.size() - 1; i >= 0; --i)
        World->removeCollisionObject(objects[i]);
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : m_settings(settings), m_core(std::make_shared<WorldCore>(settings))
{
    m_core->World->setGravity(ToBt(settings.Gravity));
    // Bodies read these thresholds from the core as they are constructed, so they must be stored
    // before the first CreateBody.
    m_core->SleepLinear = settings.SleepLinearThreshold;
    m_core->SleepAngular = settings.SleepAngularThreshold;
    btContactSolverInfo& solver = m_core->World->getSolverInfo();
    solver.m_numIterations = std::max(1, settings.SolverIterations);
    solver.m_solverMode |= SOLVER_SIMD | SOLVER_USE_WARMSTARTING;
    // Split impulse resolves penetration apart from the real velocities, so pushing overlapping
    // bodies apart adds no bounce.
    solver.m_splitImpulse = 1;
    // Bullet keeps these two in globals: the last world made sets them for all.
    gDeactivationTime = settings.SleepDelay;
    gContactBreakingThreshold = settings.ContactBreakingThreshold;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsSettings PhysicsWorld::PileSettings()
{
    PhysicsSettings s;
    s.SolverIterations = 4;
    s.SweepAndPrune = true;
    s.ContactBreakingThreshold = 0.01f;
    s.SleepDelay = 1.0f;
    return s;
}

std::shared_ptr<RigidBody> PhysicsWorld::CreateBody(const RigidBodyDesc& desc)
{
    // The constructor is private and open to this class as a friend, which std::make_shared could
    // not use. The body keeps the core only weakly and adds itself to the world.
    return std::shared_ptr<RigidBody>(new RigidBody(m_core, desc));
}

void PhysicsWorld::FixedStep(float step)
{
    if (step <= 0.0f)
        return;
    // Zero sub-steps: exactly one internal step of `step` seconds.
    m_core->World->stepSimulation(step, 0, step);
    ++m_steps;
}

// With a step of 1/60 s, 0.04 s elapsed runs two steps and carries about 0.0067 s to the next
// call. One second with maxSteps 5 runs five steps, then cuts the remaining 0.917 s to a single
// step.
int PhysicsWorld::Advance(float elapsed, int maxSteps)
{
    m_accumulator += std::max(0.0f, elapsed);
    int steps = 0;
    while (m_accumulator >= m_settings.FixedStep && steps < maxSteps)
    {
        FixedStep();
        m_accumulator -= m_settings.FixedStep;
        ++steps;
    }
    // A long stall drops time rather than spiralling into ever more steps.
    if (steps == maxSteps)
        m_accumulator = std::min(m_accumulator, m_settings.FixedStep);
    return steps;
}

Vector3 PhysicsWorld::Gravity() const
{
    return FromBt(m_core->World->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity)
{
    // The stored settings and the Bullet world are changed together, so Settings() and Gravity()
    // keep agreeing.
    m_settings.Gravity = gravity;
    m_core->World->setGravity(ToBt(gravity));
    // Bodies take the world's gravity when added; give it to those already there.
    auto& objects = m_core->World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        if (auto* body = btRigidBody::upcast(objects[i]); body && !body->isStaticOrKinematicObject())
        {
            body->setGravity(ToBt(gravity));
            // A sleeping body is not integrated, so without waking it would stay at rest under the
            // new gravity.
            body->activate(true);
        }
    }
}

namespace
{

// Callers reject a zero direction first, since it cannot be normalised. The direction's length
// does not matter: from (0, 10, 0) along (0, -2, 0) with a distance of 5 the end is (0, 5, 0).
btVector3 RayEnd(Vector3 origin, Vector3 direction, float maxDistance)
{
    const Vector3 d = direction.Normalized();
    // Bullet needs a finite segment; "unlimited" is far beyond any scene of the game.
    const float length = maxDistance < 0.0f || !std::isfinite(maxDistance) ? 1.0e5f : maxDistance;
    return ToBt(origin + d * length);
}

void SetFilter(btCollisionWorld::RayResultCallback& callback, std::uint32_t mask)
{
    // Bullet tests the filter both ways: the body's layer must be in the ray's mask, and the ray's
    // group in the body's mask. A group of all layers passes any non-zero body mask, while a body
    // with collisions disabled has mask 0 and is skipped.
    callback.m_collisionFilterGroup = static_cast<int>(kAllLayers);
    callback.m_collisionFilterMask = static_cast<int>(mask);
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                           RaycastHit& hit) const
{
    if (direction.SqrMagnitude() <= 0.0f)
        return false;
    const btVector3 from = ToBt(origin), to = RayEnd(origin, direction, maxDistance);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    SetFilter(callback, mask);
    m_core->World->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    // The RigidBody constructor stored itself as user pointer. The result does not own the body,
    // so it is valid only while someone else keeps that body alive.
    hit.Body = static_cast<RigidBody*>(callback.m_collisionObject->getUserPointer());
    hit.Point = FromBt(callback.m_hitPointWorld);
    hit.Normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.Distance = (hit.Point - origin).Magnitude();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t mask) const
{
    std::vector<RaycastHit> hits;
    if (direction.SqrMagnitude() <= 0.0f)
        return hits;
    const btVector3 from = ToBt(origin), to = RayEnd(origin, direction, maxDistance);
    btCollisionWorld::AllHitsRayResultCallback callback(from, to);
    SetFilter(callback, mask);
    m_core->World->rayTest(from, to, callback);
    for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
    {
        RaycastHit h;
        h.Body = static_cast<RigidBody*>(callback.m_collisionObjects[i]->getUserPointer());
        h.Point = FromBt(callback.m_hitPointWorld[i]);
        h.Normal = FromBt(callback.m_hitNormalWorld[i].normalized());
        h.Distance = (h.Point - origin).Magnitude();
        hits.push_back(h);
    }
    // Bullet reports hits in the order it meets the objects, not by distance.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

int PhysicsWorld::BodyCount() const
{
    // Kept by the bodies as they enter and leave the world, so static and kinematic ones count
    // too.
    return m_core->BodyCount;
}

int PhysicsWorld::AwakeBodyCount() const
{
    int awake = 0;
    auto& objects = m_core->World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        const btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject() && o->isActive())
            ++awake;
    }
    return awake;
}

} // namespace Engine::Physics
