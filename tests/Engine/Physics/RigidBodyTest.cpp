/*
 * Checks single bodies and their colliders: switching between kinematic and dynamic, velocities,
 * layers, rejected descriptions, entering and leaving the world, and rest. Ball and Steps serve
 * the simple cases, where a body is changed, the world is stepped and the position is read back.
 * The rest tests build a Stack, let it settle, disturb one thing and see which bodies wake. Steps
 * advances by 60ths of a second, so the step counts read as time.
 */
#include "Engine/Physics/PhysicsWorld.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace Engine;
using namespace Engine::Physics;

namespace
{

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
    // A dynamic body would have fallen almost 5 units in these 60 steps.
    EXPECT_FLOAT_EQ(body->Position().y, 10.0f);

    body->SetPose({0, 8, 0}, Quaternion::AngleAxis(90, {0, 1, 0}));
    Steps(world, 1);
    EXPECT_FLOAT_EQ(body->Position().y, 8.0f);

    body->SetKinematic(false);
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
    Steps(world, 30);
    // Half a second of free fall from 8 covers about 1.2 units, which leaves the ball well below
    // 7.5.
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
    world.SetGravity({0, 0, 0});
    auto ball = Ball(world, {0, 0, 0});
    for (int i = 0; i < 60; ++i)
    {
        // Moves 0.05 per step, from -2 to 0.95, with a step after each move so that contacts are
        // found on the way. The faces meet at x = -1, when i is 20, and the ball is pushed ahead
        // from there.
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
    // One second at speed 3, less 5 %, gives 2.85; the tolerance of 0.3 leaves room for how the
    // damping is applied.
    EXPECT_NEAR(body->Position().z, 3.0f * std::pow(1.0f - 0.05f, 1.0f), 0.3f);
    EXPECT_GT(body->AngularVelocity().y, 1.0f);

    body->SetPosition({5, 5, 5});
    EXPECT_EQ(body->Position(), (Vector3{5, 5, 5}));
    EXPECT_GT(body->LinearVelocity().z, 2.0f) << "a teleport keeps the velocity";

    // Cleared first, so that the impulse alone sets the speed: 4 / 2 = 2.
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
    // Only the ghost's own mask leaves out the ground, and that is enough to stop the contact. The
    // solid ball keeps its default layer and shows that the ground still holds others.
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
    // The second argument is the full height, caps included. A radius of 0.5 needs at least 1, so
    // 0.5 is too short.
    EXPECT_THROW(Collider::Capsule(0.5f, 0.5f), std::invalid_argument);
    // Three points span a triangle, which has no volume.
    EXPECT_THROW(Collider::ConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(Collider::Compound({}), std::invalid_argument);
    RigidBodyDesc noShape;
    EXPECT_THROW(world.CreateBody(noShape), std::invalid_argument);
    RigidBodyDesc badLayer;
    badLayer.Shape = Collider::Sphere(1);
    // Layers are bits of a 32-bit mask, so 31 is the highest.
    badLayer.Layer = 32;
    EXPECT_THROW(world.CreateBody(badLayer), std::invalid_argument);
}

TEST(RigidBodyTest, ColliderKindsHaveTheirSizes)
{
    EXPECT_NEAR(Collider::Capsule(0.5f, 2.0f)->HalfExtents().y, 1.0f, 0.05f);
    EXPECT_NEAR(Collider::Sphere(0.5f)->HalfExtents().x, 0.5f, 0.05f);
    auto child = Collider::Sphere(0.5f);
    // Spheres of radius 0.5 centred at 1 and -1 reach from -1.5 to 1.5.
    auto compound = Collider::Compound({{child, {0, 1, 0}, {}}, {child, {0, -1, 0}, {}}});
    EXPECT_NEAR(compound->HalfExtents().y, 1.5f, 0.05f);
    EXPECT_EQ(compound->Type(), ColliderType::Compound);
    // The points run from y = 0 to y = 2, so the half extent is 1 although the hull is not centred
    // on the origin.
    auto hull = Collider::ConvexHull({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 2, 0}});
    EXPECT_NEAR(hull->HalfExtents().y, 1.0f, 0.1f);
}

TEST(RigidBodyTest, ABodyMadeOutsideTheWorldEntersItWherePlaced)
{
    PhysicsWorld world;
    RigidBodyDesc ground;
    ground.Shape = Collider::Box({5, 0.5f, 5});
    ground.Mass = 0;
    ground.Position = {0, -0.5f, 0};
    auto floor = world.CreateBody(ground);
    RigidBodyDesc desc;
    desc.Shape = Collider::Sphere(0.5f);
    desc.InWorld = false;
    auto ball = world.CreateBody(desc);
    EXPECT_FALSE(ball->IsInWorld());
    EXPECT_EQ(world.BodyCount(), 1);
    RaycastHit hit;
    // The ball sits at the origin, right in the ray's path, and would be hit at y = 0.5 if it were
    // in the world.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, -1, kAllLayers, hit));
    EXPECT_EQ(hit.Body, floor.get()) << "a body outside the world is not hit";
    Steps(world, 30);
    EXPECT_EQ(ball->Position(), (Vector3{0, 0, 0})) << "nor does it move";

    ball->SetPose({2, 3, 0}, {});
    ball->SetLinearVelocity({0, 1, 0});
    // The pose and velocity set while outside must carry over. The cast below runs before any step
    // and expects the top of the ball at 3 + 0.5.
    ball->SetInWorld(true);
    EXPECT_EQ(world.BodyCount(), 2);
    ASSERT_TRUE(world.Raycast({2, 10, 0}, {0, -1, 0}, -1, kAllLayers, hit));
    EXPECT_EQ(hit.Body, ball.get());
    EXPECT_NEAR(hit.Point.y, 3.5f, 1e-3f);
    Steps(world, 120);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f) << "thrown up, it fell onto the floor";

    ball->SetInWorld(false);
    EXPECT_EQ(world.BodyCount(), 1);
    // Leaving twice must not lower the count a second time.
    ball->SetInWorld(false);
    EXPECT_EQ(world.BodyCount(), 1);
}

namespace
{

// A floor, a box on it with a second on top, and a box beside them, all come to rest.
struct Stack
{
    // Declared before the bodies, so it is ready when the constructor creates them and is
    // destroyed after their pointers are released.
    PhysicsWorld World{PhysicsWorld::PileSettings()};
    // Thrown stays empty until a case fills it. The ball needs an owner here, or it would be gone
    // as soon as the change returns.
    std::shared_ptr<RigidBody> Floor, Lower, Upper, Beside, Thrown;

    Stack()
    {
        RigidBodyDesc ground;
        ground.Shape = Collider::Box({5, 0.5f, 5});
        ground.Mass = 0;
        ground.Position = {0, -0.5f, 0};
        Floor = World.CreateBody(ground);
        // Lower spans heights 0 to 1 and Upper 1 to 2, so they start in touch. Beside begins at x
        // = 2.5, two units clear of both.
        Lower = Box({0, 0.5f, 0});
        Upper = Box({0, 1.5f, 0});
        Beside = Box({3, 0.5f, 0});
    }
    std::shared_ptr<RigidBody> Box(Vector3 at)
    {
        RigidBodyDesc desc;
        desc.Shape = Collider::Box({0.5f, 0.5f, 0.5f});
        desc.Position = at;
        return World.CreateBody(desc);
    }
};

} // namespace

TEST(RigidBodyTest, ABodyAtRestHoldsStillOnItsOwnUntilSomethingNearItChanges)
{
    struct Case
    {
        const char* What;
        std::function<void(Stack&)> Change;
        bool UpperFalls; // its support is gone: it must come down to the floor
    };
    const Case cases[] = {
        {"the lower box leaves the world", [](Stack& s) { s.Lower->SetInWorld(false); }, true},
        {"the lower box is destroyed", [](Stack& s) { s.Lower.reset(); }, true},
        {"the lower box is teleported away",
         [](Stack& s) {
             s.Lower->SetPosition({-3, 0.5f, 0});
         },
         true},
        {"the lower box turns kinematic and is carried off",
         [](Stack& s)
         {
             s.Lower->SetKinematic(true);
             for (int i = 1; i <= 20; ++i)
             {
                 // The jump to z = 2 takes the support away at once. From there the box climbs
                 // from 0.75 to 5.5 without touching the upper one, which ends at z = 0.5.
                 s.Lower->SetPosition({0, 0.5f + i * 0.25f, 2.0f});
                 s.World.FixedStep();
             }
         },
         true},
        {"the lower box is pushed out",
         [](Stack& s) {
             s.Lower->SetLinearVelocity({0, 0, 6});
         },
         true},
        {"a ball is thrown at the upper box",
         [](Stack& s)
         {
             RigidBodyDesc desc;
             desc.Shape = Collider::Sphere(0.3f);
             desc.Mass = 3;
             // Level with the centre of the upper box. The gap of 1.2 between the surfaces is
             // crossed in about 0.1 s at speed 12.
             desc.Position = {-2, 1.5f, 0};
             desc.LinearVelocity = {12, 0, 0};
             s.Thrown = s.World.CreateBody(desc);
         },
         false},
        {"gravity turns",
         [](Stack& s) {
             s.World.SetGravity({0, 9.81f, 0});
         },
         false},
    };
    for (const Case& c : cases)
    {
        // A new stack for each case, since the change before has disturbed the old one.
        Stack s;
        Steps(s.World, 120);
        // The three boxes count as resting; the static floor does not.
        ASSERT_EQ(s.World.RestingBodyCount(), 3) << c.What;
        ASSERT_EQ(s.World.AwakeBodyCount(), 0) << c.What;
        EXPECT_TRUE(s.Upper->IsSleeping() && s.Upper->IsResting());
        const Vector3 upperAt = s.Upper->Position();
        Steps(s.World, 60);
        // Compared exactly, as even a tiny creep would show that the body is still being moved.
        EXPECT_EQ(s.Upper->Position(), upperAt) << "a resting body does not drift";

        c.Change(s);
        Steps(s.World, 90);
        if (c.UpperFalls)
            EXPECT_NEAR(s.Upper->Position().y, 0.5f, 0.1f) << c.What << ": the upper box hangs in the air";
        else
            EXPECT_GT((s.Upper->Position() - upperAt).Magnitude(), 0.3f)
                << c.What << ": the upper box did not move";
    }
}

TEST(RigidBodyTest, WakingOneBodyLeavesTheRestingOnesFarFromItAlone)
{
    Stack s;
    Steps(s.World, 120);
    ASSERT_EQ(s.World.RestingBodyCount(), 3);
    // The impulse has to wake the box at once, before a step runs. Five steps later the stack two
    // units away must still be at rest.
    s.Beside->AddImpulse({0, 4, 0});
    EXPECT_FALSE(s.Beside->IsResting());
    Steps(s.World, 5);
    EXPECT_TRUE(s.Lower->IsResting());
    EXPECT_TRUE(s.Upper->IsResting());
    Steps(s.World, 120);
    EXPECT_EQ(s.World.RestingBodyCount(), 3) << "the bumped box rests again once it lies still";
}
