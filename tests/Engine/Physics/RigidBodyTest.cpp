/*
 * Checks how single bodies behave when they are kinematic, static or dynamic, how they react to
 * velocities, impulses and layers, and which shapes are refused. Most tests create a body, change
 * it through its setters, step the world and compare the pose or speed. Bad input must throw
 * std::invalid_argument when the collider or body is made, before any stepping.
 */
#include "Engine/Physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Engine;
using namespace Engine::Physics;

namespace
{

// The mass of 2 is relied on by the tests: the restored mass and the impulse result are worked out
// from it.
std::shared_ptr<RigidBody> Ball(PhysicsWorld& world, Vector3 position)
{
    RigidBodyDesc desc;
    desc.Shape = Collider::Sphere(0.5f);
    desc.Mass = 2;
    desc.Position = position;
    return world.CreateBody(desc);
}

void Steps(PhysicsWorld& world, int n)
{
    for (int i = 0; i < n; ++i)
        world.FixedStep();
}

} // namespace

TEST(RigidBodyTest, KinematicBodiesIgnoreGravityAndGetItBackWhenReleased)
{
    PhysicsWorld world;
    auto body = Ball(world, {0, 10, 0});
    body->SetLinearVelocity({1, 0, 0});
    body->SetKinematic(true);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->LinearVelocity(), (Vector3{0, 0, 0})) << "switching stops the body";
    Steps(world, 60);
    EXPECT_FLOAT_EQ(body->Position().y, 10.0f);

    // A kinematic body still goes where it is put, and the step after must leave it there.
    body->SetPose({0, 8, 0}, Quaternion::AngleAxis(90, {0, 1, 0}));
    Steps(world, 1);
    EXPECT_FLOAT_EQ(body->Position().y, 8.0f);

    body->SetKinematic(false);
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
    Steps(world, 30);
    EXPECT_LT(body->Position().y, 7.5f) << "falls again with its mass restored";
}

TEST(RigidBodyTest, KinematicBodyPushesDynamicOnes)
{
    PhysicsWorld world(PhysicsWorld::PileSettings());
    RigidBodyDesc pusherDesc;
    pusherDesc.Shape = Collider::Box({0.5f, 0.5f, 0.5f});
    pusherDesc.Kinematic = true;
    pusherDesc.Position = {-2, 0, 0};
    auto pusher = world.CreateBody(pusherDesc);
    // Without gravity the ball stays level with the pusher, so only the push can move it.
    world.SetGravity({0, 0, 0});
    auto ball = Ball(world, {0, 0, 0});
    for (int i = 0; i < 60; ++i)
    {
        // The box moves 0.05 per step, from -2 to 0.95. Its face, half a unit ahead, reaches the
        // ball's edge at -0.5 when the centre is at -1, which is step 20; from there on the ball
        // has to give way.
        pusher->SetPosition({-2.0f + i * 0.05f, 0, 0});
        world.FixedStep();
    }
    EXPECT_GT(ball->Position().x, 0.5f);
}

TEST(RigidBodyTest, VelocitiesImpulsesAndTeleports)
{
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    auto body = Ball(world, {0, 0, 0});
    body->SetLinearVelocity({0, 0, 3});
    body->SetAngularVelocity({0, 2, 0});
    Steps(world, 60);
    // One second at speed 3 would give 3.0; the expected 2.85 takes off 5 per cent for damping,
    // and the tolerance covers the way it builds up over the steps.
    EXPECT_NEAR(body->Position().z, 3.0f * std::pow(1.0f - 0.05f, 1.0f), 0.3f);
    EXPECT_GT(body->AngularVelocity().y, 1.0f);

    body->SetPosition({5, 5, 5});
    EXPECT_EQ(body->Position(), (Vector3{5, 5, 5}));
    EXPECT_GT(body->LinearVelocity().z, 2.0f) << "a teleport keeps the velocity";

    // The old velocity is cleared so that the impulse alone makes the result: 4 / 2 = 2.
    body->SetLinearVelocity({0, 0, 0});
    body->AddImpulse({4, 0, 0});
    EXPECT_NEAR(body->LinearVelocity().x, 2.0f, 1e-4f) << "impulse / mass";
}

TEST(RigidBodyTest, StaticBodiesDoNotMoveOrTakeVelocity)
{
    PhysicsWorld world;
    RigidBodyDesc desc;
    desc.Shape = Collider::Box({1, 1, 1});
    desc.Mass = 0;
    auto wall = world.CreateBody(desc);
    EXPECT_TRUE(wall->IsStatic());
    // A mass of 0 makes the body static, so setting a velocity must not make it drift.
    wall->SetLinearVelocity({1, 0, 0});
    Steps(world, 10);
    EXPECT_EQ(wall->Position(), (Vector3{0, 0, 0}));
}

TEST(RigidBodyTest, LayersDecideWhatCollides)
{
    PhysicsWorld world;
    RigidBodyDesc ground;
    ground.Shape = Collider::Box({5, 0.5f, 5});
    ground.Mass = 0;
    ground.Position = {0, -0.5f, 0};
    ground.Layer = 2;
    auto floor = world.CreateBody(ground);
    auto ghost = Ball(world, {0, 2, 0});
    // The second argument is the mask of layers to collide with: all bits but that of the floor's
    // layer. The other ball keeps its defaults and lands.
    ghost->SetLayer(3, ~(1u << 2)); // passes through layer 2
    auto solid = Ball(world, {3, 2, 0});
    Steps(world, 120);
    EXPECT_LT(ghost->Position().y, -1.0f);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.1f);
}

TEST(RigidBodyTest, BadShapesAndLayersAreRejected)
{
    PhysicsWorld world;
    EXPECT_THROW(Collider::Box({0, 1, 1}), std::invalid_argument);
    EXPECT_THROW(Collider::Sphere(-1), std::invalid_argument);
    // The height includes both round ends, so with a radius of 0.5 it cannot be less than 1.
    EXPECT_THROW(Collider::Capsule(0.5f, 0.5f), std::invalid_argument);
    // Three points span only a flat triangle, which has no volume.
    EXPECT_THROW(Collider::ConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(Collider::Compound({}), std::invalid_argument);
    RigidBodyDesc noShape;
    EXPECT_THROW(world.CreateBody(noShape), std::invalid_argument);
    RigidBodyDesc badLayer;
    badLayer.Shape = Collider::Sphere(1);
    // Layers are bits of a 32-bit mask, so 31 is the highest index.
    badLayer.Layer = 32;
    EXPECT_THROW(world.CreateBody(badLayer), std::invalid_argument);
}

TEST(RigidBodyTest, ColliderKindsHaveTheirSizes)
{
    EXPECT_NEAR(Collider::Capsule(0.5f, 2.0f)->HalfExtents().y, 1.0f, 0.05f);
    EXPECT_NEAR(Collider::Sphere(0.5f)->HalfExtents().x, 0.5f, 0.05f);
    auto child = Collider::Sphere(0.5f);
    auto compound = Collider::Compound({{child, {0, 1, 0}, {}}, {child, {0, -1, 0}, {}}});
    // The spheres are centred 1 above and 1 below the middle and add their radius of 0.5.
    EXPECT_NEAR(compound->HalfExtents().y, 1.5f, 0.05f);
    EXPECT_EQ(compound->Type(), ColliderType::Compound);
    auto hull = Collider::ConvexHull({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 2, 0}});
    // The points reach from y = 0 to 2, so half the size is 1 even though the hull is not centred
    // on its origin.
    EXPECT_NEAR(hull->HalfExtents().y, 1.0f, 0.1f);
}
