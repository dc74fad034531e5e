/*
 * Runs the animator's joker and powerball shows on a real playfield with physics and checks their
 * timing by advancing the app. The flying shows borrow particles from a pool and must return them,
 * while the magnet and the glove must leave no child nodes under the animator. Each test lets a
 * pile of props settle, starts one or more shows, and then looks at pool counts, velocities,
 * scales or the log at chosen moments.
 */
#include "Controllers/Game/GameAnimator.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Pool/Pool.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace SW::Controllers::Game::Testing
{
namespace
{
using Engine::Vector3;

class GameAnimatorTest : public PlayfieldFixture
{
protected:
    void SetUp() override
    {
        PlayfieldFixture::SetUp();
        Engine::Node* services = Engine::SceneManager::ActiveScene()->CreateNode("services");
        pool = services->AddComponent<Norva::Tools::Pool::Pool>();
        // Each flying show looks its particle up in the pool by id. Without this registration it
        // would log an error and go straight to its completion.
        for (const auto& item : GameAnimator::PooledParticles())
            pool->RegisterObject(item.Template, item.m_amount);
        services->AddComponent<Norva::FX::HapticManager>()->m_verbose = true;
        Engine::Node* canvas = Engine::SceneManager::ActiveScene()->CreateNode("hud");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::RectTransform>()->Stretch();
        Engine::Node* node = canvas->CreateChild("animator");
        // Canvas and animator are both stretched, so the animator covers the whole screen area.
        node->AddComponent<Engine::UI::RectTransform>()->Stretch();
        animator = GameAnimator::Create(node);
        stars = Appendix::AnimationBroadcaster::OnStarsAnimationRequested.Subscribe(
            [this](std::int32_t count, auto, auto, auto, auto, auto) { starRequests.push_back(count); });
    }

    // Spawns the props and gives physics two seconds to bring them to rest. Tests that read
    // vertical speed need this, since props still falling or bouncing would blur what the show
    // itself did.
    std::vector<ItemProp*> Pile(int count)
    {
        std::vector<ItemProp*> props;
        for (int i = 0; i < count; ++i)
        {
            props.push_back(MakeProp());
            props.back()->Spawn(field->GetRandomSpawnPosition(i), i, i);
        }
        Settle(2.0);
        return props;
    }

    Norva::Tools::Pool::Pool* pool = nullptr;
    GameAnimator* animator = nullptr;
    std::vector<std::int32_t> starRequests;
    // Keeps the subscription alive for the whole test. Declared after starRequests, it is released
    // before the list its callback writes to.
    Engine::EventToken stars;
};

TEST_F(GameAnimatorTest, EveryFlyingShowCompletesAndGivesItsParticlesBack)
{
    std::vector<ItemProp*> props = Pile(8);
    const Vector3 source = field->GetBackgroundBorderRandomPosition(0.5f);
    const Vector3 destination = field->GetForegroundBorderRandomPosition(0.5f);
    std::vector<Vector3> targets;
    for (ItemProp* prop : props)
        targets.push_back(prop->Position());
    // Taken before any show starts, as the level each pool must return to at the end.
    const std::size_t idle[3] = {pool->IdleCount(GameAnimator::CT_TORNADO_PARTICLE),
                                 pool->IdleCount(GameAnimator::CT_DART_PARTICLE),
                                 pool->IdleCount(GameAnimator::CT_FIREWORKS_PARTICLE)};
    int done = 0;
    animator->AnimateJoker_Tornado(source, destination, props, 3.0f, [&] { ++done; });
    animator->AnimatePowerball_Dart(source, targets, 1.0f, [&] { ++done; });
    animator->AnimatePowerball_Fireworks(source, {destination}, 1.0f, [&] { ++done; });
    app->RunSeconds(0.5);
    // Halfway through the one-second flight there is one dart in the air for each target, so eight
    // are missing from the pool.
    EXPECT_EQ(pool->IdleCount(GameAnimator::CT_DART_PARTICLE), idle[1] - targets.size());
    // The time is now 0.9 seconds: the one-second shows are not finished, so no completion may
    // have been called.
    app->RunSeconds(0.4);
    // A quarter into the tornado every prop was thrown upwards.
    int rising = 0;
    for (ItemProp* prop : props)
        rising += prop->Body()->LinearVelocity().y > 1.0f;
    // Six of eight are enough, because the exact motion of a pile is not fixed by the test.
    EXPECT_GE(rising, 6);
    EXPECT_EQ(done, 0);
    // At 1.1 seconds the darts and fireworks are done, which makes two completions. The tornado
    // lasts 3 seconds and follows within the next step, which ends at 3.1.
    app->RunSeconds(0.2);
    EXPECT_EQ(done, 2);
    app->RunSeconds(2.0);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(pool->IdleCount(GameAnimator::CT_TORNADO_PARTICLE), idle[0]);
    EXPECT_EQ(pool->IdleCount(GameAnimator::CT_DART_PARTICLE), idle[1]);
    EXPECT_EQ(pool->IdleCount(GameAnimator::CT_FIREWORKS_PARTICLE), idle[2]);
}

TEST_F(GameAnimatorTest, WithoutPooledParticlesAShowSaysSoAndOnlyCallsItsCompletion)
{
    std::vector<ItemProp*> props = Pile(3);
    // Removes the pools the fixture registered, so that each show fails to find its particle.
    for (const char* id : {GameAnimator::CT_TORNADO_PARTICLE, GameAnimator::CT_DART_PARTICLE,
                           GameAnimator::CT_FIREWORKS_PARTICLE})
        pool->DestroyPool(id);
    Engine::Log::Capture log;
    int done = 0;
    animator->AnimateJoker_Tornado({}, {1, 0, 0}, props, 3.0f, [&] { ++done; });
    animator->AnimatePowerball_Dart({}, {{1, 0, 0}}, 1.0f, [&] { ++done; });
    animator->AnimatePowerball_Fireworks({}, {{1, 0, 0}}, 1.0f, [&] { ++done; });
    // Two frames are far shorter than the shows' 1 and 3 seconds, so the completions must come at
    // once and not after the usual length. Game code waiting for them therefore goes on even
    // without particles.
    app->RunFrames(2);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is not registered in the pool"), 3u);
    for (ItemProp* prop : props)
        EXPECT_LT(prop->Body()->LinearVelocity().y, 1.0f); // no tornado threw them
}

TEST_F(GameAnimatorTest, TheMagnetDrawsThePropsInAndSendsTheStarsOnlyWhenThereAreSome)
{
    // The second round covers a merge that earns no stars. Inside the loop this name hides the
    // fixture's subscription token.
    for (int stars : {3, 0})
    {
        starRequests.clear();
        std::vector<ItemProp*> props = Pile(3);
        bool complete = false;
        animator->AnimateJoker_Magnet(props, stars, nullptr, 1.0f).OnComplete([&] { complete = true; });
        // Just past the show's one second.
        app->RunSeconds(1.05);
        EXPECT_TRUE(complete);
        for (ItemProp* prop : props)
            EXPECT_NEAR(prop->GetNode()->LocalScale().x, 0.0f, 1e-4f);
        // With zero stars the magnet sends no request at all, unlike Feedbacks::MergeItems, which
        // sends one with a count of 0.
        EXPECT_EQ(starRequests, stars > 0 ? std::vector<std::int32_t>{stars} : std::vector<std::int32_t>{});
        // The magnet's node goes only after the completion, so one more step is needed before the
        // children are counted.
        app->Step();
        EXPECT_EQ(animator->GetNode()->ChildCount(), 0u) << "the magnet destroys itself";
        // Clears the shrunken props away so that the second round starts with a fresh pile.
        for (ItemProp* prop : props)
            Engine::Node::Destroy(prop->GetNode());
    }
}

TEST_F(GameAnimatorTest, TheGlovePunchesAtFifteenHundredthsAndTheItemLeavesAtAQuarter)
{
    std::vector<ItemProp*> props = Pile(1);
    ItemProp* prop = props[0];
    const Vector3 slot = field->ScreenToWorld({200, 120});
    // The glove strikes an item lying in storage, so the prop is first moved to a slot. The move
    // takes 0.01 seconds, and the two frames after it let it finish.
    prop->Tween_MoveToStorage(slot, {0, 1, 0}, 0.01f);
    app->RunFrames(2);
    Engine::Log::Capture log;
    const Vector3 target = field->GetRandomSpawnPosition(7, slot.x);
    animator->AnimateJoker_BoxingGlove(prop, slot, target, 1.0f);
    // The show lasts one second, so its fractions read as seconds. At 0.13 the punch at 0.15 is
    // still to come, at 0.18 it has landed with the item still in storage, and at 0.28 the item
    // has passed its release at 0.25.
    app->RunSeconds(0.13);
    EXPECT_FALSE(log.Contains("HapticHeavyImpact"));
    app->RunSeconds(0.05);
    EXPECT_TRUE(log.Contains("HapticHeavyImpact"));
    EXPECT_FALSE(prop->MustBeInPlayground());
    app->RunSeconds(0.1);
    EXPECT_TRUE(prop->MustBeInPlayground());
    // Leaves time for the glove to disappear and for the item to fly back and land.
    app->RunSeconds(3.0);
    EXPECT_EQ(animator->GetNode()->ChildCount(), 0u);
    // Measured from the middle of the box, the item must lie within half its width and half its
    // depth, so it did not fly out over the walls.
    const Vector3 p = prop->Position() - field->BoxBottomCenter();
    EXPECT_LT(std::fabs(p.x), field->BoxWidth() * 0.5f);
    EXPECT_LT(std::fabs(p.z), field->BoxDepth() * 0.5f);
}

} // namespace
} // namespace SW::Controllers::Game::Testing
