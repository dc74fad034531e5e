/*
 * Drops piles of items into a box and checks that they stay inside, fall asleep in time and share
 * their colliders. Settle steps a world with the pile settings until no body is awake or the time
 * is up, and the settling tests judge the SettleResult it returns. Times are simulated seconds at
 * 60 steps each, not time on the clock.
 */
#include "Engine/Physics/PileScene.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Physics;

namespace
{

struct SettleResult
{
    int Outside;
    int Awake;
    float Seconds;
    float LastMotion; // the last moment some item still moved faster than resting allows
};

SettleResult Settle(const PileOptions& options, float maxSeconds)
{
    const PhysicsSettings settings = PhysicsWorld::PileSettings();
    PhysicsWorld world(settings);
    PileScene pile(world, options);
    int steps = 0, lastMotion = 0;
    const int maxSteps = static_cast<int>(maxSeconds * 60);
    // Runs at least 60 steps, so that a low awake count early on cannot end the run before the
    // items have had a second to move. A limit of 20 s allows 1200 steps.
    while (steps < maxSteps && (steps < 60 || world.AwakeBodyCount() > 0))
    {
        world.FixedStep();
        ++steps;
        for (const PileScene::Item& item : pile.Items())
        {
            if (item.Body->LinearVelocity().Magnitude() > settings.RestLinearThreshold ||
                item.Body->AngularVelocity().Magnitude() > settings.RestAngularThreshold)
            {
                // One item above either resting threshold is enough to mark this step, so the
                // search stops there.
                lastMotion = steps;
                break;
            }
        }
    }
    return {pile.CountOutside(), world.AwakeBodyCount(), steps / 60.0f, lastMotion / 60.0f};
}

} // namespace

TEST(PileSceneTest, ASmallPileComesToRestInsideTheBox)
{
    PileOptions options;
    options.ItemCount = 60;
    options.Width = 4;
    options.Depth = 4;
    const SettleResult r = Settle(options, 20);
    EXPECT_EQ(r.Outside, 0);
    EXPECT_EQ(r.Awake, 0) << "still moving after " << r.Seconds << " s";
}

TEST(PileSceneTest, TheDemoPileStaysInTheBoxAndSleeps)
{
    const SettleResult r = Settle(PileOptions{}, 30);
    EXPECT_EQ(r.Outside, 0);
    EXPECT_EQ(r.Awake, 0) << "still moving after " << r.Seconds << " s";
    // The gap between the last real motion and sleep is bounded, so that a pile already lying
    // still does not stay awake for long.
    EXPECT_LE(r.Seconds - r.LastMotion, 2.0f)
        << "the pile lay still from " << r.LastMotion << " s but slept at " << r.Seconds << " s";
}

TEST(PileSceneTest, ItemsShareOneColliderPerKind)
{
    PhysicsWorld world;
    PileOptions options;
    options.ItemCount = 9;
    PileScene pile(world, options);
    ASSERT_EQ(pile.Items().size(), 9u);
    // Items 0 and 3 are of the same kind and items 0 and 1 are not. The pointers are compared, so
    // equal but separate colliders would fail.
    EXPECT_EQ(pile.Items()[0].Body->Shape(), pile.Items()[3].Body->Shape());
    EXPECT_NE(pile.Items()[0].Body->Shape(), pile.Items()[1].Body->Shape());
    EXPECT_EQ(world.BodyCount(), 9 + 5) << "items and the five walls";

    PhysicsWorld naiveWorld;
    options.NaiveHulls = true;
    PileScene naive(naiveWorld, options);
    EXPECT_NE(naive.Items()[0].Body->Shape(), naive.Items()[3].Body->Shape());
    EXPECT_EQ(naive.Items()[0].Body->Shape()->Type(), ColliderType::ConvexHull);
}
