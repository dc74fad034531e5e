/*
 * Checks how effects are made from an id: the id must be on the ParticleIds list and must also
 * have a template in the manager's own list. The fixture registers one short effect, which the
 * tests place by world position under the manager or by local position under a given parent. The
 * last argument decides whether the effect removes itself after playing.
 */
#include "Framework/FX/Particles/ParticleManager.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/ParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace Engine;
using Norva::FX::Particles::ParticleManager;

namespace
{
class ParticleManagerTest : public ::testing::Test
{
protected:
    App app{AppSettings{540, 960}};
    // Make uses the active scene, so the App has to be declared before this member.
    ParticleManager* particles = Make();

    static ParticleManager* Make()
    {
        auto node = Node::Create("Particles");
        // Off the origin on purpose, so that world and local positions differ: an effect at world
        // (1, 2, 3) has the local position (-4, 2, 3) under this node. At the origin, a mix-up of
        // the two would go unnoticed.
        node->SetPosition({5, 0, 0});
        auto* manager = node->AddComponent<ParticleManager>();
        // The entry is added before the node joins the scene, so it is in place when the component
        // wakes.
        manager->m_particlesList.push_back(
            {"vfx_item_merge",
             std::make_shared<NodeTemplate>("Merge",
                                            [](Node& root)
                                            {
                                                auto* emitter = root.AddComponent<Render::ParticleEmitter>();
                                                // Emission lasts 0.1 s and a particle lives 0.3 s,
                                                // so the effect is over after about 0.4 s and the
                                                // one-second runs below outlast it.
                                                emitter->System.Settings.Burst = 8;
                                                emitter->System.Settings.Duration = 0.1f;
                                                emitter->System.Settings.LifetimeMin =
                                                    emitter->System.Settings.LifetimeMax = 0.3f;
                                            })});
        SceneManager::ActiveScene()->Root()->AddChild(node);
        return manager;
    }
};
} // namespace

TEST_F(ParticleManagerTest, AnEffectIsPlacedAtTheWorldPositionUnderTheManager)
{
    Node* effect = particles->CreateParticle("vfx_item_merge", {1, 2, 3}, false);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), particles->GetNode());
    EXPECT_NEAR((effect->Position() - Vector3{1, 2, 3}).Magnitude(), 0.0f, 1e-5f);
    app.RunSeconds(1.0);
    // Without self-destruction a finished effect stays, so removing it is up to the caller.
    EXPECT_FALSE(effect->IsDestroyed());
}

TEST_F(ParticleManagerTest, ASelfDestructingEffectGoesWhenItHasPlayedOut)
{
    Node* parent = SceneManager::ActiveScene()->CreateNode("Slot");
    Node* effect = particles->CreateParticle("vfx_item_merge", parent, {0, 1, 0}, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), parent);
    // This overload takes the position relative to the given parent, unlike the world position
    // used above.
    EXPECT_EQ(effect->LocalPosition(), (Vector3{0, 1, 0}));
    // The node may be freed during the run, which would leave the raw pointer dangling. The weak
    // handle accepts both outcomes, freed or merely marked destroyed.
    auto weak = effect->WeakFromThis();
    app.RunSeconds(1.0);
    EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed());
}

TEST_F(ParticleManagerTest, AnIdOutsideTheListIsReportedAndMakesNothing)
{
    Log::Capture capture;
    EXPECT_EQ(particles->CreateParticle("vfx_nope", Vector3{}, true), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "vfx_nope is not registered in ParticleIds file"), 1u);
    // Listed but without an authored effect.
    EXPECT_EQ(particles->CreateParticle("vfx_powerball_opening", Vector3{}, true), nullptr);
}
