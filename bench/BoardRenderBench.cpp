// What drawing the game's full board costs: 170 tuples (510 items) settled in the play field, drawn
// by the GL renderer on an offscreen context (Mesa's software rasteriser here), against the empty
// field, and against the reference split (a shadow call per mesh, nothing culled). Counters: draw
// calls and triangles of the frame. Run with --benchmark_repetitions=5 and read the medians.
#include "Controllers/Game/PlayfieldDemo.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Models/Game/ItemManager.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540, kHeight = 1170;

std::unique_ptr<Engine::Platform::SdlWindow>& Window()
{
    static std::unique_ptr<Engine::Platform::SdlWindow> window;
    if (!window)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Platform::WindowOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Hidden = true;
        if (!Engine::Platform::SdlWindow::TryCreate(options, window))
            window.reset(); // the GL benchmarks then skip themselves
    }
    return window;
}

void ResetScene()
{
    Engine::TweenManager::Main().KillAll();
    Engine::RoutineScheduler::Main().StopAll();
    Engine::SceneManager::Reset();
    Engine::Time::Reset();
}

// Times Render of one settled frame (with the GL finished) on a renderer of the given plan.
void DrawBoard(benchmark::State& state, int tuples, Engine::Render::RenderPlanSettings plan)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::shared_ptr<Engine::Render::GlRenderer> renderer;
    Engine::Render::GlRendererSettings settings;
    settings.Plan = plan;
    if (!Engine::Render::GlRenderer::TryCreate(renderer, settings))
    {
        state.SkipWithError("no GL renderer");
        return;
    }
    renderer->SetPresentToWindow(false);
    ResetScene();
    Engine::Random::InitState(4242);
    {
        Engine::App app(Engine::AppSettings{kWidth, kHeight});
        Engine::Resources::ResourceCache resources(renderer.get());
        SW::Models::Game::ItemManager::Instance().LoadCatalogue();
        SW::Controllers::Game::PlayfieldDemo::BuildField(resources, tuples, 0);
        // The pile settles without drawing, then one frame is drawn for its lists.
        app.RunSeconds(3.0);
        app.SetRenderer(renderer.get());
        app.Step();
        const Engine::Render::FrameDrawList& frame = app.LastDrawList();
        // The software rasteriser compiles its shader variants on first use.
        for (int warm = 0; warm < 3; ++warm)
        {
            renderer->Render(frame, kWidth, kHeight);
            renderer->Finish();
        }
        for (auto _ : state)
        {
            const auto start = Clock::now();
            renderer->Render(frame, kWidth, kHeight);
            renderer->Finish();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.counters["draws"] = renderer->LastFrameStats().DrawCalls;
        state.counters["triangles"] = renderer->LastFrameStats().Triangles;
        state.counters["instances"] = renderer->LastFrameStats().MeshInstances;
        ResetScene();
    }
}

void BM_EmptyFieldFrame(benchmark::State& state)
{
    DrawBoard(state, 0, {});
}
void BM_FullBoardFrame(benchmark::State& state)
{
    DrawBoard(state, 170, {});
}
void BM_FullBoardFrameReferenceSplit(benchmark::State& state)
{
    DrawBoard(state, 170, {false, false});
}

BENCHMARK(BM_EmptyFieldFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FullBoardFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FullBoardFrameReferenceSplit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
