// Speed of the play field with a 170-tuple level (510 items): a frame while the pile settles, the
// worst frame of a level's first second (its props poured in) and the CPU time of the whole pour,
// each beside the old way of throwing every prop in within one frame; the first level of a run with
// and without its kinds prepared ahead; and loading every item mesh and icon. Run with
// --benchmark_repetitions=5 and read the medians.
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Physics/PhysicsWorld.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Models/Game/Item.hpp"
#include "Models/Game/ItemManager.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The main thread's CPU time: frames are measured as CPU spent, not as wall time that other
// programs on the machine stretch.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
using SW::Controllers::Game::ItemProp;
using SW::Controllers::Game::PlaygroundManager;
using namespace SW::Models::Game;

struct Scene
{
    Engine::Render::NullRenderer renderer;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::Resources::ResourceCache> resources;
    PlaygroundManager* field = nullptr;

    Scene()
    {
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        Engine::Time::Reset();
        app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        app->SetRenderer(&renderer);
        resources = std::make_unique<Engine::Resources::ResourceCache>(&renderer);
        ItemManager::Instance().LoadCatalogue();
        field = PlaygroundManager::Create(nullptr, resources.get());
        field->SetPickingScreenRect(Engine::Rect{16, 234, 508, 749});
    }
    ~Scene()
    {
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
    }

    static std::vector<ItemPtr> LevelItems(int tuples)
    {
        const auto standard = ItemManager::Instance().GetStandardClasses(std::vector<ItemType>{});
        std::vector<ItemPtr> items;
        for (int t = 0; t < tuples; ++t)
        {
            const ItemType type = standard[static_cast<std::size_t>(t * 37) % standard.size()]->Type;
            for (int k = 0; k < 3; ++k)
                items.push_back(std::make_shared<Item>(type));
        }
        return items;
    }

    // What the game view does with the start event: fit the box, draw every item's seed and place,
    // then pour the props in.
    void StartLevel(int tuples, std::int32_t seed)
    {
        Engine::Random::InitState(seed);
        const std::vector<ItemPtr> items = LevelItems(tuples);
        field->ResizeBoxContainer();
        std::vector<PlaygroundManager::PourEntry> pour;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            ItemManager::ClassPtr itemClass;
            if (!ItemManager::Instance().TryGetClass(items[i]->Type, itemClass) ||
                !field->CanCreateProp(*itemClass))
                continue;
            const std::int32_t s = Engine::Random::Range(0, 2147483647);
            const auto index = static_cast<std::int32_t>(i);
            pour.push_back({itemClass, items[i], field->GetRandomSpawnPosition(s + index), s, index});
        }
        field->Pour(std::move(pour), {});
        field->StartForGame();
    }

    // The start event as it was before the pour: every prop made and thrown in within one frame.
    void StartLevelAtOnce(int tuples, std::int32_t seed)
    {
        Engine::Random::InitState(seed);
        const std::vector<ItemPtr> items = LevelItems(tuples);
        field->ResizeBoxContainer();
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            ItemManager::ClassPtr itemClass;
            if (!ItemManager::Instance().TryGetClass(items[i]->Type, itemClass))
                continue;
            ItemProp* prop = field->CreateProp(*itemClass);
            prop->Setup(items[i]);
            const std::int32_t s = Engine::Random::Range(0, 2147483647);
            const auto index = static_cast<std::int32_t>(i);
            prop->Spawn(field->GetRandomSpawnPosition(s + index), s, index);
        }
        field->StartForGame();
    }

    void Clear()
    {
        field->StopForGame();
        field->ClearAllItems();
        app->Step();
    }

    // CPU milliseconds of one frame, the start of the level included when given.
    double TimedFrame(const std::function<void()>& before = {})
    {
        const double start = ThreadSeconds();
        if (before)
            before();
        app->Step();
        return (ThreadSeconds() - start) * 1000.0;
    }
};

// Per frame while the whole pile is awake: the 2 s of frames after every item is in the box.
void FrameWhileSettling(benchmark::State& state, bool atOnce)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        Scene scene;
        if (atOnce)
            scene.StartLevelAtOnce(170, seed++);
        else
            scene.StartLevel(170, seed++);
        while (scene.field->IsPouring())
            scene.app->Step();
        scene.app->RunFrames(10);
        const int frames = 120;
        const double start = ThreadSeconds();
        for (int f = 0; f < frames; ++f)
            scene.app->Step();
        state.SetIterationTime((ThreadSeconds() - start) / frames);
        state.counters["awake_after"] = scene.field->World().AwakeBodyCount();
        // How long after the last item came in the pile lies asleep or resting whole (at most 6 s more).
        int more = 0;
        while (scene.field->World().AwakeBodyCount() > 0 && more < 360)
        {
            scene.app->Step();
            ++more;
        }
        state.counters["asleep_after_pour_s"] = (10 + frames + more) / 60.0;
    }
}

void BM_FieldFrameWhileSettling510(benchmark::State& state)
{
    FrameWhileSettling(state, false);
}
// The same with every prop thrown in at once, as the start event did before the pour.
void BM_FieldFrameWhileSettling510AllAtOnce(benchmark::State& state)
{
    FrameWhileSettling(state, true);
}

// The first second of a level: the worst frame's CPU time (the iteration's time), the CPU time
// spent making and spawning the props over all frames ("spawn_ms") and the frames the pour took.
void LevelStart(benchmark::State& state, bool atOnce)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Scene scene;
    scene.StartLevel(170, 1);
    std::int32_t seed = 2;
    double spawn = 0.0, pourFrames = 0.0, total = 0.0;
    for (auto _ : state)
    {
        scene.Clear();
        const std::int32_t s = seed++;
        double worst =
            scene.TimedFrame([&] { atOnce ? scene.StartLevelAtOnce(170, s) : scene.StartLevel(170, s); });
        double sum = worst;
        int frames = 1;
        while (scene.field->IsPouring())
        {
            const double ms = scene.TimedFrame();
            worst = std::max(worst, ms);
            sum += ms;
            ++frames;
        }
        pourFrames += frames;
        for (int f = frames; f < 60; ++f)
        {
            const double ms = scene.TimedFrame();
            worst = std::max(worst, ms);
            sum += ms;
        }
        spawn += scene.field->PourMilliseconds();
        total += sum;
        state.SetIterationTime(worst / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["spawn_ms"] = atOnce ? 0.0 : spawn / n;
    state.counters["pour_frames"] = pourFrames / n;
    state.counters["first_second_ms"] = total / n;
}

void BM_LevelStartWorstFrame510(benchmark::State& state)
{
    LevelStart(state, false);
}
void BM_LevelStartWorstFrame510AllAtOnce(benchmark::State& state)
{
    LevelStart(state, true);
}

// A frame that comes a quarter second late while the whole pile tumbles (half a second after
// the pour): its CPU time, and the fixed steps it ran ("steps"; at most two, the rest dropped).
void BM_LateFrameWhileSettling510(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    std::int32_t seed = 1;
    double steps = 0, normal = 0;
    for (auto _ : state)
    {
        Scene scene;
        scene.StartLevel(170, seed++);
        while (scene.field->IsPouring())
            scene.app->Step();
        scene.app->RunFrames(30);
        normal += scene.TimedFrame();
        const auto before = scene.field->World().StepCount();
        const double start = ThreadSeconds();
        scene.app->Step(0.25f);
        state.SetIterationTime(ThreadSeconds() - start);
        steps += static_cast<double>(scene.field->World().StepCount() - before);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["steps"] = steps / n;
    state.counters["normal_frame_ms"] = normal / n;
}

// The same for the first level of a run: every template and mesh made on the way.
void BM_LevelStartWorstFrame510Cold(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        auto scene = std::make_unique<Scene>();
        const std::int32_t s = seed++;
        double worst = scene->TimedFrame([&] { scene->StartLevel(170, s); });
        while (scene->field->IsPouring())
            worst = std::max(worst, scene->TimedFrame());
        state.SetIterationTime(worst / 1000.0);
        state.counters["spawn_ms"] = scene->field->PourMilliseconds();
        scene.reset();
    }
}

// The same first level with its kinds prepared ahead over frames, as the play field does while the
// home screen or the game view's opening idles: the worst of those frames ("prepare_worst_ms"), the
// frames and CPU the preparing took, then the level start's worst frame (the iteration's time) and
// the pour's CPU ("spawn_ms"), beside the cold start above.
void BM_LevelStartWorstFrame510ColdPrepared(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        auto scene = std::make_unique<Scene>();
        std::vector<ItemType> kinds;
        for (const ItemPtr& item : Scene::LevelItems(170))
            kinds.push_back(item->Type);
        scene->app->Step();
        double prepareWorst = 0.0, prepareTotal = 0.0;
        int prepareFrames = 0;
        scene->field->PreparePropsAhead(kinds);
        while (scene->field->IsPreparingAhead() && prepareFrames < 600)
        {
            const double ms = scene->TimedFrame();
            prepareWorst = std::max(prepareWorst, ms);
            prepareTotal += ms;
            ++prepareFrames;
        }
        const std::int32_t s = seed++;
        double worst = scene->TimedFrame([&] { scene->StartLevel(170, s); });
        while (scene->field->IsPouring())
            worst = std::max(worst, scene->TimedFrame());
        state.SetIterationTime(worst / 1000.0);
        state.counters["spawn_ms"] = scene->field->PourMilliseconds();
        state.counters["prepare_worst_ms"] = prepareWorst;
        state.counters["prepare_ms"] = prepareTotal;
        state.counters["prepare_frames"] = prepareFrames;
        state.counters["kinds"] = scene->field->PreparedAheadCount();
        scene.reset();
    }
}

// Every item's mesh and icon loaded by name, as the game does at start.
void BM_LoadEveryItemMeshAndIcon(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    ItemManager::Instance().LoadCatalogue();
    for (auto _ : state)
    {
        Engine::Render::NullRenderer renderer;
        Engine::Resources::ResourceCache resources(&renderer);
        int loaded = 0;
        for (const auto& itemClass : ItemManager::Instance().GetClasses())
        {
            Engine::Render::MeshId mesh = 0;
            Engine::Render::TextureId icon = 0;
            const std::string prop = itemClass->Prop.value_or(""), iconPath = itemClass->Icon.value_or("");
            loaded += resources.TryGetMesh(prop.substr(0, prop.rfind('.')), mesh);
            loaded += resources.TryGetTexture(iconPath.substr(0, iconPath.rfind('.')), icon);
        }
        state.counters["loaded"] = loaded;
    }
}

} // namespace

BENCHMARK(BM_FieldFrameWhileSettling510)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FieldFrameWhileSettling510AllAtOnce)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LevelStartWorstFrame510)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelStartWorstFrame510AllAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LateFrameWhileSettling510)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LevelStartWorstFrame510Cold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LevelStartWorstFrame510ColdPrepared)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LoadEveryItemMeshAndIcon)->Unit(benchmark::kMillisecond);
