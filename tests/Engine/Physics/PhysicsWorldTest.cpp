/*
 * Checks a physics world through its public calls: ray casts, user data on a hit, fixed time
 * steps, gravity and the lifetime of bodies. Each test builds its own world, fills it through
 * CreateBody and then steps it or casts rays, so no state passes between tests. The returned
 * shared pointers are held for as long as the bodies are needed, because a body leaves the world's
 * count once its last owner lets go. ScreenRay turns a pixel into the ray that the picking test
 * casts.
 */
#include "Engine/Physics/PhysicsWorld.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Physics;

namespace
{

// Half extents of 0.5 give a cube of side 1. The default mass of 0 makes it static, so a test can
// place boxes in mid-air and they stay there.
std::shared_ptr<RigidBody> AddBox(PhysicsWorld& world, Vector3 position, int layer = 0, float mass = 0.0f)
{
    RigidBodyDesc desc;
    desc.Shape = Collider::Box({0.5f, 0.5f, 0.5f});
    desc.Mass = mass;
    desc.Position = position;
    desc.Layer = layer;
    return world.CreateBody(desc);
}

// The ray from a perspective camera through a pixel, as picking builds it.
void ScreenRay(const Matrix4& view, const Matrix4& projection, Vector2 pixel, Vector2 screen, Vector3& origin,
               Vector3& direction)
{
    const Matrix4 inverse = (projection * view).Inverse();
    // Maps pixels to -1..1 without flipping y: on a screen 540 wide, x = 270 gives 0 and x = 540
    // gives 1. Callers must therefore count y in the projection's direction.
    const float x = pixel.x / screen.x * 2 - 1, y = pixel.y / screen.y * 2 - 1;
    // Depth -1 lies on the near plane and 1 on the far plane, so far minus near points away from
    // the camera.
    const Vector3 nearPoint = inverse.TransformPoint({x, y, -1}),
                  farPoint = inverse.TransformPoint({x, y, 1});
    origin = nearPoint;
    direction = (farPoint - nearPoint).Normalized();
}

} // namespace

TEST(PhysicsWorldTest, RayThroughTheCameraPicksTheBodyUnderThePixel)
{
    PhysicsWorld world;
    // A row of boxes on the ground, seen from above and in front.
    std::vector<std::shared_ptr<RigidBody>> boxes;
    // Centres at x = -4, -2, 0, 2 and 4 leave gaps of 1 between the boxes, which span heights 0 to
    // 1.
    for (int i = 0; i < 5; ++i)
        boxes.push_back(AddBox(world, {static_cast<float>(i - 2) * 2.0f, 0.5f, 0}));
    const Vector2 screen{540, 1170};
    const Matrix4 view = Matrix4::LookAt({0, 10, 8}, {0, 0, 0}, {0, 1, 0});
    const Matrix4 projection = Matrix4::Perspective(40, screen.x / screen.y, 0.1f, 100);

    for (int i = 0; i < 5; ++i)
    {
        // Where the box's top centre lands on screen.
        const Vector3 ndc = (projection * view).TransformPoint(boxes[i]->Position() + Vector3{0, 0.5f, 0});
        const Vector2 pixel{(ndc.x + 1) * 0.5f * screen.x, (ndc.y + 1) * 0.5f * screen.y};
        Vector3 origin, direction;
        ScreenRay(view, projection, pixel, screen, origin, direction);
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(origin, direction, -1, kAllLayers, hit)) << "box " << i;
        EXPECT_EQ(hit.Body, boxes[i].get()) << "box " << i;
        // The ray was aimed at the top face, 0.5 above a centre at 0.5, so it strikes at height 1
        // with the normal pointing up.
        EXPECT_NEAR(hit.Point.y, 1.0f, 0.05f);
        EXPECT_NEAR(hit.Normal.y, 1.0f, 0.05f);
    }
    // Between two boxes the ray reaches nothing.
    Vector3 origin, direction;
    // x = 1 is the middle of the gap between the box ending at 0.5 and the one starting at 1.5.
    // The world holds no ground body that could be hit instead.
    const Vector3 ndc = (projection * view).TransformPoint({1.0f, 0.0f, 0.0f});
    ScreenRay(view, projection, {(ndc.x + 1) * 0.5f * screen.x, (ndc.y + 1) * 0.5f * screen.y}, screen,
              origin, direction);
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast(origin, direction, -1, kAllLayers, hit));
}

TEST(PhysicsWorldTest, RaysRespectLayersDistanceAndDisabledCollisions)
{
    // Through the default tree broadphase, and through the pile's sweep and prune, which keeps no
    // tree for rays.
    for (const PhysicsSettings& settings : {PhysicsSettings{}, PhysicsWorld::PileSettings()})
    {
        SCOPED_TRACE(settings.SweepAndPrune ? "sweep and prune" : "tree");
        PhysicsWorld world(settings);
        auto nearWall = AddBox(world, {0, 0, -3}, /*layer*/ 0);
        auto item = AddBox(world, {0, 0, -6}, /*layer*/ 1);
        auto farItem = AddBox(world, {0, 0, -9}, /*layer*/ 1);
        const Vector3 origin{0, 0, 0}, forward{0, 0, -1};
        RaycastHit hit;

        ASSERT_TRUE(world.Raycast(origin, forward, -1, kAllLayers, hit));
        EXPECT_EQ(hit.Body, nearWall.get());
        // The wall's centre is 3 away and its near face half a unit closer.
        EXPECT_NEAR(hit.Distance, 2.5f, 1e-3f);

        // Bit n of the mask stands for layer n, so this mask lets the ray pass the wall on layer
        // 0.
        ASSERT_TRUE(world.Raycast(origin, forward, -1, 1u << 1, hit));
        EXPECT_EQ(hit.Body, item.get()) << "the wall's layer is not in the mask";

        EXPECT_FALSE(world.Raycast(origin, forward, 2.0f, kAllLayers, hit)) << "beyond the ray's length";
        EXPECT_FALSE(world.Raycast(origin, {0, 0, 0}, -1, kAllLayers, hit)) << "no direction";

        item->SetCollisionsEnabled(false);
        ASSERT_TRUE(world.Raycast(origin, forward, -1, 1u << 1, hit));
        EXPECT_EQ(hit.Body, farItem.get());
        item->SetCollisionsEnabled(true);

        const auto all = world.RaycastAll(origin, forward, -1, kAllLayers);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].Body, nearWall.get());
        EXPECT_EQ(all[1].Body, item.get());
        EXPECT_EQ(all[2].Body, farItem.get());
        EXPECT_EQ(world.RaycastAll(origin, forward, -1, 1u << 1).size(), 2u);

        // A body moved after it entered the world is found where it went.
        auto moved = AddBox(world, {5, 0, -4}, /*layer*/ 2);
        // At x = 5 the box was off the ray, which runs along x = 0. No step runs before the cast,
        // so the query itself has to see the new position.
        moved->SetPosition({0, 0, -1.5f});
        ASSERT_TRUE(world.Raycast(origin, forward, -1, 1u << 2, hit));
        EXPECT_EQ(hit.Body, moved.get());
    }
}

TEST(PhysicsWorldTest, UserDataComesBackWithTheHit)
{
    PhysicsWorld world;
    int owner = 7;
    RigidBodyDesc desc;
    desc.Shape = Collider::Sphere(1);
    desc.Mass = 0;
    desc.UserData = &owner;
    auto body = world.CreateBody(desc);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, -1, kAllLayers, hit));
    EXPECT_EQ(hit.Body->UserData(), &owner);
}

TEST(PhysicsWorldTest, AdvanceRunsWholeFixedStepsAndCarriesTheRest)
{
    PhysicsWorld world;
    // Of 2.5 steps 2 run and 0.5 stays; adding 0.6 makes 1.1, so 1 more runs and about 0.1 stays.
    EXPECT_EQ(world.Advance(1.0f / 60.0f * 2.5f), 2);
    EXPECT_EQ(world.Advance(1.0f / 60.0f * 0.6f), 1) << "the half step left over adds up";
    EXPECT_EQ(world.StepCount(), 3u);
    // A long stall is cut to the step limit instead of catching up for ever.
    EXPECT_EQ(world.Advance(10.0f, 5), 5);
    // Ten seconds would be 600 steps. Time beyond the limit has to be dropped, since a backlog
    // would show up here as more than one step.
    EXPECT_LE(world.Advance(0.0f), 1);
}

TEST(PhysicsWorldTest, BodiesFallUnderGravityAndLandOnTheGround)
{
    PhysicsWorld world;
    RigidBodyDesc ground;
    ground.Shape = Collider::Box({10, 0.5f, 10});
    ground.Mass = 0;
    ground.Position = {0, -0.5f, 0};
    auto floor = world.CreateBody(ground);
    RigidBodyDesc ball;
    ball.Shape = Collider::Sphere(0.5f);
    ball.Position = {0, 5, 0};
    auto body = world.CreateBody(ball);
    for (int i = 0; i < 30; ++i)
        world.FixedStep();
    EXPECT_LT(body->Position().y, 5.0f);
    EXPECT_LT(body->LinearVelocity().y, 0.0f);
    for (int i = 0; i < 300; ++i)
        world.FixedStep();
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f);
    EXPECT_TRUE(body->IsSleeping());

    // The ball is asleep by now, so the change of gravity also has to wake it.
    world.SetGravity({0, 9.81f, 0});
    for (int i = 0; i < 30; ++i)
        world.FixedStep();
    EXPECT_GT(body->Position().y, 0.6f) << "new gravity reaches bodies already in the world";
}

TEST(PhysicsWorldTest, BodyCountFollowsBodiesAndBodiesMayOutliveTheWorld)
{
    std::shared_ptr<RigidBody> survivor;
    {
        PhysicsWorld world;
        auto a = AddBox(world, {0, 0, 0}, 0, 1);
        survivor = AddBox(world, {2, 0, 0}, 0, 1);
        EXPECT_EQ(world.BodyCount(), 2);
        a.reset();
        EXPECT_EQ(world.BodyCount(), 1);
    }
    // The world is gone here, so these setters must work on the body's own state alone.
    survivor->SetKinematic(true);
    survivor->SetPosition({1, 2, 3});
    EXPECT_EQ(survivor->Position(), (Vector3{1, 2, 3}));
}
