// CPU cost of a frame of the game's own scene (GameShell::BuildScene, headless) with 510 items in the
// field: while the pile settles with bursts, darts, fireworks and star flights going on, and while
// the tornado throws every item. Run with --benchmark_repetitions=5 and read the medians.
//
// With TUMBLE_BENCH_SHOTS=DIR (and a GL display, SDL_VIDEODRIVER=offscreen) the shows are also drawn
// once through the real renderer into DIR/tornado.png, darts.png and merge_burst.png.
#include "Appendix/API.hpp"
#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Game/GameAnimator.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/NextLevelPreloader.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Display.hpp"
#include "Engine/Render/Renderer.hpp"
#include "Engine/Resources/Image.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/Item.hpp"
#include "Models/Game/ItemManager.hpp"
#include "UI/HudResources.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using Engine::Vector3;
using SW::Controllers::Game::ItemProp;
using SW::Controllers::Views::GameShell;
using namespace SW::Models::Game;

struct Game
{
    std::filesystem::path dir;
    std::unique_ptr<Engine::Platform::Display> display;
    std::unique_ptr<GameShell::Session> session;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::Resources::ResourceCache> resources;
    std::shared_ptr<Engine::Resources::FontAtlas> font;
    GameShell::SceneRefs refs;
    std::vector<ItemProp*> props;

    explicit Game(bool pixels)
    {
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        Engine::Time::Reset();
        std::random_device device;
        dir = std::filesystem::temp_directory_path() / ("tumble-scene-bench-" + std::to_string(device()));
        std::filesystem::create_directories(dir);
        Engine::DataFolder::SetOverride(dir);
        std::string error;
        if (!Engine::Platform::Display::TryCreate({540, 1170, true, pixels, {}}, display, error))
            throw std::runtime_error("no display for the scene benchmark: " + error);
        session = std::make_unique<GameShell::Session>(dir / "prefs.db");
        app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        display->AttachTo(*app);
        resources = std::make_unique<Engine::Resources::ResourceCache>(&display->GetRenderer());
        SW::UI::HudResources::SetCache(resources.get());
        if (resources->TryGetFont("Comfortaa-Bold", font))
            Engine::UI::Text::SetDefaultFont(font.get());
        Engine::Audio::AudioDevice::Open();
        ItemManager::Instance().LoadCatalogue();
        refs = GameShell::BuildScene(resources.get());
        // The game's screen on a running level (its clock far from the end); the field's props
        // are then replaced by 510 of the bench's own.
        refs.UI->OpenView(SW::Controllers::Views::GameView::CT_VIEW_ID,
                          GameParams(Gameplay::Main, {}, 12, true, std::vector<Booster>{}));
        for (int i = 0; i < 600 && !(refs.Game->Gameplay() != nullptr && refs.Game->IsTimerRunning()); ++i)
        {
            app->Step(1.0f / 30.0f);
            SW::Appendix::API::Instance().Pump();
        }
    }
    ~Game()
    {
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        app.reset();
        Engine::UI::Text::SetDefaultFont(nullptr);
        SW::UI::HudResources::SetCache(nullptr);
        resources.reset();
        session.reset();
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // 170 tuples dropped into the box, as the game view spawns a level: poured in over frames (run
    // until the pour is over), or all in one frame as before.
    void Fill(std::int32_t seed, bool atOnce = false)
    {
        auto* field = refs.Field;
        field->StopForGame();
        field->ClearAllItems();
        props.clear();
        Engine::Random::InitState(seed);
        const auto standard = ItemManager::Instance().GetStandardClasses(std::vector<ItemType>{});
        field->ResizeBoxContainer();
        std::vector<SW::Controllers::Game::PlaygroundManager::PourEntry> pour;
        for (int i = 0; i < 510; ++i)
        {
            const ItemType type = standard[static_cast<std::size_t>((i / 3) * 37) % standard.size()]->Type;
            ItemManager::ClassPtr itemClass;
            if (!ItemManager::Instance().TryGetClass(type, itemClass))
                continue;
            const std::int32_t s = Engine::Random::Range(0, 2147483647);
            pour.push_back(
                {itemClass, std::make_shared<Item>(type), field->GetRandomSpawnPosition(s + i), s, i});
        }
        if (atOnce)
        {
            for (const auto& entry : pour)
            {
                ItemProp* prop = field->CreateProp(*entry.Class);
                prop->Setup(entry.Item);
                prop->Spawn(entry.Position, entry.Seed, entry.SeedIndex);
                props.push_back(prop);
            }
        }
        else
        {
            field->Pour(std::move(pour), [this](const ItemPtr&, ItemProp* prop) { props.push_back(prop); });
            while (field->IsPouring())
                app->Step(1.0f / 30.0f);
        }
        field->StartForGame();
    }

    // The busiest moment of play: a merge with its stars, darts into nine items with their
    // explosions and a fireworks rocket to the bar, all at once.
    void EveryShow(int round)
    {
        auto* animator = refs.Game->m_gameAnimator;
        const Vector3 source = props[static_cast<std::size_t>(round * 7) % props.size()]->Position();
        std::vector<Vector3> targets;
        for (int k = 0; k < 9; ++k)
            targets.push_back(
                props[static_cast<std::size_t>(round * 13 + k * 31) % props.size()]->Position());
        SW::Appendix::Feedbacks::MergeItems(refs.Game->SlotWorldPosition(1), 3);
        SW::Appendix::Feedbacks::OpenPowerball(source, true);
        animator->AnimatePowerball_Dart(source, targets, 1.0f, {});
        for (const Vector3& target : targets)
            SW::Appendix::Feedbacks::ExplodeItemWithDarts(target);
        animator->AnimatePowerball_Fireworks(source, {refs.Game->StorageBarReceiverPosition()}, 1.0f, {});
    }

    void Tornado()
    {
        auto* field = refs.Field;
        refs.Game->m_gameAnimator->AnimateJoker_Tornado(field->GetBackgroundBorderRandomPosition(0.5f),
                                                        field->GetForegroundBorderRandomPosition(0.5f), props,
                                                        3.0f, {});
    }

    bool Shot(const std::string& name)
    {
        const char* out = std::getenv("TUMBLE_BENCH_SHOTS");
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        return out != nullptr && display->GetRenderer().ReadPixels(rgba, w, h) &&
               Engine::Resources::Image::WritePng((std::filesystem::path(out) / name).string(), w, h, rgba);
    }
};

// The main thread's CPU time, which other programs on the machine do not stretch.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double TimeFrames(Engine::App& app, int frames)
{
    const auto start = Clock::now();
    app.RunFrames(frames);
    return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

// The first 2 s after 510 items were dropped in (after the pour), a burst of every show each half
// second; the AllAtOnce variant throws them all in within one frame, as the start event did before.
void SceneFrameWhileSettlingWithEveryShow(benchmark::State& state, bool atOnce)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Game game(false);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        game.Fill(seed++, atOnce);
        game.app->RunFrames(2);
        double seconds = 0;
        for (int round = 0; round < 4; ++round)
        {
            game.EveryShow(round);
            seconds += TimeFrames(*game.app, 15);
        }
        state.SetIterationTime(seconds / 4);
    }
}
void BM_SceneFrameWhileSettlingWithEveryShow510(benchmark::State& state)
{
    SceneFrameWhileSettlingWithEveryShow(state, false);
}
void BM_SceneFrameWhileSettlingWithEveryShow510AllAtOnce(benchmark::State& state)
{
    SceneFrameWhileSettlingWithEveryShow(state, true);
}

// The home screen at rest (a level-30 save): badges, counters and the navigation bar, no level.
void BM_HomeScreenFrame(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Game game(false);
    while (SW::Appendix::Player::GetReachedLevel() < 30)
        SW::Appendix::Player::ReachNextLevel();
    game.refs.UI->OpenView(SW::Controllers::Views::MainView::CT_VIEW_ID);
    game.app->RunFrames(90);
    for (auto _ : state)
        state.SetIterationTime(TimeFrames(*game.app, 30));
}
BENCHMARK(BM_HomeScreenFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

// The home screen's frames right after the player reached a new level (rank 60 of a level-12 save):
// the worst frame (main-thread CPU, the iteration's time) while the field prepares the props of the
// next two levels, the frames that took and the kinds made.
void BM_HomeScreenWorstFrameWhilePreparing(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    int rank = 60;
    for (auto _ : state)
    {
        state.PauseTiming();
        Game game(false);
        game.refs.UI->OpenView(SW::Controllers::Views::MainView::CT_VIEW_ID);
        game.app->RunFrames(90);
        auto* field = game.refs.Field;
        const int before = field->PreparedAheadCount();
        while (SW::Appendix::Player::GetReachedLevel() < rank)
            SW::Appendix::Player::ReachNextLevel();
        rank += 7;
        state.ResumeTiming();
        double worst = 0.0;
        int frames = 0;
        auto* preloader = field->GetNode()->GetComponent<SW::Controllers::Game::NextLevelPreloader>();
        while ((preloader->IsRefreshPending() || field->IsPreparingAhead()) && frames < 600)
        {
            const double start = ThreadSeconds();
            game.app->Step(1.0f / 60.0f);
            worst = std::max(worst, (ThreadSeconds() - start) * 1000.0);
            ++frames;
        }
        state.SetIterationTime(worst / 1000.0);
        state.counters["frames"] = frames;
        state.counters["kinds"] = field->PreparedAheadCount() - before;
    }
}
BENCHMARK(BM_HomeScreenWorstFrameWhilePreparing)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The tornado over 510 settled items: every item thrown up at a quarter of the show.
void BM_SceneFrameDuringTornado510(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Game game(false);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        game.Fill(seed++);
        game.app->RunSeconds(3.0);
        game.Tornado();
        state.ResumeTiming();
        state.SetIterationTime(TimeFrames(*game.app, 90));
    }
}

BENCHMARK(BM_SceneFrameWhileSettlingWithEveryShow510)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SceneFrameWhileSettlingWithEveryShow510AllAtOnce)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SceneFrameDuringTornado510)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Not a measurement: the shows drawn through the real renderer, for a look at them.
void BM_DrawShowsOnce(benchmark::State& state)
{
    if (std::getenv("TUMBLE_BENCH_SHOTS") == nullptr)
    {
        state.SkipWithError("set TUMBLE_BENCH_SHOTS=DIR to draw the shows");
        return;
    }
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Game game(true);
    for (auto _ : state)
    {
        game.Fill(5);
        game.app->RunSeconds(3.0);
        game.Tornado();
        game.app->RunSeconds(0.9);
        game.Shot("tornado.png");
        game.app->RunSeconds(3.0);
        game.EveryShow(1);
        game.app->RunSeconds(0.45);
        game.Shot("darts.png");
        game.app->RunSeconds(0.5);
        game.app->RunSeconds(1.0);
        SW::Appendix::Feedbacks::MergeItems(game.refs.Game->SlotWorldPosition(2), 3);
        game.app->RunSeconds(0.12);
        game.Shot("merge_burst.png");
    }
}
BENCHMARK(BM_DrawShowsOnce)->Iterations(1);

} // namespace
