// From launch to the interactive home: the program's start-up scene (StartupScene, headless) on a
// save at level 12 whose consent was given (boosters are open there, so the stand-in main view stays
// up under the booster choice), until the main view has faded in and takes input.
//   RealTime: frames paced to the wall clock at 60 per second, as on a phone; the time is wall time.
//   Virtual:  the virtual clock of headless runs (1/60 s a frame); the time is the CPU cost of the
//             whole start-up, the counter "home_s" the start-up's length in the game's seconds.
// Counters: "activated_s" the moment the main scene took over, "home_s" the moment the home took
// input, "worst_frame_ms" the costliest frame. Run with --benchmark_repetitions=5 and read the
// medians. With SDL_VIDEODRIVER=offscreen the frames draw through the GL renderer (on a machine
// without a GPU that is software rendering, whose first frame of the main scene is slow); with
// SDL_VIDEODRIVER=dummy through the null renderer.
#include "Appendix/API.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Privacy.hpp"
#include "Controllers/Scenes/ServiceHooks.hpp"
#include "Controllers/Scenes/StartupScene.hpp"
#include "Controllers/Scenes/StartupSceneController.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Display.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Framework/UI/UIView.hpp"
#include "UI/HudResources.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using SW::Appendix::Privacy;
using SW::Controllers::Views::GameShell;

struct Launch
{
    double Seconds = 0;   // launch to the interactive home (wall or game time)
    double Activated = 0; // launch to the main scene's take-over
    double WorstFrameMs = 0;
};

class Save
{
public:
    Save()
    {
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path() / ("tumble-startup-bench-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
        Engine::DataFolder::SetOverride(m_dir);
        GameShell::Session session(m_dir / Engine::PreferenceStore::CT_FILE_NAME);
        while (SW::Appendix::Player::GetReachedLevel() < 12)
            SW::Appendix::Player::ReachNextLevel();
        Privacy::SetConsent(Privacy::ConsentType::Ads, Privacy::Consent::Agree, false);
        Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Agree, false);
    }
    ~Save()
    {
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

// One launch of the program on the save, as GameShell::Main makes it.
Launch RunLaunch(const Save& save, bool realTime)
{
    // Only what went wrong shows beside the figures.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Engine::SceneManager::Reset();
    Engine::Time::Reset();
    std::unique_ptr<Engine::Platform::Display> display;
    std::string error;
    const bool gl = Engine::Platform::Display::TryCreate({540, 1170, true, true, {}}, display, error);
    if (!gl && !Engine::Platform::Display::TryCreate({540, 1170, true, false, {}}, display, error))
        throw std::runtime_error("no display for the start-up benchmark: " + error);
    GameShell::Session session(save.Dir() / Engine::PreferenceStore::CT_FILE_NAME);
    Launch result;
    {
        Engine::AppSettings settings{540, 1170};
        settings.RealTime = realTime;
        Engine::App app(settings);
        display->AttachTo(app);
        session.Attach(app);
        Engine::Resources::ResourceCache resources(&display->GetRenderer());
        SW::UI::HudResources::SetCache(&resources);
        std::shared_ptr<Engine::Resources::FontAtlas> font;
        if (resources.TryGetFont("Comfortaa-Bold", font))
            Engine::UI::Text::SetDefaultFont(font.get());
        Engine::Audio::AudioDevice::Open();

        bool homeReady = false;
        std::vector<Engine::EventToken> tokens;
        SW::Controllers::Scenes::StartupScene::Register(
            &resources, SW::Controllers::Scenes::ServiceHooks(),
            [&](const SW::Controllers::Scenes::GameScene::Refs& refs)
            {
                std::vector<Norva::UI::UIView*> views;
                refs.Canvas->GetNode()->GetComponentsInChildren<Norva::UI::UIView>(views, true);
                for (Norva::UI::UIView* view : views)
                    if (view->Id() == "main")
                        tokens.push_back(view->OnViewOpened.Subscribe([&] { homeReady = true; }));
            });
        const Clock::time_point began = Clock::now();
        const double beganGame = Engine::Time::UnscaledTime();
        auto elapsed = [&]
        {
            return realTime ? std::chrono::duration<double>(Clock::now() - began).count()
                            : Engine::Time::UnscaledTime() - beganGame;
        };
        if (Engine::SceneManager::LoadScene(SW::Controllers::Scenes::StartupScene::CT_SCENE_NAME) == nullptr)
            throw std::runtime_error("the start-up scene is not registered");
        std::optional<double> activated;
        for (int frame = 0; frame < 60 * 20 && !homeReady; ++frame)
        {
            if (realTime)
                app.Step();
            else
                app.Step(1.0f / 60.0f);
            result.WorstFrameMs = std::max(result.WorstFrameMs, app.LastTimings().Total);
            Engine::Scene* main = Engine::SceneManager::GetSceneByName(
                SW::Controllers::Scenes::StartupSceneController::CT_MAIN_SCENE);
            if (!activated && main != nullptr && main->IsActivated())
                activated = elapsed();
        }
        if (!homeReady)
            throw std::runtime_error("the home never became interactive (main scene " +
                                     std::string(activated ? "active" : "not active") + ")");
        result.Seconds = elapsed();
        result.Activated = activated.value_or(0.0);
        tokens.clear();
        Engine::SceneManager::Reset();
        Engine::UI::Text::SetDefaultFont(nullptr);
        SW::UI::HudResources::SetCache(nullptr);
    }
    Norva::Features::Localization::LocaleManager::Reset();
    return result;
}

void Report(benchmark::State& state, const std::vector<Launch>& launches)
{
    double activated = 0, worst = 0, seconds = 0;
    for (const Launch& l : launches)
    {
        activated += l.Activated;
        worst = std::max(worst, l.WorstFrameMs);
        seconds += l.Seconds;
    }
    const double n = static_cast<double>(launches.size());
    state.counters["activated_s"] = activated / n;
    state.counters["worst_frame_ms"] = worst;
    state.counters["home_s"] = seconds / n;
}

void BM_StartupToHome_RealTime(benchmark::State& state)
{
    Save save;
    std::vector<Launch> launches;
    for (auto _ : state)
    {
        launches.push_back(RunLaunch(save, true));
        state.SetIterationTime(launches.back().Seconds);
    }
    Report(state, launches);
}
BENCHMARK(BM_StartupToHome_RealTime)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupToHome_Virtual(benchmark::State& state)
{
    Save save;
    std::vector<Launch> launches;
    for (auto _ : state)
        launches.push_back(RunLaunch(save, false));
    Report(state, launches);
}
BENCHMARK(BM_StartupToHome_Virtual)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
