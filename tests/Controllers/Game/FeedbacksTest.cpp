/*
 * Checks the game's feedback cues and the animation requests they raise. Haptics are observed
 * through the log of a verbose haptic manager, sounds through the sound manager's playing state,
 * particles through the children of the particle node, and animations by subscribing to the
 * broadcaster's static events. The fixture adds the haptic and sound services to the active scene
 * on top of the play field; particles are added only by the test that needs them. The broadcaster
 * test has no fixture and resets the scene itself at both ends.
 */
#include "Appendix/Feedbacks.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Controllers/Game/GameEffects.hpp"
#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Log.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/FX/Particles/ParticleManager.hpp"
#include "Framework/Sound/SoundManager.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace SW::Controllers::Game::Testing
{
namespace
{
using Appendix::AnimationBroadcaster;
using Appendix::Feedbacks;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;

// Adds the services that the cues reach through static calls. The order matters: the base creates
// the scene, the audio device opens, and then the sound manager builds its sounds.
class FeedbacksTest : public PlayfieldFixture
{
protected:
    void SetUp() override
    {
        PlayfieldFixture::SetUp();
        Engine::Audio::AudioDevice::Open();
        Engine::Node* services = Engine::SceneManager::ActiveScene()->CreateNode("services");
        // The cue test counts haptics by their log lines, so the manager has to be verbose.
        services->AddComponent<Norva::FX::HapticManager>()->m_verbose = true;
        sounds = services->AddComponent<Norva::Sound::SoundManager>();
        sounds->Build();
    }
    void TearDown() override
    {
        // The reverse of the set-up: the play field goes down while the audio device is still
        // open.
        PlayfieldFixture::TearDown();
        Engine::Audio::AudioDevice::Close();
    }
    // Points at the component created on the scene's node; it is not owned here and is of no use
    // after the tear-down.
    Norva::Sound::SoundManager* sounds = nullptr;
};

TEST_F(FeedbacksTest, EachCuePlaysItsHapticAndSound)
{
    struct Case
    {
        const char* name;
        std::function<void()> cue;
        const char* haptic;
        const char* sound; // null: silent
    };
    // A single spot for the cues that take a position. This table checks haptic and sound only, so
    // its value does not matter.
    const Engine::Vector3 at{0, 1, 0};
    const Case cases[] = {
        {"Click", [] { Feedbacks::Click(); }, "HapticSelection", "sfx_click_generic"},
        {"ClickUnavailable", [] { Feedbacks::ClickUnavailable(); }, "HapticWarning", "sfx_click_error"},
        {"ClickToggle", [] { Feedbacks::ClickToggle(); }, "HapticLightImpact", "sfx_click_toggle"},
        {"GameOver win", [] { Feedbacks::GameOver(true); }, "HapticSuccess", nullptr},
        {"GameOver loss", [] { Feedbacks::GameOver(false); }, "HapticFailure", nullptr},
        {"PickItem", [] { Feedbacks::PickItem(); }, "HapticLightImpact", "sfx_item_pick"},
        {"DropItem", [] { Feedbacks::DropItem(); }, "HapticSelection", "sfx_item_drop"},
        {"CollectItem", [at] { Feedbacks::CollectItem(false, at); }, "HapticSelection", nullptr},
        {"CollectItem special", [at] { Feedbacks::CollectItem(true, at); }, "HapticMediumImpact",
         "sfx_item_collect_special"},
        {"Booster off", [] { Feedbacks::ToggleBoosterActivation(false); }, "HapticSelection",
         "sfx_click_generic"},
        {"Booster on", [] { Feedbacks::ToggleBoosterActivation(true); }, "HapticLightImpact",
         "sfx_click_perk"},
        {"BoxingGlovePunch", [] { Feedbacks::BoxingGlovePunch(); }, "HapticHeavyImpact",
         "sfx_boxing_glove_punch"},
        {"ExplodeFireworksRocket", [at] { Feedbacks::ExplodeFireworksRocket(at); }, "HapticLightImpact",
         "sfx_fireworks_explosion"},
        {"OpenPowerball", [at] { Feedbacks::OpenPowerball(at, false); }, "HapticMediumImpact",
         "sfx_powerball_opening"},
        {"MergeItems", [at] { Feedbacks::MergeItems(at, 2); }, "HapticMediumImpact", nullptr},
    };
    for (const Case& c : cases)
    {
        // "sfx_click_generic" belongs to both "Click" and "Booster off"; without the stop, a sound
        // still playing from an earlier case could satisfy a later one.
        for (const char* id :
             {"sfx_click_generic", "sfx_click_perk", "sfx_click_error", "sfx_item_collect_special"})
            sounds->StopSound(id);
        // A new capture for each case keeps the count below to the lines of this one cue.
        Engine::Log::Capture log;
        c.cue();
        // Exactly one haptic per cue: a second one would make the count 2 even if the expected
        // name is among them.
        EXPECT_EQ(log.Count("[Haptic Manager] Haptic"), 1u) << c.name;
        EXPECT_TRUE(log.Contains(c.haptic)) << c.name;
        if (c.sound != nullptr)
        {
            // For a case with a null sound nothing is asserted about audio; the silence of a
            // standard pickup is checked after the loop.
            EXPECT_TRUE(sounds->IsPlaying(c.sound)) << c.name;
        }
    }
    // Stopped first, so if it plays afterwards the standard pickup must have started it.
    sounds->StopSound("sfx_item_collect_special");
    Feedbacks::CollectItem(false, at);
    EXPECT_FALSE(sounds->IsPlaying("sfx_item_collect_special"));
}

TEST_F(FeedbacksTest, AMergeRequestsItsStarsEvenWhenThereAreNone)
{
    std::vector<std::pair<std::int32_t, std::optional<float>>> requests;
    // The handler writes to the local list by reference. The token is declared after that list and
    // so is destroyed before it.
    auto token = AnimationBroadcaster::OnStarsAnimationRequested.Subscribe(
        [&](std::int32_t count, std::optional<float> duration, std::optional<Engine::Vector3> source,
            std::optional<Engine::Vector3> destination, std::optional<float> startSize, auto)
        {
            requests.emplace_back(count, duration);
            // A merge names where its stars come from, but leaves the destination open for whoever
            // plays the animation.
            EXPECT_TRUE(source.has_value());
            EXPECT_FALSE(destination.has_value());
            EXPECT_EQ(startSize, 2.5f);
        });
    // A merge worth no stars still has to raise its request, with a count of 0, so two calls must
    // give two requests.
    Feedbacks::MergeItems({1, 2, 3}, 0);
    Feedbacks::MergeItems({1, 2, 3}, 4);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].first, 0);
    EXPECT_EQ(requests[1].first, 4);
    EXPECT_EQ(requests[1].second, 0.75f);
}

TEST_F(FeedbacksTest, EffectsPlayWhereTheyAreAskedForAndGoAway)
{
    Engine::Node* node = Engine::SceneManager::ActiveScene()->CreateNode("particles");
    auto* particles = node->AddComponent<Norva::FX::Particles::ParticleManager>();
    // The effects are registered before the first cue asks for one by name.
    GameEffects::RegisterParticles(*particles);
    const Engine::Vector3 at{1, 2, 3};
    Feedbacks::ExplodeItemWithDarts(at);
    Feedbacks::OpenPowerball(at, false); // no effect without explodeVFX
    Feedbacks::CollectItem(false, at);   // nor for a standard item
    // Three cues were called but one child appears, so the other two added nothing to the node.
    ASSERT_EQ(node->ChildCount(), 1u);
    EXPECT_EQ(node->Child(0)->Name(), Feedbacks::CT_VFX_DARTS_ITEM_EXPLOSION);
    EXPECT_NEAR((node->Child(0)->Position() - at).Magnitude(), 0.0f, 1e-4f);
    app->RunSeconds(1.5);
    // An effect may be gone from the node or still be listed but marked destroyed; both count as
    // not alive.
    std::size_t alive = 0;
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        alive += node->Child(i)->IsDestroyed() ? 0 : 1;
    EXPECT_EQ(alive, 0u);
}

TEST(AnimationBroadcasterTest, PayoutsFlyAsTheirCurrencyAndRequestsWithoutListenersAreDropped)
{
    // One payout and the request expected from it; without a currency, no request may come.
    struct Case
    {
        PayoutType type;
        std::int32_t count;
        std::optional<Currency> currency;
        std::int32_t units;
    };
    // For the first four the count is the number of units that fly: 40 coins give 40. A
    // limited-time payout does not use its count that way: 30 of infinite lives gives 100 units of
    // Lives. The special item combo maps to no currency.
    const Case cases[] = {
        {PayoutType::Coins, 40, Currency::Coins, 40},
        {PayoutType::Jokers_B, 5, Currency::Jokers_B, 5},
        {PayoutType::Boosters_A, 2, Currency::Boosters_A, 2},
        {PayoutType::Lives, 1, Currency::Lives, 1},
        {PayoutType::LimitedTimeInfiniteLives, 30, Currency::Lives, 100},
        {PayoutType::LimitedTimeInfiniteBoosters_B, 15, Currency::Boosters_B, 100},
        {PayoutType::LimitedTimeSpecialItemCombo, 10, std::nullopt, 0},
    };
    Engine::SceneManager::Reset();
    Engine::Node* counter = Engine::SceneManager::ActiveScene()->CreateNode("counter");
    counter->SetPosition({120, 900, 0});
    for (const Case& c : cases)
    {
        // A counter stands on the interface: its position is where the flight starts, as it is.
        std::vector<std::pair<std::int32_t, Currency>> requests;
        // Both subscriptions are made anew for each case, so the list holds only the requests of
        // this payout.
        auto token = AnimationBroadcaster::OnInterfaceCurrencyAnimationRequested.Subscribe(
            [&](std::int32_t count, Currency currency, std::optional<float> duration, Engine::Vector3 source,
                auto)
            {
                requests.emplace_back(count, currency);
                EXPECT_EQ(duration, 0.5f);
                EXPECT_EQ(source, (Engine::Vector3{120, 900, 0}));
            });
        // The payout must take the interface event alone. A request on this second event would
        // mean that the counter's position was treated as a place in the world.
        auto worldToken = AnimationBroadcaster::OnCurrencyAnimationRequested.Subscribe(
            [&](auto&&...) { ADD_FAILURE() << "a counter's payout asked for a flight from the play field"; });
        AnimationBroadcaster::AnimatePayout(Payout{c.type, c.count}, counter, 0.5f);
        if (c.currency)
        {
            ASSERT_EQ(requests.size(), 1u) << static_cast<int>(c.type);
            EXPECT_EQ(requests[0].first, c.units);
            EXPECT_EQ(requests[0].second, *c.currency);
        }
        else
        {
            EXPECT_TRUE(requests.empty());
        }
    }
    // Nobody in this test listens for stars, so the request is dropped and its callback is not
    // called either: code waiting for that callback would wait in vain.
    bool called = false;
    AnimationBroadcaster::AnimateStars(3, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       [&] { called = true; });
    EXPECT_FALSE(called);
    Engine::SceneManager::Reset();
}

} // namespace
} // namespace SW::Controllers::Game::Testing
