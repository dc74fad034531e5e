// The shows, bursts, flights and sounds of the game, on the scene the program builds.

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Settings.hpp"
#include "Controllers/Game/GameAnimator.hpp"
#include "Controllers/Scenes/OverlayAnimator.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Physics/RigidBody.hpp"
#include "Engine/Platform/Haptics.hpp"
#include "Engine/Render/ParticleEmitter.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/FX/Particles/ParticleManager.hpp"
#include "Framework/Pool/Pool.hpp"
#include "Framework/Save/SaveManager.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Framework/UI/UIParticleSystem.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"
#include "UI/Firefly.hpp"
#include "UI/IParticleReceiver.hpp"
#include "UI/JokerButton.hpp"
#include "UI/ParticleTargetEffector.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace SW::Models::Game;
using Engine::Vector3;
using SW::Controllers::Game::GameAnimator;
using SW::Controllers::Views::GameView;
using TumbleTest::GameViewFixture;

namespace
{

// Adds to the game fixture what these tests share: counts of flying particles and live bursts read
// from the scene itself, and a recorder of gameplay events.
class GameSceneTest : public GameViewFixture
{
protected:
    // The flying particles of one pool id in the air (idle ones wait inactive in the pool).
    static std::vector<SW::UI::Firefly*> Flying(const char* poolId)
    {
        std::vector<SW::UI::Firefly*> all, flying;
        // The search starts at the scene's root, so a particle is found whichever node it hangs
        // under.
        Engine::SceneManager::ActiveScene()->Root()->GetComponentsInChildren<SW::UI::Firefly>(all, false);
        for (SW::UI::Firefly* firefly : all)
            if (firefly->GetPoolId() == poolId && firefly->GetNode()->ActiveInHierarchy())
                flying.push_back(firefly);
        return flying;
    }

    // The live bursts of one effect id.
    static int LiveBursts(const char* effectId)
    {
        auto* particles = Norva::FX::Particles::ParticleManager::Instance();
        // Without a manager there are no bursts to count, so the answer is 0 and not a failure.
        if (particles == nullptr)
            return 0;
        std::vector<Engine::Render::ParticleEmitter*> emitters;
        particles->GetNode()->GetComponentsInChildren<Engine::Render::ParticleEmitter>(emitters, false);
        int live = 0;
        // An emitter counts only while it still holds particles; one whose sparks have died out
        // adds 0 even if its node stays in the scene.
        for (auto* emitter : emitters)
            live += emitter->GetNode()->Name() == effectId && emitter->System.ParticleCount() > 0;
        return live;
    }

    // The controller's events, from the start of the next level on.
    void RecordEvents()
    {
        // Subscribes in two steps, because the gameplay whose events are wanted is reached through
        // the view that announces the start. Call this before the level opens, or that start is
        // missed.
        m_started = GameView::OnGameStarted.Subscribe(
            [this](GameView& view)
            {
                m_eventsToken = view.Gameplay()->OnGameplayEventEnqueued.Subscribe(
                    [this](const IGameplayEvent& event) { m_events.push_back(event); });
            });
    }

    std::vector<IGameplayEvent> m_events;
    Engine::EventToken m_started, m_eventsToken;
};

TEST_F(GameSceneTest, TheTornadoThrowsTheFieldsItemsUpwards)
{
    // A level of the shipped curve with a pile big enough to measure.
    RaiseReachedLevel(30);
    SkipTutorials();
    // Puts one joker of this kind in the wallet for the button tapped below.
    Norva::Features::Economy::Wallet::Set(1, WalletCurrency::Jokers_C, true);
    ASSERT_TRUE(StartLevel(30));
    // startY stays fixed while topY and topSpeed keep the highest value seen. An item falls back
    // after the throw, so its height at the end would not show that it rose.
    std::map<ItemProp*, float> startY, topY, topSpeed;
    for (const auto& item : Game().Gameplay()->PlaygroundItems())
        if (ItemProp* prop = nullptr; Game().TryGetProp(item, prop))
            startY[prop] = topY[prop] = prop->Position().y;
    ASSERT_GT(startY.size(), 20u);

    TapButton(Game().m_joker_C_Button->m_button);
    Vector3 funnelStart;
    float funnelTravel = 0.0f;
    for (int frame = 0; frame < static_cast<int>(3.0 / CT_FRAME); ++frame)
    {
        const auto funnel = Flying(GameAnimator::CT_TORNADO_PARTICLE);
        // Measured only on frames with exactly one funnel in the air, so the frames before it
        // appears and after it returns to the pool leave the figures alone.
        if (funnel.size() == 1)
        {
            const Vector3 at = funnel[0]->GetNode()->Position();
            // A zero start together with zero travel means that nothing is recorded yet, so the
            // first position seen becomes the start. Travel is then the largest straight distance
            // from that point.
            if (funnelTravel == 0.0f && funnelStart == Vector3{})
                funnelStart = at;
            funnelTravel = std::max(funnelTravel, (at - funnelStart).Magnitude());
        }
        for (auto& [prop, y] : topY)
            if (!prop->IsDestroyed())
            {
                // Destroyed props are skipped, but the peaks they reached before that stay in the
                // maps and still count.
                y = std::max(y, prop->Position().y);
                topSpeed[prop] = std::max(topSpeed[prop], prop->Body()->LinearVelocity().y);
            }
        Frame();
    }
    EXPECT_GT(funnelTravel, 3.0f) << "the funnel did not cross the box";
    int thrown = 0;
    // An item counts as thrown only if it rose more than one unit and also moved upwards faster
    // than 4 at some moment. One that is slowly lifted by its neighbours does not pass.
    for (const auto& [prop, y] : startY)
        thrown += topY[prop] - y > 1.0f && topSpeed[prop] > 4.0f;
    // Whole-number division: with 21 items, 42 / 3 asks for 14 thrown ones. The check for more
    // than 20 items above keeps this share meaningful.
    EXPECT_GE(thrown, static_cast<int>(startY.size() * 2 / 3))
        << thrown << " of " << startY.size() << " items rose a unit or more";
    EXPECT_TRUE(Flying(GameAnimator::CT_TORNADO_PARTICLE).empty()) << "the funnel went back to the pool";
}

TEST_F(GameSceneTest, BoosterADartsFlyIntoTheirTargetsBeforeTheyExplode)
{
    // The recorder goes on before the view opens, as the list of targets is read from a booster
    // event of this very start.
    RecordEvents();
    m_refs.UI->OpenView(GameView::CT_VIEW_ID,
                        GameParams(Gameplay::Main, {}, 4, true, std::vector<Booster>{Booster::A}));
    // Weak pointers, because the targets are meant to be destroyed during the run and the test
    // must not keep them alive.
    std::vector<std::weak_ptr<Engine::Node>> targets;
    // The raw node pointer serves only as a key and is not followed, since the node may be gone by
    // the time the map is read.
    std::map<Engine::Node*, float> lastDistance;
    std::size_t mostDarts = 0;
    for (int frame = 0; frame < static_cast<int>(8.0 / CT_FRAME); ++frame)
    {
        Frame();
        // The recorded events are searched on each frame until a booster A event yields props;
        // from then on the list of targets is fixed.
        if (targets.empty())
            for (const IGameplayEvent& event : m_events)
                if (auto* booster = std::get_if<GameplayBoosterEvent>(&event))
                    if (auto* info = std::get_if<BoosterInfo_A>(&booster->Infos))
                        for (const ItemPtr& item : info->DestroyableItems)
                            if (ItemProp* prop = nullptr; Game().TryGetProp(item, prop))
                                targets.push_back(prop->GetNode()->WeakFromThis());
        const auto darts = Flying(GameAnimator::CT_DART_PARTICLE);
        mostDarts = std::max(mostDarts, darts.size());
        for (const auto& weak : targets)
        {
            auto target = weak.lock();
            // Once the target is gone or no dart is flying, nothing is written, so the map ends up
            // with the distance from the last frame on which both were there.
            if (!target || target->IsDestroyed() || darts.empty())
                continue;
            float nearest = 1e9f;
            // The test does not know which dart belongs to which target, so the nearest one is
            // taken.
            for (SW::UI::Firefly* dart : darts)
                nearest = std::min(nearest, (dart->GetNode()->Position() - target->Position()).Magnitude());
            lastDistance[target.get()] = nearest;
        }
    }
    ASSERT_FALSE(targets.empty()) << "booster A destroyed nothing";
    EXPECT_EQ(mostDarts, targets.size()) << "one dart per target";
    for (const auto& weak : targets)
        EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed()) << "a target outlived the darts";
    // A target that was destroyed before any dart flew has no entry in the map, so the sizes would
    // differ.
    ASSERT_EQ(lastDistance.size(), targets.size()) << "some target never had a dart flying";
    for (const auto& [target, distance] : lastDistance)
        EXPECT_LT(distance, 0.5f) << "a dart was " << distance << " units off its target when it went";
}

TEST_F(GameSceneTest, FireworksFlyFromThePowerballToTheStorageBar)
{
    ASSERT_TRUE(StartLevel(4));
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    ASSERT_TRUE(FindTappable([](const ItemPtr&) { return true; }, prop, point));
    const Vector3 source = prop->Position();
    const Vector3 destination = Game().StorageBarReceiverPosition();
    bool done = false;
    // The animator is called directly, with a tappable item's position as the source, so no
    // powerball has to be earned first. The single destination must give a single rocket.
    Game().m_gameAnimator->AnimatePowerball_Fireworks(source, {destination}, 1.0f, [&] { done = true; });
    Frame();
    auto rockets = Flying(GameAnimator::CT_FIREWORKS_PARTICLE);
    ASSERT_EQ(rockets.size(), 1u);
    // The node is kept from the first frame, so the same rocket is measured later without
    // searching for it again.
    Engine::Node* rocket = rockets[0]->GetNode();
    // One frame plus 0.8 s into the flight the rocket must already be at the bar. The callback and
    // the return to the pool are checked only after another 0.3 s.
    Run(0.8);
    EXPECT_LT((rocket->Position() - destination).Magnitude(), 0.3f) << "the rocket is not at the bar";
    // Rules out an item that lay next to the bar, where a rocket that had not moved would pass the
    // check above.
    EXPECT_GT((rocket->Position() - source).Magnitude(), 1.0f);
    Run(0.3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Flying(GameAnimator::CT_FIREWORKS_PARTICLE).empty());
    // Looked for right after the landing, while the explosion still has sparks; LiveBursts would
    // not count it later.
    EXPECT_GE(LiveBursts(SW::Appendix::Feedbacks::CT_VFX_FIREWORKS_ROCKET_EXPLOSION), 1);
}

TEST_F(GameSceneTest, AMergeBurstsWhereTheThreeItemsMet)
{
    ASSERT_TRUE(StartLevel(30));
    // A type with three items in reach.
    const auto reachable = TypeWithTappable(3);
    ASSERT_TRUE(reachable.has_value()) << "no type has three items in reach";
    const ItemType type = *reachable;
    ItemProp* prop = nullptr;
    Engine::Vector2 point;
    for (int tap = 0; tap < 3; ++tap)
    {
        // Searched anew before each tap, since the item tapped last has left its place and others
        // may have shifted.
        ASSERT_TRUE(FindTappable([&](const ItemPtr& i) { return i->Type == type; }, prop, point));
        Tap(point);
        // There is no wait after the third tap, so the loop below watches the merge from its
        // start.
        if (tap < 2)
            Run(0.3);
    }
    int mostBursts = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        // The burst is short, so the highest count over 30 frames is kept; a single look could
        // come too early or too late.
        mostBursts = std::max(mostBursts, LiveBursts(SW::Appendix::Feedbacks::CT_VFX_ITEM_MERGE));
        Frame();
    }
    EXPECT_EQ(Game().Gameplay()->StorageBarCount(), 0u) << "the three did not merge";
    EXPECT_EQ(mostBursts, 1);
    Run(2.0);
    EXPECT_EQ(LiveBursts(SW::Appendix::Feedbacks::CT_VFX_ITEM_MERGE), 0) << "the burst outlived its sparks";
}

TEST_F(GameSceneTest, AStarFlightFromTheFieldLandsOnTheStarCounter)
{
    ASSERT_TRUE(StartLevel(4));
    auto* flight = m_refs.Flights->m_stars_VFX;
    ASSERT_NE(flight, nullptr);
    Norva::UI::UIParticleSystem* particles = flight->m_uiParticles;
    // The counter's place is converted by the flight itself, so that it can be compared with the
    // particle positions read below, which are in the particle system's own units.
    const Vector3 target =
        flight->GetScaledPosition(SW::Controllers::Scenes::OverlayAnimator::TryGetReceiver("Receiver_Stars")
                                      ->ParticleReceiverPosition());
    bool landed = false;
    SW::Appendix::AnimationBroadcaster::AnimateStars(3, 0.5f, m_refs.Field->BoxBottomCenter(), std::nullopt,
                                                     2.5f, [&] { landed = true; });
    int most = 0;
    float closest = 1e9f;
    std::vector<Norva::UI::UIParticleSystem::Particle> buffer;
    // Stops at the landing or after 45 frames, so a flight that does not land fails the check
    // below and does not hang the test.
    for (int frame = 0; frame < 45 && !landed; ++frame)
    {
        Frame();
        const int count = particles->GetParticles(buffer);
        most = std::max(most, count);
        // Only particles with less than 0.05 s to live are measured, which is the end of their
        // path; one that merely passes near the counter earlier does not count.
        for (int i = 0; i < count; ++i)
            if (buffer[static_cast<std::size_t>(i)].RemainingLifetime < 0.05f)
                closest =
                    std::min(closest, (buffer[static_cast<std::size_t>(i)].Position - target).Magnitude());
    }
    // Three stars were asked for, so three must have been in the air together at some moment, and
    // no more.
    EXPECT_EQ(most, 3);
    EXPECT_TRUE(landed);
    // In particle units (ten reference pixels): within a few pixels of the counter's star.
    EXPECT_LT(closest, 1.0f);
}

// One row of the switch test. The name becomes the last part of the test's name, so it may hold
// only letters, digits and underscores.
struct SwitchCase
{
    const char* Name;
    bool Sound;
    bool Haptics;
};

class GameSceneSwitchTest : public GameSceneTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(GameSceneSwitchTest, TheSavesSwitchesSilenceSoundAndHaptics)
{
    const SwitchCase c = GetParam();
    auto* save = Norva::Core::SaveManager::Instance();
    ASSERT_NE(save, nullptr);
    // Read by the services a moment after the scene's first frame.
    save->SetSoundEnabled(c.Sound);
    save->SetHapticsEnabled(c.Haptics);
    Run(0.3);
    auto* sounds = Norva::Sound::SoundManager::Instance();
    EXPECT_EQ(sounds->IsActive(), c.Sound);
    // PlaySound hands back null when sound is off, so its result must agree with the switch in
    // each case.
    EXPECT_EQ(sounds->PlaySound("sfx_click_generic") != nullptr, c.Sound);
    // Emptied first, so that only a haptic from the click below can be found.
    LogLines().Clear();
    SW::Appendix::Feedbacks::Click();
    EXPECT_EQ(LogLines().Contains("[Haptic Manager] play Selection"), c.Haptics);
}

INSTANTIATE_TEST_SUITE_P(Switches, GameSceneSwitchTest,
                         ::testing::Values(SwitchCase{"SoundOff", false, true},
                                           SwitchCase{"HapticsOff", true, false},
                                           SwitchCase{"BothOn", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameSceneTest, TheHapticsSettingOffStaysOffAfterTheSaveIsRead)
{
    // Written straight to storage and not through Settings, so the service has not heard of it, as
    // when the program has only just started.
    Keel::Storage::PrefStorage::SetBool(Keel::Storage::PrefStorageKeys::PF_SETTINGS_HAPTICS, false);
    // As at a start: the settings are applied, then the haptics service reads the save.
    SW::Appendix::Settings::Initialize();
    // Long enough for the haptics service to read the save, which must not switch back on what the
    // setting switched off.
    Run(0.3);
    EXPECT_FALSE(Engine::Platform::Haptics::IsEnabled());
    SW::Appendix::Settings::SetHaptics(true);
    EXPECT_TRUE(Engine::Platform::Haptics::IsEnabled());
}

TEST_F(GameSceneTest, TheMusicPlaysWhenTheSettingsAllowIt)
{
    auto* sounds = Norva::Sound::SoundManager::Instance();
    ASSERT_TRUE(Engine::Audio::AudioDevice::IsOpen());
    EXPECT_TRUE(sounds->IsPlaying(SW::Appendix::Settings::CT_MUSIC_SOUND)) << "a fresh save has the music on";
    Run(1.0);
    EXPECT_TRUE(sounds->IsPlaying(SW::Appendix::Settings::CT_MUSIC_SOUND)) << "the loop stopped";

    SW::Appendix::Settings::SetMusic(false);
    // No frame runs between the switch and this check, so the music has to stop within the call
    // itself.
    EXPECT_FALSE(sounds->IsPlaying(SW::Appendix::Settings::CT_MUSIC_SOUND));
    EXPECT_FLOAT_EQ(sounds->GetGroupVolume("Music"), 0.0f);
    // As at the next start, with the switch stored off.
    SW::Appendix::Settings::Initialize();
    // Applying the stored settings again must not restart the loop.
    EXPECT_FALSE(sounds->IsPlaying(SW::Appendix::Settings::CT_MUSIC_SOUND));
    SW::Appendix::Settings::SetMusic(true);
    EXPECT_TRUE(sounds->IsPlaying(SW::Appendix::Settings::CT_MUSIC_SOUND));
    EXPECT_GT(sounds->GetGroupVolume("Music"), 0.5f);
}

TEST_F(GameSceneTest, EveryCueAtOnceOverTheMusicNeverClips)
{
    auto* sounds = Norva::Sound::SoundManager::Instance();
    ASSERT_TRUE(Engine::Audio::AudioDevice::IsOpen());
    std::shared_ptr<Norva::Core::IdList> ids;
    ASSERT_TRUE(Norva::Core::IdList::TryLoad("SoundIds", ids));
    // Forgets the peaks of whatever played before, so the figures read below belong to this chord.
    Engine::Audio::AudioDevice::ResetLevels();
    // Every source of every sound, started together: louder than any moment of play.
    for (const std::string& id : ids->Ids)
        for (int copy = 0; copy < 4; ++copy)
            sounds->PlaySound(id);
    // The dummy driver mixes in real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const auto levels = Engine::Audio::AudioDevice::Levels();
    // Guards the checks that follow, as a mixer that did not run would pass them with silence. For
    // scale, 600 ms at 44100 Hz would be 26460 frames.
    ASSERT_GT(levels.Frames, 10000u) << "the mixer did not run";
    // Taken ahead of the limiter, to show that the sum was loud enough for the ceiling check to
    // mean something.
    EXPECT_GT(levels.PeakBeforeLimiter, 0.5f) << "the chord was not loud";
    // The small allowance covers float rounding at the ceiling.
    EXPECT_LE(levels.Peak, Engine::Audio::AudioDevice::CT_CEILING + 1e-4f);
    EXPECT_EQ(levels.FullScaleSamples, 0u);
}

} // namespace
