#include "Engine/Physics/BoxBoxAlgorithm.hpp"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <cmath>
#include <new>

namespace Engine::Physics
{

// The dispatcher hands out algorithm memory from a pool sized for its largest built-in algorithm.
static_assert(sizeof(BoxBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

namespace
{
// How far apart two boxes must be on an axis before the pair is skipped: well above the rounding of
// Bullet's test and the slack it adds to its edge axes, which grows with the boxes' size.
constexpr btScalar kMarginPerUnit = btScalar(1e-4);
// Edge pairs closer to parallel than this have no axis of their own (a face axis covers them).
constexpr btScalar kParallel = btScalar(1e-6);
} // namespace

BoxBoxAlgorithm::BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1)
{
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
        m_manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
}

BoxBoxAlgorithm::~BoxBoxAlgorithm()
{
    if (m_manifold != nullptr)
        m_dispatcher->releaseManifold(m_manifold);
}

void BoxBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds)
{
    if (m_manifold != nullptr)
        manifolds.push_back(m_manifold);
}

bool BoxBoxAlgorithm::Separated(const btTransform& a, const btVector3& halfA, const btTransform& b,
                                const btVector3& halfB, int& axis)
{
    const btMatrix3x3& basisA = a.getBasis();
    const btMatrix3x3& basisB = b.getBasis();
    const btVector3 d = b.getOrigin() - a.getOrigin();
    btScalar r[3][3], q[3][3], t[3];
    for (int i = 0; i < 3; ++i)
    {
        const btVector3 ai = basisA.getColumn(i);
        t[i] = d.dot(ai);
        for (int j = 0; j < 3; ++j)
        {
            r[i][j] = ai.dot(basisB.getColumn(j));
            q[i][j] = std::fabs(r[i][j]);
        }
    }
    const btScalar margin =
        kMarginPerUnit * (1 + halfA.x() + halfA.y() + halfA.z() + halfB.x() + halfB.y() + halfB.z());
    auto apart = [&](int k)
    {
        if (k < 3)
            return std::fabs(t[k]) -
                       (halfA[k] + halfB[0] * q[k][0] + halfB[1] * q[k][1] + halfB[2] * q[k][2]) >
                   margin;
        if (k < 6)
        {
            const int j = k - 3;
            const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
            return std::fabs(along) -
                       (halfA[0] * q[0][j] + halfA[1] * q[1][j] + halfA[2] * q[2][j] + halfB[j]) >
                   margin;
        }
        const int i = (k - 6) / 3, j = (k - 6) % 3;
        if (1 - q[i][j] * q[i][j] < kParallel)
            return false;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        // Along a_i x b_j, unnormalised: the margin then holds on the normalised axis too.
        const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
        const btScalar reach =
            halfA[i1] * q[i2][j] + halfA[i2] * q[i1][j] + halfB[j1] * q[i][j2] + halfB[j2] * q[i][j1];
        return std::fabs(along) - reach > margin;
    };
    if (axis >= 0 && apart(axis))
        return true;
    for (int k = 0; k < 15; ++k)
    {
        if (k != axis && apart(k))
        {
            axis = k;
            return true;
        }
    }
    axis = -1;
    return false;
}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    if (m_manifold == nullptr)
        return;
    const auto* boxA = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* boxB = static_cast<const btBoxShape*>(body1->getCollisionShape());
    resultOut->setPersistentManifold(m_manifold);
    // A pair in touch last step most likely still is: the detector straight away. Otherwise the
    // remembered axis first, then the others.
    const bool apart =
        (m_separatingAxis >= 0 || m_manifold->getNumContacts() == 0) &&
        Separated(body0->getWorldTransform(), boxA->getHalfExtentsWithMargin(), body1->getWorldTransform(),
                  boxB->getHalfExtentsWithMargin(), m_separatingAxis);
    if (!apart)
    {
        m_separatingAxis = -1;
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        btBoxBoxDetector detector(boxA, boxB);
        detector.getClosestPoints(input, *resultOut, dispatchInfo.m_debugDraw);
    }
    // Points kept from earlier steps are refreshed, or dropped once too far apart.
    resultOut->refreshContactPoints();
}

btCollisionAlgorithm*
BoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                      const btCollisionObjectWrapper* body0,
                                                      const btCollisionObjectWrapper* body1)
{
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
    return new (memory) BoxBoxAlgorithm(info, body0, body1);
}

} // namespace Engine::Physics
