// Speed of the play field: a frame of a 170-tuple level (510 items) while the pile settles, the start
// of a level up to the first frame with every item spawned, and loading every item mesh and icon.
// Run with --benchmark_repetitions=5 and read the medians.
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

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace
{
using Clock = std::chrono::steady_clock;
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

    // What the game view does with the start event: fit the box, then a prop per item, spawned.
    void StartLevel(int tuples, std::int32_t seed)
    {
        Engine::Random::InitState(seed);
        const auto standard = ItemManager::Instance().GetStandardClasses(std::vector<ItemType>{});
        std::vector<ItemPtr> items;
        for (int t = 0; t < tuples; ++t)
        {
            const ItemType type = standard[static_cast<std::size_t>(t * 37) % standard.size()]->Type;
            for (int k = 0; k < 3; ++k)
                items.push_back(std::make_shared<Item>(type));
        }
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
};

// Per frame, while the whole pile is awake: 2 s of frames after the items were dropped in.
void BM_FieldFrameWhileSettling510(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        Scene scene;
        scene.StartLevel(170, seed++);
        scene.app->RunFrames(10);
        const int frames = 120;
        const auto start = Clock::now();
        scene.app->RunFrames(frames);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds / frames);
        state.counters["awake"] = scene.field->World().AwakeBodyCount();
    }
}

// From the start event to the end of the first frame with every item spawned; the meshes are loaded
// (the field keeps them from the level before).
void BM_StartToAllSpawned510(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Scene scene;
    scene.StartLevel(170, 1);
    std::int32_t seed = 2;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.field->StopForGame();
        scene.field->ClearAllItems();
        scene.app->Step();
        state.ResumeTiming();
        scene.StartLevel(170, seed++);
        scene.app->Step();
    }
}

// The same for the first level of a run: every template and mesh made on the way.
void BM_StartToAllSpawned510Cold(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    std::int32_t seed = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        scene->StartLevel(170, seed++);
        scene->app->Step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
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
BENCHMARK(BM_StartToAllSpawned510)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToAllSpawned510Cold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadEveryItemMeshAndIcon)->Unit(benchmark::kMillisecond);
