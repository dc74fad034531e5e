// Disk syncs of the save while a level is played: the bot plays the shipped level of rank 600
// (118 tuples, 354 items) headless, with the preference store writing per frame as the game's loop
// does (one commit per frame that wrote, on the writer thread). Counters per level: the frames it
// took, the frames that wrote, the store's commits and the fsync/fdatasync calls the process made
// (counted by wrapping the C library's), and the syncs per writing frame. The time is the level's
// CPU time per frame. Run with --benchmark_repetitions=5 and read the medians.
#include "Appendix/API.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Scenes/MainSceneController.hpp"
#include "Controllers/Views/GameAutoplay.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Models/Game/GameResult.hpp"
#include "Models/Game/ItemManager.hpp"
#include "UI/HudResources.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace
{
std::atomic<long> g_syncs{0};

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

// The process's own definitions come first for SQLite's calls: count them, then do them.
extern "C" int fsync(int fd)
{
    static const auto real = Next<int (*)(int)>("fsync");
    g_syncs.fetch_add(1);
    return real(fd);
}
extern "C" int fdatasync(int fd)
{
    static const auto real = Next<int (*)(int)>("fdatasync");
    g_syncs.fetch_add(1);
    return real(fd);
}

namespace
{
using SW::Controllers::Views::GameAutoplay;
using SW::Controllers::Views::GameShell;
using SW::Controllers::Views::GameView;

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// With 1 the store writes per frame as the game's loop has it; with 0 every write is its own
// commit, as before per-frame writing (for comparison).
void BM_LevelSaveSyncs354(benchmark::State& state)
{
    const bool perFrame = state.range(0) != 0;
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    double frames = 0, writingFrames = 0, commits = 0, syncs = 0;
    for (auto _ : state)
    {
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        Engine::Time::Reset();
        std::random_device device;
        const auto dir =
            std::filesystem::temp_directory_path() / ("tumble-save-bench-" + std::to_string(device()));
        std::filesystem::create_directories(dir);
        Engine::DataFolder::SetOverride(dir);
        {
            // As the game's program sets itself up: the session, the climb to the level in one
            // commit, then the frame loop writing per frame.
            GameShell::Session session(dir / Engine::PreferenceStore::CT_FILE_NAME);
            {
                Engine::PreferenceStore::BatchScope climb(Engine::PreferenceStore::Shared());
                while (SW::Appendix::Player::GetReachedLevel() < 600)
                    SW::Appendix::Player::ReachNextLevel();
            }
            Engine::Render::NullRenderer renderer;
            Engine::App app(Engine::AppSettings{540, 1170});
            app.SetRenderer(&renderer);
            Engine::PreferenceStore& store = Engine::PreferenceStore::Shared();
            std::optional<Engine::PreferenceStore::BatchScope> batching;
            if (perFrame)
                batching.emplace(store);
            bool inLevel = false, ending = false, measured = false;
            std::uint64_t commitsAtStart = 0;
            long syncsAtStart = 0;
            double cpuAtStart = 0, levelFrames = 0, levelCpu = 0;
            auto endOfFrame = app.OnEndOfFrame.Subscribe(
                [&]
                {
                    const bool wrote = store.Flush() != 0;
                    if (!inLevel)
                        return;
                    ++levelFrames;
                    writingFrames += wrote ? 1 : 0;
                    if (!ending)
                        return;
                    // The level's last frame, committed at its end like any other.
                    store.WaitUntilWritten();
                    levelCpu = ThreadSeconds() - cpuAtStart;
                    commits += static_cast<double>(store.Commits() - commitsAtStart);
                    syncs += static_cast<double>(g_syncs.load() - syncsAtStart);
                    inLevel = ending = false;
                    measured = true;
                });
            session.Attach(app);
            Engine::Resources::ResourceCache resources(&renderer);
            SW::UI::HudResources::SetCache(&resources);
            Engine::Audio::AudioDevice::Open();
            SW::Models::Game::ItemManager::Instance().LoadCatalogue();
            const auto refs = GameShell::BuildScene(&resources);
            auto* bot = refs.Canvas->GetNode()->AddComponent<GameAutoplay>();
            bot->m_levels = 1;
            auto started = GameView::OnGameStarted.Subscribe(
                [&](GameView&)
                {
                    // From the level's own first frame: what opening the game wrote is on disk.
                    store.WaitUntilWritten();
                    inLevel = true;
                    commitsAtStart = store.Commits();
                    syncsAtStart = g_syncs.load();
                    cpuAtStart = ThreadSeconds();
                });
            auto ended =
                GameView::OnGameEnded.Subscribe([&](const SW::Models::Game::GameResult&) { ending = true; });
            SW::Controllers::Scenes::MainSceneController::OpenFirstView();
            for (int i = 0; i < 60 * 600 && !bot->IsDone(); ++i)
                app.Step();
            if (!measured || bot->Reports().empty() || bot->Reports()[0].Rank != 600)
            {
                state.SkipWithError("the bot did not play the level of rank 600 to its end in ten minutes");
                break;
            }
            frames += levelFrames;
            state.SetIterationTime(levelCpu / levelFrames);
            Engine::TweenManager::Main().KillAll();
            Engine::RoutineScheduler::Main().StopAll();
            Engine::SceneManager::Reset();
            SW::UI::HudResources::SetCache(nullptr);
        }
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / n;
    state.counters["writing_frames"] = writingFrames / n;
    state.counters["commits"] = commits / n;
    state.counters["syncs"] = syncs / n;
    state.counters["syncs_per_writing_frame"] = writingFrames > 0 ? syncs / writingFrames : 0.0;
}
BENCHMARK(BM_LevelSaveSyncs354)
    ->ArgName("per_frame")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
