// CPU cost of one frame with the reward overlay open: a star chest opening over and over, its rays
// turning, its glow and dust particles alive and its counters shown (update, routines, tweens,
// layout, draw lists; the null renderer draws nothing).
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Scene.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "UI/HudResources.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/Rewards/RewardsDemo.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;

static void BM_RewardOverlayOpeningFrame(benchmark::State& state)
{
    Log::SetMinimumLevel(LogLevel::Error);
    Render::NullRenderer renderer;
    App app(AppSettings{1080, 1920});
    app.SetRenderer(&renderer);
    Resources::ResourceCache resources(&renderer);
    if (!SW::UI::Rewards::RewardsDemo::BuildOverlay(resources))
    {
        state.SkipWithError("the reward overlay could not be built");
        return;
    }
    app.RunSeconds(3.0); // opened by the demo's tap, counters at their placeholders
    std::vector<SW::UI::Rewards::RewardOverlay*> overlays;
    SceneManager::ActiveScene()->Root()->GetComponentsInChildren(overlays);
    if (overlays.empty() || overlays[0]->State() != 1)
    {
        state.SkipWithError("the overlay did not open");
        return;
    }
    SW::UI::Rewards::TreasureChest* chest = overlays[0]->m_treasureChest;
    int frame = 0;
    long particles = 0;
    for (auto _ : state)
    {
        // Open again every second, so the burst and the dust never die down.
        if (frame++ % 60 == 0)
            chest->AnimateOpening({}, {});
        app.Step(1.0f / 60.0f);
        particles +=
            chest->m_dustParticles->System.ParticleCount() + chest->m_glowParticles->System.ParticleCount();
    }
    state.counters["particles"] =
        benchmark::Counter(static_cast<double>(particles) / static_cast<double>(frame));
    SW::UI::HudResources::SetCache(nullptr);
}
BENCHMARK(BM_RewardOverlayOpeningFrame)->Unit(benchmark::kMicrosecond);
