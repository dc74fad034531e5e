/*
 * Checks the box-box separating-axis test against Bullet's own detector in two ways. Pair by pair,
 * at random poses, boxes it calls apart must give no contact point in btBoxBoxDetector. As a
 * whole, a pile of slabs is simulated with and without remembered axes and must end in identical
 * poses. Both use fixed seeds, so a failure can be repeated.
 */
#include "Engine/Physics/BoxBoxAlgorithm.hpp"

#include "Engine/Physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace
{

struct Pose
{
    Vector3 Position;
    Quaternion Rotation;
};

struct CountingResult : btDiscreteCollisionDetectorInterface::Result
{
    int Points = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++Points; }
};

int DetectorPoints(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb)
{
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btBoxBoxDetector detector(&a, &b);
    CountingResult result;
    detector.getClosestPoints(input, result, nullptr);
    return result.Points;
}

btTransform RandomPose(std::mt19937& random, float spread)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Adding 1.5 keeps w between 0.5 and 2.5, so the quaternion cannot have zero length when it is
    // normalized.
    btQuaternion q(unit(random), unit(random), unit(random), unit(random) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(unit(random), unit(random), unit(random)) * spread);
}

// Flat boxes tumbling into a box, as a level's pile does.
std::vector<Pose> PileAfter(bool rememberAxes, int steps)
{
    // This one setting is the only difference between two calls with the same step count; walls,
    // seed and slabs are the same.
    PhysicsSettings settings = PhysicsWorld::PileSettings();
    settings.RememberSeparatingAxes = rememberAxes;
    PhysicsWorld world(settings);
    std::vector<std::shared_ptr<RigidBody>> bodies;
    auto wall = [&](Vector3 at, Vector3 half)
    {
        RigidBodyDesc desc;
        desc.Shape = Collider::Box(half);
        desc.Mass = 0;
        desc.Position = at;
        bodies.push_back(world.CreateBody(desc));
    };
    // The floor's top is at y = 0, and the walls' inner faces stand 2.5 from the centre (3 - 0.5),
    // flush with the floor's edge.
    wall({0, -0.5f, 0}, {2.5f, 0.5f, 2.5f});
    wall({-3, 2, 0}, {0.5f, 2.5f, 3});
    wall({3, 2, 0}, {0.5f, 2.5f, 3});
    wall({0, 2, -3}, {3, 2.5f, 0.5f});
    wall({0, 2, 3}, {3, 2.5f, 0.5f});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto slab = Collider::Box({0.35f, 0.3f, 0.035f});
    for (int i = 0; i < 60; ++i)
    {
        RigidBodyDesc desc;
        desc.Shape = slab;
        desc.Position = {unit(random) * 2, 1.0f + static_cast<float>(i) * 0.08f, unit(random) * 2};
        desc.Rotation = Quaternion(unit(random), unit(random), unit(random), 1.5f).Normalized();
        desc.AngularVelocity = {unit(random), unit(random), unit(random)};
        bodies.push_back(world.CreateBody(desc));
    }
    for (int s = 0; s < steps; ++s)
        world.FixedStep();
    std::vector<Pose> poses;
    // Poses come in creation order: the floor and four walls, then the slabs, so the last one is
    // the slab dropped from the greatest height, 1 + 59 * 0.08 = 5.72.
    for (const auto& body : bodies)
        poses.push_back({body->Position(), body->Rotation()});
    return poses;
}

} // namespace

TEST(BoxBoxAlgorithmTest, ASeparatingAxisIsFoundOnlyWhereTheDetectorFindsNoContact)
{
    // Slabs, cubes and a floor slab, at random poses from clearly apart to deep in each other.
    const btBoxShape shapes[] = {btBoxShape({0.35f, 0.3f, 0.035f}), btBoxShape({0.5f, 0.5f, 0.5f}),
                                 btBoxShape({4.0f, 0.5f, 6.0f})};
    std::mt19937 random(3);
    int apart = 0, touching = 0;
    for (int n = 0; n < 20000; ++n)
    {
        // The two indices run through all six pairings every six rounds; the floor slab can be a
        // but never b.
        const btBoxShape& a = shapes[n % 3];
        const btBoxShape& b = shapes[(n / 3) % 2];
        const btTransform ta = RandomPose(random, 0.3f);
        const btTransform tb = RandomPose(random, n % 3 == 2 ? 1.2f : 0.8f);
        // Used both ways: -1 means no axis is remembered, and Separated stores the one it finds.
        int axis = -1;
        const bool separated = BoxBoxAlgorithm::Separated(ta, a.getHalfExtentsWithMargin(), tb,
                                                          b.getHalfExtentsWithMargin(), axis);
        const int points = DetectorPoints(a, ta, b, tb);
        if (separated)
        {
            ++apart;
            ASSERT_EQ(points, 0) << "pair " << n << " called apart on axis " << axis;
            ASSERT_GE(axis, 0);
            // Fifteen candidate axes: three face normals of each box and nine cross products of
            // their edges.
            ASSERT_LT(axis, 15);
            int again = axis;
            EXPECT_TRUE(BoxBoxAlgorithm::Separated(ta, a.getHalfExtentsWithMargin(), tb,
                                                   b.getHalfExtentsWithMargin(), again));
            EXPECT_EQ(again, axis) << "the remembered axis is tried first";
        }
        else
        {
            // A pair without contact is allowed here and simply not counted: the separating test
            // may miss a gap, but must not invent one.
            touching += points > 0 ? 1 : 0;
            EXPECT_EQ(axis, -1);
        }
    }
    // Both sides of the test are exercised.
    EXPECT_GT(apart, 2000);
    EXPECT_GT(touching, 2000);
}

TEST(BoxBoxAlgorithmTest, APileTumblesExactlyAsWithBulletsOwnBoxTest)
{
    const auto remembered = PileAfter(true, 150);
    const auto bullet = PileAfter(false, 150);
    ASSERT_EQ(remembered.size(), bullet.size());
    for (std::size_t i = 0; i < remembered.size(); ++i)
    {
        // Compared without a tolerance: one different contact early on would spread through the
        // pile within 150 steps.
        EXPECT_EQ(remembered[i].Position, bullet[i].Position) << "body " << i;
        EXPECT_EQ(remembered[i].Rotation, bullet[i].Rotation) << "body " << i;
    }
    EXPECT_LT(remembered.back().Position.y, 1.0f) << "the slabs came down";
}
