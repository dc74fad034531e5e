/*
 * Checks how a currency amount becomes particles that fly across the canvas, where those start and
 * land, and what the receiving counter is told. The fixture gives a test its app, a canvas, an
 * animator and two emitters; a test that needs a counter adds it, and without one a flight has
 * only the fallback point. Requests reach the animator either directly or through the static
 * AnimationBroadcaster and BoosterManager events. Time moves only when a test steps the app, so
 * completion callbacks and refreshes are checked after frames have run, while targets and bounces
 * are checked straight after the request.
 */
#include "Controllers/Scenes/OverlayAnimator.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/BoosterManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/UI/UIParticleSystem.hpp"
#include "UI/BaseCounter.hpp"
#include "UI/ISimulatedBounce.hpp"
#include "UI/ParticleTargetEffector.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using Norva::Features::Economy::Currency;
using SW::Controllers::Scenes::OverlayAnimator;

namespace
{
class CoinCounter : public SW::UI::BaseCounter, public SW::UI::ISimulatedBounce
{
public:
    int Refreshes = 0;
    // -1 means that no bounce was requested, so a test can tell a skipped bounce from one with a
    // count of 0.
    int BounceCount = -1, BounceParticles = -1;
    void Refresh() override { ++Refreshes; }
    void SimulateBounce(int count, int particleCount, float, float) override
    {
        BounceCount = count;
        BounceParticles = particleCount;
    }
};

class OverlayAnimatorTest : public ::testing::Test
{
protected:
    // Has to stay the first member: members are initialised in declaration order, and the next two
    // already create nodes in the active scene.
    App app{AppSettings{1080, 1920}};
    Node* canvas = MakeCanvas();
    OverlayAnimator* animator =
        SceneManager::ActiveScene()->CreateNode("Animator")->AddComponent<OverlayAnimator>();
    Norva::UI::UIParticleSystem* coinParticles = nullptr;

    void SetUp() override
    {
        // A fixed seed gives every run the same random sequence.
        Random::InitState(99);
        animator->m_coinsVFX = MakeEmitter("CoinsVFX", coinParticles);
        // MakeEmitter needs a reference to write the particle system to; for the stars only the
        // effector's target is looked at later.
        Norva::UI::UIParticleSystem* unused = nullptr;
        animator->m_stars_VFX = MakeEmitter("StarsVFX", unused);
        animator->m_homeDestination = Place(canvas, "Home", {540, 100});
        animator->m_defaultParticlesSource = Place(canvas, "Source", {540, 960});
    }
    static Node* MakeCanvas()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Canvas");
        node->AddComponent<UI::Canvas>();
        return node;
    }
    static Node* Place(Node* parent, const char* name, Vector2 position)
    {
        Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<UI::RectTransform>();
        // Both anchors sit on the parent's zero corner, so the anchored position reads as an
        // offset from that corner, as {900, 1800} on a 1080 by 1920 screen.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta({80, 80});
        return node;
    }
    // Returns the effector, which the animator holds, and passes the particle system back through
    // the reference so that a test can count its particles.
    SW::UI::ParticleTargetEffector* MakeEmitter(const char* name, Norva::UI::UIParticleSystem*& system)
    {
        Node* node = canvas->CreateChild(name);
        node->AddComponent<UI::RectTransform>()->Stretch();
        system = node->AddComponent<Norva::UI::UIParticleSystem>();
        auto* effector = node->AddComponent<SW::UI::ParticleTargetEffector>();
        effector->m_uiParticles = system;
        return effector;
    }
    CoinCounter* MakeCounter(Node* parent, const char* name, Vector2 position)
    {
        Node* node = Place(parent, name, position);
        // TryGetReceiver finds a counter by this tag, so a counter without it would never be
        // chosen as the target.
        node->SetTag("Receiver_Coins");
        node->AddComponent<UI::Image>();
        return node->AddComponent<CoinCounter>();
    }
};
} // namespace

TEST_F(OverlayAnimatorTest, ParticleCountsAreCappedAndNeverZero)
{
    struct Case
    {
        int Count;
        int Particles;
    };
    // The result is held between 1 and 20: 500 comes down to 20, 0 and -3 come up to 1, and 7
    // passes unchanged. 20 is the upper edge itself.
    for (const Case c : {Case{500, 20}, Case{0, 1}, Case{-3, 1}, Case{7, 7}, Case{20, 20}})
        EXPECT_EQ(animator->ParticleCount(c.Count), c.Particles) << c.Count;
}

TEST_F(OverlayAnimatorTest, FiveHundredCoinsFlyAsTwentyParticlesToTheCounterAndRefreshIt)
{
    CoinCounter* counter = MakeCounter(canvas, "Coins", {900, 1800});
    SceneManager::ActiveScene()->CreateNode("Haptics")->AddComponent<Norva::FX::HapticManager>();
    app.Step(1.0f / 60.0f);
    Log::Capture capture;
    int done = 0;
    SW::Appendix::AnimationBroadcaster::AnimateCurrency(500, Currency::Coins, 0.5f, std::nullopt,
                                                        std::nullopt, std::nullopt, [&done] { ++done; });
    // No frame has run since the request, so the bounce is passed on within the call. It gets the
    // full amount of 500 along with the capped particle count of 20.
    EXPECT_EQ(counter->BounceCount, 500);
    EXPECT_EQ(counter->BounceParticles, 20);
    int most = 0;
    // Gives the flight at most 150 frames, 2.5 seconds, and stops at the frame in which the
    // callback arrives.
    for (int frame = 0; frame < 150 && done == 0; ++frame)
    {
        app.Step(1.0f / 60.0f);
        // The peak is kept because the particles are gone again by the time the flight is done.
        most = std::max(most, coinParticles->ParticleCount());
    }
    EXPECT_EQ(done, 1);
    EXPECT_LE(most, 20);
    // Each coin that leaves plays its cue.
    EXPECT_EQ(capture.Count("[Haptic Manager] play Selection"), 20u);
    // The counter refreshes once for the whole flight, not once for each of the 20 particles.
    EXPECT_EQ(counter->Refreshes, 1);
}

TEST_F(OverlayAnimatorTest, CoinsFlyToTheCounterDrawnOnTop)
{
    MakeCounter(canvas, "HomeCoins", {100, 1800});
    // A popup above the home screen carries its own coins counter.
    Node* popupCanvas = SceneManager::ActiveScene()->CreateNode("PopupCanvas");
    // Lifts the popup above the first canvas, whose sorting order is left at its default. The
    // counter made first must therefore lose to this one.
    popupCanvas->AddComponent<UI::Canvas>()->SortingOrder = 5;
    CoinCounter* top = MakeCounter(popupCanvas, "PopupCoins", {800, 1200});
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(OverlayAnimator::TryGetReceiver("Receiver_Coins"), top);
    animator->AnimateCurrency(3, Currency::Coins, 0.4f);
    EXPECT_EQ(animator->m_coinsVFX->TargetPosition(), top->ParticleReceiverPosition());
    EXPECT_EQ(OverlayAnimator::TryGetReceiver(""), nullptr);
}

TEST_F(OverlayAnimatorTest, WithoutAReceiverAFlightLandsOnTheFallbackPoint)
{
    int done = 0;
    animator->AnimateStars(4, 0.3f, std::nullopt, std::nullopt, std::nullopt, [&done] { ++done; });
    // No counter was made in this test, so the target falls back to m_homeDestination.
    EXPECT_EQ(animator->m_stars_VFX->TargetPosition(), animator->m_homeDestination->Position());
    app.RunSeconds(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(OverlayAnimatorTest, ACurrencyWithoutAnEmitterShowsNothing)
{
    int done = 0;
    animator->AnimateCurrency(3, Currency::Jokers_B, 0.3f, std::nullopt, std::nullopt, std::nullopt,
                              [&done] { ++done; });
    app.RunSeconds(1.0);
    // The fixture sets up coins and stars only. Without an emitter the callback is dropped
    // together with the flight, so a caller cannot count on it to continue its own work.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(coinParticles->ParticleCount(), 0);
}

TEST_F(OverlayAnimatorTest, AGivenDestinationSkipsTheReceiverAndItsBounce)
{
    CoinCounter* counter = MakeCounter(canvas, "Coins", {900, 1800});
    app.Step(1.0f / 60.0f);
    // The two vectors are the source and the destination. The destination replaces the tagged
    // counter although that one exists, so its bounce stays at -1 and it is not refreshed after
    // landing.
    animator->AnimateCurrency(10, Currency::Coins, 0.3f, Vector3{1, 2, 0}, Vector3{300, 400, 0});
    EXPECT_EQ(counter->BounceCount, -1);
    EXPECT_EQ(animator->m_coinsVFX->TargetPosition(), (Vector3{300, 400, 0}));
    app.RunSeconds(1.0);
    EXPECT_EQ(counter->Refreshes, 0);
}

TEST_F(OverlayAnimatorTest, BoosterCreditsFlyToTheirCounterWhileTheAnimatorIsEnabled)
{
    using SW::Appendix::BoosterManager;
    using SW::Models::Game::Booster;
    std::vector<std::tuple<int, Currency, std::optional<float>>> flights;
    auto token = SW::Appendix::AnimationBroadcaster::OnCurrencyAnimationRequested.Subscribe(
        [&](int count, Currency currency, std::optional<float> duration, auto, auto, auto, auto)
        { flights.emplace_back(count, currency, duration); });
    app.Step(1.0f / 60.0f);
    BoosterManager::OnCredited.Invoke(Booster::B, 2);
    // Stops here on a wrong size, because flights[0] is read next. The entry shows that a credit
    // of 2 is passed on as a currency request lasting 0.5 seconds.
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0], std::make_tuple(2, Currency::Boosters_B, std::optional<float>(0.5f)));

    // The event is static and goes on firing without the animator, so deactivating the node has to
    // cut the link between them.
    animator->GetNode()->SetActive(false);
    BoosterManager::OnCredited.Invoke(Booster::A, 1);
    EXPECT_EQ(flights.size(), 1u) << "a disabled animator forwards nothing";
}

TEST_F(OverlayAnimatorTest, AFlightFromTheInterfaceStartsWhereItsCounterStandsWhileFieldPointsAreProjected)
{
    MakeCounter(canvas, "Coins", {900, 1800});
    // Points of the play field show elsewhere on screen; a counter's position is a screen point.
    animator->m_worldToOverlay = [](Vector3 world) {
        return Vector3{world.x * 10.0f, world.y * 10.0f, 0.0f};
    };
    app.Step(1.0f / 60.0f);
    struct Case
    {
        bool Interface;
        Vector3 Source, Expected;
    };
    // Both rows end at the same screen point: {200, 300} from the interface is taken as it is,
    // while the field point {20, 30} is multiplied by 10 on its way through m_worldToOverlay.
    const Case cases[] = {{true, {200, 300, 0}, {200, 300, 0}}, {false, {20, 30, 0}, {200, 300, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Interface);
        // Removes the particle of the previous row, so that exactly one is found below.
        coinParticles->Clear();
        if (c.Interface)
            SW::Appendix::AnimationBroadcaster::AnimateCurrencyFromInterface(1, Currency::Coins, 0.5f,
                                                                             c.Source);
        else
            SW::Appendix::AnimationBroadcaster::AnimateCurrency(1, Currency::Coins, 0.5f, c.Source);
        std::vector<Norva::UI::UIParticleSystem::Particle> particles;
        // Read before any frame is stepped, while the particle still stands at its starting point.
        ASSERT_EQ(coinParticles->GetParticles(particles), 1);
        // A particle's position is in the system's own space and has to be converted before it can
        // be compared with screen points.
        const Vector3 start = coinParticles->ToScreen(particles[0].Position);
        EXPECT_NEAR(start.x, c.Expected.x, 0.5f);
        EXPECT_NEAR(start.y, c.Expected.y, 0.5f);
    }
}
