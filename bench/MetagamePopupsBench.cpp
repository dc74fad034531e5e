// The home screen's metagame popups and reward overlay, in the game's own scene (GameShell::BuildScene,
// headless, null renderer): the time from the tap on a badge to the end of the popup's first animated
// frame (its fade and open animation under way), in wall time. "First" builds the popup on that tap
// (it is made the first time it is asked for), "again" opens it once it exists. Run with
// --benchmark_repetitions=5 and read the medians.
#include "Appendix/Player.hpp"
#include "Controllers/Views/CoinChallengePopup.hpp"
#include "Controllers/Views/DailyGiftPopup.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/LevelChestPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/StarChestPopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Controllers/Views/WeeklyChallengePopup.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Reachability.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"
#include "UI/HudResources.hpp"
#include "UI/MissionBadge.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/WeeklyChallengeBadge.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace
{
using WallClock = std::chrono::steady_clock;
using namespace SW::Controllers::Views;
using Norva::Features::Metagameplay::StarChestLedger;
using Norva::Features::Metagameplay::WeeklyChallengeLedger;

// One step of game time, given to both the game clock and the app; the reported times come from
// WallClock, so this sets how far an animation moves per frame, not how long a frame takes.
constexpr float kFrame = 1.0f / 60.0f;

// A complete game session that tests drive by hand. The engine's managers, clock, data folder and
// HUD cache are global, so only one Home may live at a time: the constructor resets them and the
// destructor puts them back. The renderer is declared before the app and the resource cache, which
// hold its address, so it outlives both.
struct Home
{
    std::filesystem::path dir;
    Engine::Render::NullRenderer renderer;
    std::unique_ptr<GameShell::Session> session;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::Resources::ResourceCache> resources;
    std::shared_ptr<Engine::Resources::FontAtlas> font;
    GameShell::SceneRefs refs;

    Home()
    {
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        Engine::Time::Reset();
        // A Friday: the weekend's coin challenge runs.
        Engine::Clock::SetNow(1'800'000'000.0);
        Engine::Reachability::SetForced(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        std::random_device device;
        // The random suffix gives each Home its own folder, so prefs.db starts empty and progress
        // from an earlier run can't change which popups open.
        dir = std::filesystem::temp_directory_path() / ("tumble-popups-bench-" + std::to_string(device()));
        std::filesystem::create_directories(dir);
        Engine::DataFolder::SetOverride(dir);
        session = std::make_unique<GameShell::Session>(dir / "prefs.db");
        app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        app->SetRenderer(&renderer);
        session->Attach(*app);
        resources = std::make_unique<Engine::Resources::ResourceCache>(&renderer);
        SW::UI::HudResources::SetCache(resources.get());
        // The text system gets a raw pointer, so the font member keeps the atlas alive until the
        // destructor has cleared that default.
        if (resources->TryGetFont("default", font))
            Engine::UI::Text::SetDefaultFont(font.get());
        refs = GameShell::BuildScene(resources.get());
        while (SW::Appendix::Player::GetReachedLevel() < 40)
            SW::Appendix::Player::ReachNextLevel();
        // The introduction is marked as shown before the main view opens; the intro popup's target
        // clears the mark again in its Prepare.
        WeeklyChallengeLedger::Sync();
        WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
        refs.UI->OpenView(MainView::CT_VIEW_ID);
        Until([&] { return Ready(MainView::CT_VIEW_ID); }, 5.0f);
    }
    // Order matters: tweens and routines stop before the scene they act on goes, the raw font and
    // cache pointers are cleared before the cache is freed, and the session goes before the folder
    // holding its prefs.db is deleted.
    ~Home()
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
        Engine::Reachability::SetForced(std::nullopt);
        Engine::Clock::UseSystemTime();
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Needs the main view to exist, as it does after the constructor: neither cast is checked for
    // null.
    HomeView& HomePanel()
    {
        return *dynamic_cast<HomeView*>(
            dynamic_cast<MainView*>(refs.UI->GetView(MainView::CT_VIEW_ID))->Panel(NavPanel::Home));
    }
    // Stricter than the test in TimeOpening: the view must also accept input and not be closing,
    // so this turns true only once it can be used.
    bool Ready(const char* id)
    {
        Norva::UI::UIView* view = refs.UI->GetView(id);
        return view != nullptr && view->IsOpened() && !view->IsClosing() && view->Group()->Interactable;
    }
    void Frame()
    {
        Engine::Clock::Advance(kFrame);
        app->Step(kFrame);
    }
    // Steps frames until the condition holds or the game time runs out; 3.0 seconds is about 180
    // frames, however long they take in wall time. The condition is tested before each frame, so
    // one that already holds costs none, and once more after the last.
    bool Until(const std::function<bool()>& done, float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    // Goes through scripted input at the centre of the button's on-screen rectangle instead of
    // calling its handler. Callers must step frames afterwards for the tap to take effect.
    void Tap(Engine::UI::Button* button)
    {
        Engine::Input::Scripted().Tap(
            button->GetNode()->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center(), 1);
    }
};

// Badge is a function, not a stored button, because each Home builds its own scene and a kept
// pointer would dangle. Prepare sets the saved state that decides which popup the tap opens, and
// runs before the clock starts.
struct Target
{
    const char* Id;
    std::function<void()> Prepare;
    std::function<Engine::UI::Button*(HomeView&)> Badge;
};

// The index isn't checked: it must be 0 to 5, matching DenseRange(0, 5) in both registrations, so
// a new entry needs both ranges widened. Entries 4 and 5 tap the same badge and differ only in the
// introduction flag that Prepare sets.
const Target& TargetOf(int index)
{
    static const Target targets[] = {
        {DailyGiftPopup::CT_VIEW_ID, [] {}, [](HomeView& h) { return h.m_dailyGiftBadge->m_button; }},
        {LevelChestPopup::CT_VIEW_ID, [] {}, [](HomeView& h) { return h.m_levelChestBadge->m_button; }},
        {StarChestPopup::CT_VIEW_ID, [] {}, [](HomeView& h) { return h.m_starChestBadge->m_button; }},
        {CoinChallengePopup::CT_VIEW_ID, [] {}, [](HomeView& h) { return h.m_coinChallengeBadge->m_button; }},
        {WeeklyChallengeIntroPopup::CT_VIEW_ID,
         []
         {
             auto state = WeeklyChallengeLedger::GetCurrentState();
             state.m_displayedIntroduction = false;
             WeeklyChallengeLedger::SaveState(state, false);
         },
         [](HomeView& h) { return h.m_weeklyChallengeBadge->m_button; }},
        {WeeklyChallengePopup::CT_VIEW_ID, [] { WeeklyChallengeLedger::MarkIntroductionAsDisplayed(); },
         [](HomeView& h) { return h.m_weeklyChallengeBadge->m_button; }},
    };
    return targets[index];
}

// From the tap to the end of the frame that first shows the popup under way; false when it did not open.
bool TimeOpening(Home& home, const Target& target, double& milliseconds)
{
    Norva::UI::UIView* view = nullptr;
    // Found before the clock starts, so the lookup isn't counted.
    Engine::UI::Button* badge = target.Badge(home.HomePanel());
    const auto start = WallClock::now();
    home.Tap(badge);
    // Gives up after 30 frames, half a second of game time, leaving milliseconds unwritten.
    for (int frame = 0; frame < 30; ++frame)
    {
        home.Frame();
        // Looked up without building: the tap builds it.
        if (view == nullptr && home.refs.UI->IsBuilt(target.Id))
            view = home.refs.UI->GetView(target.Id);
        // Being opened isn't enough: the fade must have raised the alpha above zero. The test
        // follows a whole frame, so a popup seen in the second frame is charged for the tap and
        // both frames.
        if (view != nullptr && view->IsOpened() && view->Group()->Alpha > 0.0f)
        {
            milliseconds = std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
            return true;
        }
    }
    return false;
}

// Lets the opening finish before closing, then waits until the view is no longer open, so the next
// tap starts from a closed popup.
void CloseAll(Home& home, const Target& target)
{
    home.Until([&] { return home.Ready(target.Id); }, 3.0f);
    home.refs.UI->CloseView(target.Id);
    home.Until([&] { return !home.refs.UI->GetView(target.Id)->IsOpened(); }, 3.0f);
}

// Builds a new Home in each iteration, since a popup is constructed only once per scene and a
// second tap would measure a reopening.
void BM_PopupFirstOpening(benchmark::State& state)
{
    const Target& target = TargetOf(static_cast<int>(state.range(0)));
    state.SetLabel(target.Id);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto home = std::make_unique<Home>();
        target.Prepare();
        state.ResumeTiming();
        double ms = 0;
        if (!TimeOpening(*home, target, ms))
        {
            state.SkipWithError("the popup did not open");
            return;
        }
        // The benchmark library expects seconds: 12 ms is passed as 0.012.
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        // Torn down while timing is paused, which keeps the cost out of the CPU time column; the
        // manual time excludes it anyway.
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopupFirstOpening)
    ->DenseRange(0, 5)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_PopupOpeningAgain(benchmark::State& state)
{
    const Target& target = TargetOf(static_cast<int>(state.range(0)));
    state.SetLabel(target.Id);
    Home home;
    target.Prepare();
    double ms = 0;
    // This untimed opening builds the popup, so the loop below measures reopening alone.
    if (!TimeOpening(home, target, ms))
    {
        state.SkipWithError("the popup did not open");
        return;
    }
    CloseAll(home, target);
    for (auto _ : state)
    {
        // Repeated each time because an opening may have changed the saved state the target relies
        // on.
        target.Prepare();
        if (!TimeOpening(home, target, ms))
        {
            state.SkipWithError("the popup did not open");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        CloseAll(home, target);
    }
}
BENCHMARK(BM_PopupOpeningAgain)
    ->DenseRange(0, 5)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The star chest's reward overlay, from the tap on its claimable badge.
void BM_ChestOverlayOpening(benchmark::State& state)
{
    Home home;
    for (auto _ : state)
    {
        // Crediting a full threshold makes the chest claimable, so this tap brings up the reward
        // overlay; without it the same badge opens StarChestPopup, as in target 2.
        StarChestLedger::CreditStars(StarChestLedger::CurrentThreshold(), true);
        const auto start = WallClock::now();
        home.Tap(home.HomePanel().m_starChestBadge->m_button);
        SW::UI::Rewards::RewardOverlay* overlay = nullptr;
        for (int frame = 0; frame < 30 && overlay == nullptr; ++frame)
        {
            home.Frame();
            overlay = Engine::SceneManager::FindObjectOfType<SW::UI::Rewards::RewardOverlay>();
        }
        if (overlay == nullptr)
        {
            state.SkipWithError("the overlay did not open");
            return;
        }
        home.Frame(); // its first animated frame
        state.SetIterationTime(std::chrono::duration<double>(WallClock::now() - start).count());
        // Collected, so that the next one is due again.
        home.Until([&] { return overlay->IsClickable(); }, 3.0f);
        overlay->OnOverlayClicked();
        home.Until([&] { return overlay->IsClickable(); }, 4.0f);
        overlay->OnOverlayClicked();
        // The old overlay must be gone before the next iteration, or the search there would find
        // it at once and stop the clock too early.
        home.Until(
            [&]
            { return Engine::SceneManager::FindObjectOfType<SW::UI::Rewards::RewardOverlay>() == nullptr; },
            3.0f);
    }
}
BENCHMARK(BM_ChestOverlayOpening)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
