// The rankings panel of the game's own scene (GameShell::BuildScene, headless, null renderer) with
// a 1,000-row ranking: filling the list (the ranking handed over and the frame that shows it), a
// frame while the list is flung through (cells rebound as rows scroll in), and a frame of the same
// scene standing still, for comparison. Run with --benchmark_repetitions=5 and read the medians.
#include "Appendix/API/Leaderboard.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Controllers/Views/LeaderboardListView.hpp"
#include "Controllers/Views/LeaderboardView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudResources.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace
{
using SW::Controllers::Views::GameShell;
using SW::Controllers::Views::LeaderboardView;
using SW::Controllers::Views::MainView;
using SW::Controllers::Views::NavPanel;

constexpr float CT_FRAME = 1.0f / 60.0f;

// Everything one benchmark needs, built in the constructor and torn down in the destructor. Both
// reset process-wide state (tweens, routines, the scene, the data folder, the default font), so
// two of these must not be alive at once. The renderer is declared before the app and the resource
// cache, which are given its address, so it is destroyed after them.
struct Rankings
{
    std::filesystem::path dir;
    std::unique_ptr<GameShell::Session> session;
    Engine::Render::NullRenderer renderer;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::Resources::ResourceCache> resources;
    std::shared_ptr<Engine::Resources::FontAtlas> font;
    GameShell::SceneRefs refs;
    // Borrowed from the built scene, which the destructor resets, so it must not be used past that
    // point.
    LeaderboardView* view = nullptr;
    SW::Appendix::Leaderboard board;

    Rankings()
    {
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
        // Benchmarks share one process, so whatever an earlier one left running is cleared before
        // a new scene is built.
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        std::random_device device;
        // The random suffix gives each instance a folder of its own, so a run starts without
        // another run's preferences.
        dir = std::filesystem::temp_directory_path() / ("tumble-rankings-bench-" + std::to_string(device()));
        std::filesystem::create_directories(dir);
        Engine::DataFolder::SetOverride(dir);
        session = std::make_unique<GameShell::Session>(dir / "prefs.db");
        app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        app->SetRenderer(&renderer);
        session->Attach(*app);
        resources = std::make_unique<Engine::Resources::ResourceCache>(&renderer);
        SW::UI::HudResources::SetCache(resources.get());
        // The text default is a raw pointer, so the font member keeps the atlas alive until the
        // destructor clears that default.
        if (resources->TryGetFont("default", font))
            Engine::UI::Text::SetDefaultFont(font.get());
        refs = GameShell::BuildScene(resources.get());
        while (SW::Appendix::Player::GetReachedLevel() < 30)
            SW::Appendix::Player::ReachNextLevel();
        // Offline (no backend address): the panel's own request fails at once, and the bench hands
        // it its ranking.
        refs.UI->OpenView(MainView::CT_VIEW_ON_PANEL, NavPanel::Leaderboards);
        // 90 steps of 1/60 s are 1.5 simulated seconds for the panel to open, spent before
        // anything is timed.
        for (int i = 0; i < 90; ++i)
            app->Step(CT_FRAME);
        auto* main = dynamic_cast<MainView*>(refs.UI->GetView(MainView::CT_VIEW_ID));
        view = dynamic_cast<LeaderboardView*>(main->Panel(NavPanel::Leaderboards));
        board.PlayerRank = 4200;
        board.PlayerScore = 12;
        // Row 0 gets 1 and 30000, row 999 gets 1000 and 30000 - 6993 = 23007, so the rows arrive
        // in order. The player's rank of 4200 lies beyond them.
        for (int i = 0; i < 1000; ++i)
            board.Rows.emplace_back("user-" + std::to_string(i), "Player " + std::to_string(i), "team",
                                    "Team " + std::to_string(i % 40), i + 1, 30000 - i * 7, 100);
    }
    // Users go before what they use: animations and the scene first, then the app, then the global
    // font and cache pointers, and only then the resources behind them. The session goes before
    // its folder is deleted.
    ~Rankings()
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
        // With an error code the removal reports failure without throwing, which in a destructor
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};
} // namespace

static void BM_LeaderboardFill1000Rows(benchmark::State& state)
{
    // Built outside the loop, so the scene's set-up is not timed.
    Rankings r;
    for (auto _ : state)
    {
        r.view->RefreshLeaderboard(r.board);
        r.app->Step(CT_FRAME);
    }
    state.counters["cells"] = static_cast<double>(r.view->m_listView->CellCount());
    state.counters["footer"] = r.view->IsFooterShown() ? 1 : 0;
}
BENCHMARK(BM_LeaderboardFill1000Rows)->Unit(benchmark::kMillisecond);

static void BM_LeaderboardScrollFrame(benchmark::State& state)
{
    Rankings r;
    r.view->RefreshLeaderboard(r.board);
    r.app->Step(CT_FRAME);
    auto* list = r.view->m_listView;
    // The largest cell count seen on any frame, since the count may change as rows pass.
    std::size_t most = 0;
    float direction = 1.0f;
    for (auto _ : state)
    {
        // Between the two limits the direction is kept, so the list runs back and forth for as
        // many iterations as are asked for.
        if (list->CurrentPosition() > 985.0f)
            direction = -1.0f;
        else if (list->CurrentPosition() < 1.0f)
            direction = 1.0f;
        // Set anew each frame so the fling cannot die down; 6000 per second is about 100 per 1/60
        // s frame.
        list->Scroller->SetVelocity({0, direction * 6000.0f});
        r.app->Step(CT_FRAME);
        most = std::max(most, list->CellCount());
    }
    state.counters["cells"] = static_cast<double>(most);
}
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMillisecond);

static void BM_LeaderboardStillFrame(benchmark::State& state)
{
    Rankings r;
    r.view->RefreshLeaderboard(r.board);
    // Takes the frame that shows the new ranking out of the timed loop.
    r.app->Step(CT_FRAME);
    for (auto _ : state)
        r.app->Step(CT_FRAME);
}
BENCHMARK(BM_LeaderboardStillFrame)->Unit(benchmark::kMillisecond);
