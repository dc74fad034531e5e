/*
 * Tests things that fly to a goal: interface particles sent by an effector, a node moved along a
 * planned path, and particles steered by a follower. The particle tests share one system, scaled
 * by ten, on a stretched child of the canvas, and the effector sits on that same node. Time
 * advances only when a test steps or runs the app, so arrivals and callbacks can be pinned to
 * frames. Random choices are covered by a fixed seed and by checks on ranges.
 */
#include "Engine/App/App.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/UI/UIParticleSystem.hpp"
#include "Framework/UI/UIParticleTargetFollow.hpp"
#include "UI/Firefly.hpp"
#include "UI/ParticleTargetEffector.hpp"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Norva::UI::UIParticleSystem;
using SW::UI::Firefly;
using SW::UI::ParticleTargetEffector;

namespace
{
class FlightsTest : public ::testing::Test
{
protected:
    // Declaration order is build order here: the scene needs the app, the particles need the
    // canvas, and the effector needs the particles.
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();
    UIParticleSystem* particles = MakeParticles();
    ParticleTargetEffector* effector = MakeEffector();

    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    UIParticleSystem* MakeParticles()
    {
        Node* node = canvas->CreateChild("Coins");
        node->AddComponent<UI::RectTransform>()->Stretch();
        auto* system = node->AddComponent<UIParticleSystem>();
        // One particle unit equals ten canvas units, so a target at 900, 1700 is stored as 90,
        // 170.
        system->Scale = {10, 10, 10};
        return system;
    }
    ParticleTargetEffector* MakeEffector()
    {
        auto* e = particles->GetNode()->AddComponent<ParticleTargetEffector>();
        e->m_uiParticles = particles;
        return e;
    }
    // A fixed seed makes the random draws repeat from run to run.
    void SetUp() override { Random::InitState(1234); }
};
} // namespace

TEST_F(FlightsTest, AParticleReachesItsTargetExactlyAtTheEndOfItsLife)
{
    const Vector3 source{100, 200, 0}, target{900, 1700, 0};
    effector->Emit(1, false, source, target, 1.0f);
    ASSERT_EQ(particles->ParticleCount(), 1);
    std::vector<UIParticleSystem::Particle> buffer;
    Vector3 last;
    float lastRemaining = 1.0f;
    // A dead particle can no longer be read, so its state is saved before each step and the last
    // copy is from the frame before it died. The limit of 120 frames, twice its life, ends the
    // loop even if it never dies.
    for (int frame = 0; frame < 120 && particles->ParticleCount() > 0; ++frame)
    {
        particles->GetParticles(buffer);
        last = buffer[0].Position;
        lastRemaining = buffer[0].RemainingLifetime;
        app.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_LE(lastRemaining, 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR((particles->ToScreen(last) - target).Magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(effector->TargetPosition(), (Vector3{90, 170, 0})); // in particle units
}

TEST_F(FlightsTest, ADelayedEmissionSpreadsItsParticlesAndCompletesAfterTwoDurations)
{
    int emitted = 0;
    int completed = 0;
    double completedAt = 0;
    const double start = Time::GameTime();
    // Five particles over one second leave every 0.2 seconds, the first within the call: two are
    // out at 0.21 and all five at 0.81. Completion takes one duration for the spread and a second
    // for the flight, hence 2.0.
    effector->Emit(
        5, true, {0, 0, 0}, {500, 500, 0}, 1.0f, 12.0f,
        [&]
        {
            ++completed;
            completedAt = Time::GameTime() - start;
        },
        [&] { ++emitted; });
    EXPECT_EQ(emitted, 1);
    app.RunSeconds(0.21);
    EXPECT_EQ(emitted, 2);
    app.RunSeconds(0.6);
    EXPECT_EQ(emitted, 5);
    EXPECT_EQ(completed, 0);
    app.RunSeconds(1.5);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, 2.0, 0.05);
}

TEST_F(FlightsTest, AnUndelayedEmissionCompletesAfterOneDuration)
{
    int completed = 0;
    effector->Emit(20, false, {0, 0, 0}, {500, 500, 0}, 0.5f, std::nullopt, [&] { ++completed; });
    EXPECT_EQ(particles->ParticleCount(), 20);
    // The checks at 0.45 and 0.55 enclose the expected completion at 0.5.
    app.RunSeconds(0.45);
    EXPECT_EQ(completed, 0);
    app.RunSeconds(0.1);
    EXPECT_EQ(completed, 1);
}

TEST_F(FlightsTest, AFireflyWithoutDistanceHasNoWaveAndLandsOnItsDestination)
{
    const Vector3 p{3, 1, 2}, offset{0, 0.5f, 0};
    const Firefly::Plan plan = Firefly::PlanFly(p, p, offset, 1.0f, 2, 5, {0, 0, 1});
    // Points come in groups of three. At least two groups are needed for the loop to check
    // anything, because it skips the last group, which ends on the destination without the offset.
    ASSERT_GE(plan.Points.size(), 6u);
    for (std::size_t i = 0; i + 3 < plan.Points.size(); i += 3)
        EXPECT_EQ(plan.Points[i], p + offset) << i;
    EXPECT_EQ(plan.Points.back(), p);
    EXPECT_GE(plan.Duration, 0.85f);
    EXPECT_LE(plan.Duration, 1.15f);

    Node* node = SceneManager::ActiveScene()->CreateNode("Dart");
    auto* fly = node->AddComponent<Firefly>();
    int done = 0;
    const Vector3 destination{4, 0, -2};
    fly->DOFly({0, 0, 0}, destination, {0, 1, 0}, 1.0f, 3, [&done] { ++done; });
    // With durations between 0.85 and 1.15, a look at 0.6 is too early and one at 1.3 is late
    // enough, whatever was drawn.
    app.RunSeconds(0.6);
    EXPECT_EQ(done, 0);
    EXPECT_GT(node->Position().Magnitude(), 0.1f);
    app.RunSeconds(0.7);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR((node->Position() - destination).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(FlightsTest, AFireflyWaypointCountStaysInItsRange)
{
    // The count is drawn at random, so the plan is repeated. The upper bound is exclusive: 2 and 5
    // give two, three or four waypoints.
    for (int i = 0; i < 50; ++i)
    {
        const auto plan = Firefly::PlanFly({0, 0, 0}, {10, 0, 0}, {}, 1.0f, 2, 5, {0, 1, 0});
        const std::size_t waypoints = plan.Points.size() / 3;
        EXPECT_GE(waypoints, 2u);
        EXPECT_LE(waypoints, 4u);
        // The horizontal wave leaves the path flat.
        for (const Vector3& point : plan.Points)
            EXPECT_NEAR(point.y, 0.0f, 1e-5f);
    }
}

TEST_F(FlightsTest, AConstrainedFlightKeepsItsHeight)
{
    Node* node = SceneManager::ActiveScene()->CreateNode("Tornado");
    auto* fly = node->AddComponent<Firefly>();
    // Only the points after the start are held at the height: start at it.
    fly->DOConstraintFly({0, 0.75f, 0}, {6, 3, 2}, 1.0f, 5, 0.75f, {});
    float maxDeviation = 0.0f;
    // Thirty frames are half a second, about the middle of the flight, so it must still be flying
    // afterwards. The destination's own height of 3 must not draw it away from 0.75.
    for (int i = 0; i < 30; ++i)
    {
        app.Step(1.0f / 60.0f);
        maxDeviation = std::max(maxDeviation, std::abs(node->Position().y - 0.75f));
    }
    EXPECT_LT(maxDeviation, 1e-3f);
    EXPECT_TRUE(fly->IsFlying());
    fly->PoolRelease(); // returned to the pool: the flight stops
    EXPECT_FALSE(fly->IsFlying());
}

TEST_F(FlightsTest, AFollowerPullsPastParticlesAndStopsWhenItsGoalGoes)
{
    particles->LocalSpace = true;
    Node* goalNode = canvas->CreateChild("Goal");
    goalNode->AddComponent<UI::RectTransform>();
    auto* follow = particles->GetNode()->AddComponent<Norva::UI::UIParticleTargetFollow>();
    follow->SetGoal(goalNode);
    app.Step(1.0f / 60.0f);
    // Takes the goal into the node's space and then divides by the scale of ten, giving the units
    // in which particles are emitted.
    const Vector3 goalLocal = particles->GetNode()->InverseTransformPoint(goalNode->Position()) / 10.0f;
    // The particle starts at rest, 20 units to the left and level with the goal, so the pull
    // should act along x alone.
    particles->Emit({goalLocal + Vector3{-20, 0, 0}, {}, 5.0f, 4.0f});
    follow->Steer(); // a particle of age 0 is not pulled yet
    std::vector<UIParticleSystem::Particle> fresh;
    particles->GetParticles(fresh);
    EXPECT_EQ(fresh[0].Velocity, (Vector3{}));
    app.Step(1.0f / 60.0f);
    std::vector<UIParticleSystem::Particle> buffer;
    particles->GetParticles(buffer);
    EXPECT_GT(buffer[0].Velocity.x, 0.0f); // pulled toward the goal
    EXPECT_NEAR(buffer[0].Velocity.y, 0.0f, 1e-4f);
    const Vector3 pulled = buffer[0].Velocity;
    // Destroys the goal at once and not at the end of a frame, so the direct call to Steer already
    // meets a goal that is gone.
    Node::DestroyImmediate(goalNode);
    follow->Steer();
    particles->GetParticles(buffer);
    EXPECT_EQ(buffer[0].Velocity, pulled); // velocity kept, no more pull
}
