#include "Controllers/Views/GameShell.hpp"

#include "Appendix/API.hpp"
#include "Appendix/BoosterManager.hpp"
#include "Appendix/MetagameServices.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/GameAutoplay.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameShellView.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/GameViewTemplate.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Engine/App/App.hpp"
#include "Engine/App/FrameStats.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Display.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/Image.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/FX/Particles/ParticleManager.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/HudResources.hpp"
#include "UI/InfoBubbleOverlay.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace SW::Controllers::Views
{
using namespace Engine;

namespace
{
constexpr std::string_view kTag = "[QT4]";
// A run whose bot has done nothing for this long (virtual seconds) is stuck.
constexpr double CT_STALL_SECONDS = 180.0;

template <typename T> bool ParseNumber(std::string_view text, T& out)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        const std::string copy(text);
        char* end = nullptr;
        out = static_cast<T>(std::strtod(copy.c_str(), &end));
        return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
    }
    else
    {
        const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }
}

void PrintUsage(std::FILE* out)
{
    std::fprintf(
        out,
        "usage: tumble [options]\n"
        "  --headless               no window; a virtual clock that runs as fast as it can\n"
        "  --size WxH               screen size in pixels (default 540x1170)\n"
        "  --safe-area T[,B[,L,R]]  unsafe screen borders in pixels\n"
        "  --data-dir DIR           where the game keeps its save\n"
        "  --settings FILE          backend address and secrets (default: settings.json in the data folder)\n"
        "  --autoplay [greedy|random]  a bot plays the levels through the screen\n"
        "  --levels N               stop after N finished levels\n"
        "  --seconds S              stop after S seconds\n"
        "  --frames N               stop after N frames\n"
        "  --shot WHEN:PATH         a PNG at start, bar, win, lose or after a number of seconds\n"
        "  --screenshot PATH [--at SECONDS]  the same as --shot SECONDS:PATH (default 0: the first frame)\n"
        "  --seed N                 seed of the shared random sequence\n"
        "  --rank N                 raise the save's reached level to N first\n"
        "  --bench                  print the median CPU cost of a frame at the end\n"
        "  --stats                  print the median draw calls, triangles and phase times at the end\n"
        "  --demo engine|items|widgets|field  run a demo instead of the game (tumble --demo engine --help)\n");
}

bool ShotDue(GameShell::Shot& shot, double elapsed)
{
    using Norva::UI::UIManager;
    UIManager* ui = UIManager::Instance();
    auto readyPopup = [ui](const char* id)
    {
        Norva::UI::UIView* view = ui != nullptr ? ui->GetView(id) : nullptr;
        return view != nullptr && view->IsOpened() && !view->IsClosing() && view->Group() != nullptr &&
               view->Group()->Interactable;
    };
    auto* game = ui != nullptr ? dynamic_cast<GameView*>(ui->GetView(GameView::CT_VIEW_ID)) : nullptr;
    if (shot.When == "start")
        return game != nullptr && game->IsOpened() && game->IsTimerRunning() && game->Gameplay() != nullptr &&
               game->Gameplay()->StorageBarCount() == 0 && game->IsEventQueueIdle();
    if (shot.When == "bar")
        return game != nullptr && game->Gameplay() != nullptr && game->Gameplay()->Playing() &&
               game->Gameplay()->StorageBarCount() >= 5 && game->IsEventQueueIdle();
    if (shot.When == "win")
        return readyPopup(GameWinPopup::CT_VIEW_ID);
    if (shot.When == "lose")
        return readyPopup(GameLosePopup::CT_VIEW_ID);
    double at = 0;
    return ParseNumber(std::string_view(shot.When), at) && elapsed + 1e-6 >= at;
}
} // namespace

struct GameShell::Session::Services
{
    Norva::Features::Timers::TimerManager Timers;
    Norva::Features::Lives::LivesManager Lives;
    Appendix::BoosterManager Boosters;
};

GameShell::Session::Session(const std::filesystem::path& preferenceFile)
{
    PreferenceStore::OpenShared(preferenceFile);
    // The game locale and the string language before any text is made.
    Norva::Features::Localization::LocaleManager::Warmup();
    Norva::Features::Economy::Wallet::CreditCurrencyInitialBalancesEventually();
    Appendix::MetagameServices::Install();
    m_services = std::make_unique<Services>();
    m_services->Timers.Start();
    m_services->Lives.OnEnable();
    m_services->Boosters.OnEnable();
    // The first pass settles what ended while the game was closed (lives regenerated ...).
    m_services->Timers.Tick();
}

GameShell::Session::~Session()
{
    m_services->Timers.OnApplicationQuit();
    m_services->Boosters.OnDisable();
    m_services->Lives.OnDisable();
    m_services.reset();
    Appendix::MetagameServices::Uninstall();
    PreferenceStore::CloseShared();
}

void GameShell::Session::Update(double realDeltaSeconds)
{
    m_services->Timers.Update(realDeltaSeconds);
}

GameShell::SceneRefs GameShell::BuildScene(Resources::ResourceCache* resources)
{
    SceneRefs refs;
    Scene* scene = SceneManager::ActiveScene();
    Node* services = scene->CreateNode("Services");
    services->AddComponent<Norva::Sound::SoundManager>();
    services->AddComponent<Norva::FX::HapticManager>();
    services->AddComponent<Norva::FX::Particles::ParticleManager>();
    refs.Field = Controllers::Game::PlaygroundManager::Create(nullptr, resources);

    Node* canvasNode = scene->CreateNode("Canvas");
    refs.Canvas = canvasNode->AddComponent<Engine::UI::Canvas>();
    canvasNode->AddComponent<Engine::UI::CanvasScaler>()->MatchWidthOrHeight = 0.0f;
    Node* views = canvasNode->CreateChild("Views");
    views->AddComponent<Engine::UI::RectTransform>()->Stretch();
    // Later views draw on top: the screens first, then the popups.
    GameShellView::Build(views);
    refs.Game = GameViewTemplate::Build(views);
    BoosterPopup::Build(views);
    PausePopup::Build(views);
    GameLosePopup::Build(views);
    GameWinPopup::Build(views);
    PerkBuyPopup::Build(views);
    if (auto popup = SW::UI::ActionPopup::CreateTemplate("p_generic"))
        popup->Instantiate(views);
    refs.Field->SetPickingArea(refs.Game->m_pickingArea);

    // Info bubbles over the views.
    Node* infoLayer = scene->CreateNode("InfoLayer");
    infoLayer->AddComponent<Engine::UI::Canvas>()->SortingOrder = 5;
    infoLayer->AddComponent<Engine::UI::CanvasScaler>()->MatchWidthOrHeight = 0.0f;
    Node* infoContainer = infoLayer->CreateChild("Container");
    infoContainer->AddComponent<Engine::UI::RectTransform>()->Stretch();
    auto* overlays = scene->CreateNode("OverlayManager")->AddComponent<Norva::UI::OverlayManager>();
    overlays->m_container = infoContainer;
    overlays->m_infoBubbleOverlayTemplate = SW::UI::InfoBubbleOverlay::CreateTemplate();

    refs.UI = canvasNode->AddComponent<Norva::UI::UIManager>();
    refs.UI->m_targetCanvas = refs.Canvas;
    refs.UI->RefreshViews();
    return refs;
}

bool GameShell::ParseOptions(int argc, const char* const* argv, Options& o, std::string& error)
{
    std::string screenshotPath;
    double screenshotAt = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out)
        {
            if (i + 1 >= argc)
            {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless")
            o.Headless = true;
        else if (arg == "--bench")
            o.Bench = true;
        else if (arg == "--stats")
            o.Stats = true;
        else if (arg == "--autoplay")
        {
            o.Autoplay = true;
            if (i + 1 < argc &&
                (std::string_view(argv[i + 1]) == "greedy" || std::string_view(argv[i + 1]) == "random"))
                o.RandomBot = std::string_view(argv[++i]) == "random";
        }
        else if (arg == "--size")
        {
            if (!value(v))
                return false;
            if (!Platform::Display::TryParseSize(v, o.Width, o.Height))
            {
                error = "--size wants WxH, such as 540x1170";
                return false;
            }
        }
        else if (arg == "--levels")
        {
            if (!value(v) || !ParseNumber(v, o.Levels) || o.Levels < 1)
            {
                error = error.empty() ? "--levels wants a positive whole number" : error;
                return false;
            }
        }
        else if (arg == "--seconds")
        {
            double seconds = 0;
            if (!value(v) || !ParseNumber(v, seconds) || seconds <= 0)
            {
                error = error.empty() ? "--seconds wants a positive number" : error;
                return false;
            }
            o.Seconds = seconds;
        }
        else if (arg == "--rank")
        {
            int rank = 0;
            if (!value(v) || !ParseNumber(v, rank) || rank < 1 || rank > 100000)
            {
                error = error.empty() ? "--rank wants a level number" : error;
                return false;
            }
            o.Rank = rank;
        }
        else if (arg == "--seed")
        {
            int seed = 0;
            if (!value(v) || !ParseNumber(v, seed))
            {
                error = error.empty() ? "--seed wants a whole number" : error;
                return false;
            }
            o.Seed = seed;
        }
        else if (arg == "--data-dir")
        {
            if (!value(v))
                return false;
            o.DataDir = v;
        }
        else if (arg == "--settings")
        {
            // Read by Settings::Load.
            if (!value(v))
                return false;
        }
        else if (arg.starts_with("--settings="))
        {
        }
        else if (arg == "--frames")
        {
            long frames = 0;
            if (!value(v) || !ParseNumber(v, frames) || frames < 1)
            {
                error = error.empty() ? "--frames wants a positive whole number" : error;
                return false;
            }
            o.Frames = frames;
        }
        else if (arg == "--screenshot")
        {
            if (!value(v))
                return false;
            screenshotPath = std::string(v);
        }
        else if (arg == "--at")
        {
            if (!value(v) || !ParseNumber(v, screenshotAt) || screenshotAt < 0)
            {
                error = error.empty() ? "--at wants seconds" : error;
                return false;
            }
        }
        else if (arg == "--shot")
        {
            if (!value(v))
                return false;
            const auto colon = v.find(':');
            double seconds = 0;
            const std::string_view when =
                colon == std::string_view::npos ? std::string_view() : v.substr(0, colon);
            if (colon == std::string_view::npos || colon + 1 >= v.size() ||
                !(when == "start" || when == "bar" || when == "win" || when == "lose" ||
                  ParseNumber(when, seconds)))
            {
                error = "--shot wants WHEN:PATH with WHEN start, bar, win, lose or seconds";
                return false;
            }
            o.Shots.push_back({std::string(when), std::string(v.substr(colon + 1)), false});
        }
        else if (arg == "--safe-area")
        {
            if (!value(v))
                return false;
            Platform::SafeAreaInsets insets;
            if (!Platform::Display::TryParseSafeArea(v, insets))
            {
                error = "--safe-area wants pixels: TOP[,BOTTOM[,LEFT,RIGHT]]";
                return false;
            }
            o.SafeTop = insets.Top;
            o.SafeBottom = insets.Bottom;
            o.SafeLeft = insets.Left;
            o.SafeRight = insets.Right;
        }
        else if (arg == "--help" || arg == "-h")
        {
            PrintUsage(stdout);
            std::exit(0);
        }
        else
        {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    if (!screenshotPath.empty())
        o.Shots.push_back({std::to_string(screenshotAt), screenshotPath, false});
    return true;
}

int GameShell::Main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "tumble: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (!options.DataDir.empty())
        DataFolder::SetOverride(options.DataDir);

    // The platform: a window, an offscreen GL surface for screenshots, or nothing at all.
    std::unique_ptr<Platform::Display> display;
    if (!Platform::Display::TryCreate({options.Width, options.Height, options.Headless, !options.Shots.empty(),
                                       {options.SafeTop, options.SafeBottom, options.SafeLeft, options.SafeRight}},
                                      display, error))
    {
        std::fprintf(stderr, "tumble: %s\n", error.c_str());
        return 1;
    }
    Render::Renderer* renderer = &display->GetRenderer();

    // Storage-backed services first: everything below reads the save.
    Settings::SetCurrent(Settings::Load(argc, argv));
    if (options.Seed)
        Random::InitState(*options.Seed);
    // A headless run keeps the wall clock in step with its virtual frames.
    const double clockStart = static_cast<double>(Clock::NowUnix());
    if (options.Headless)
        Clock::SetNow(clockStart);
    // A save the game cannot use (read-only, a folder in its place ...) ends the run with one line;
    // a damaged one has already been moved aside by the store.
    std::optional<Session> openedSession;
    try
    {
        openedSession.emplace(DataFolder::Get() / PreferenceStore::CT_FILE_NAME);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "tumble: the save cannot be used: %s\n", e.what());
        return 3;
    }
    Session& session = *openedSession;
    Appendix::Player::Warmup();
    if (options.Rank)
        while (Appendix::Player::GetReachedLevel() < *options.Rank)
            Appendix::Player::ReachNextLevel();

    int exitCode = 0;
    {
        AppSettings appSettings;
        appSettings.Width = Screen::Width();
        appSettings.Height = Screen::Height();
        App app(appSettings);
        display->AttachTo(app);

        Resources::ResourceCache resources(renderer);
        SW::UI::HudResources::SetCache(&resources);
        std::shared_ptr<Resources::FontAtlas> font;
        if (resources.TryGetFont("Comfortaa-Bold", font) || resources.TryGetFont("bold", font) ||
            resources.TryGetFont("default", font))
            Engine::UI::Text::SetDefaultFont(font.get());
        Audio::AudioDevice::Open();

        const SceneRefs refs = BuildScene(&resources);
        Node* canvasNode = refs.Canvas->GetNode();

        GameAutoplay* bot = nullptr;
        if (options.Autoplay)
        {
            bot = canvasNode->AddComponent<GameAutoplay>();
            bot->m_levels = options.Levels;
            if (options.RandomBot)
            {
                bot->m_maxCatchups = 0;
                bot->m_strategy = Controllers::Game::GameplayBot::Strategy::Random;
            }
            bot->OnLevelPlayed
                .Subscribe(
                    [](const GameAutoplay::LevelReport& report)
                    {
                        std::printf("%s\n", GameAutoplay::Describe(report).c_str());
                        std::fflush(stdout);
                    })
                .Release();
        }

        GameShellView::OpenFirstScreen();
        Log::Info(kTag, Format("game started {0}x{1} on {2}, {3}", Screen::Width(), Screen::Height(),
                               renderer->Name(),
                               Appendix::API::IsOffline() ? "offline levels" : "levels from the backend"));

        const double start = Time::UnscaledTime();
        double lastTimerPass = start;
        long frames = 0;
        std::optional<double> doneAt;
        std::vector<double> cpu, settling;
        FrameStats frameStats;
        double levelStart = -1.0;
        std::vector<double> spawns;
        auto startToken = GameView::OnGameStarted.Subscribe(
            [&](GameView& view)
            {
                levelStart = Time::UnscaledTime();
                spawns.push_back(view.LastSpawnMilliseconds());
            });
        while (!app.QuitRequested())
        {
            if (options.Headless)
                Clock::SetNow(clockStart + Time::UnscaledTime());
            app.Step();
            Appendix::API::Instance().Pump();
            if (options.Stats)
                frameStats.Record(renderer->LastFrameStats(), app.LastTimings());
            if (options.Bench)
            {
                const FrameTimings& t = app.LastTimings();
                cpu.push_back(t.Total - t.Render);
                // The pile is awake and falling for the first seconds of a level.
                if (levelStart >= 0.0 && Time::UnscaledTime() - levelStart < 3.0)
                    settling.push_back(t.Total - t.Render);
            }
            const double now = Time::UnscaledTime();
            session.Update(now - lastTimerPass);
            lastTimerPass = now;
            for (Shot& shot : options.Shots)
            {
                if (shot.Taken || !ShotDue(shot, now - start))
                    continue;
                shot.Taken = true;
                std::vector<std::uint8_t> rgba;
                int w = 0, h = 0;
                if (renderer->ReadPixels(rgba, w, h) && Resources::Image::WritePng(shot.Path, w, h, rgba))
                    Log::Info(kTag,
                              Format("screenshot {0} ({1}) at {2} s", shot.Path, shot.When, now - start));
                else
                    Log::Error(kTag, Format("could not write the screenshot {0}", shot.Path));
            }
            // After the last level the end popup still shows for a moment (and may be photographed).
            if (bot != nullptr && bot->IsDone() && !doneAt)
                doneAt = now;
            if (doneAt && now - *doneAt > 1.5)
                break;
            if (bot != nullptr && bot->IdleSeconds() > CT_STALL_SECONDS)
            {
                Log::Error(kTag, "the autoplay made no move for three minutes: stopping");
                exitCode = 1;
                break;
            }
            if (options.Seconds && now - start + 1e-6 >= *options.Seconds)
                break;
            if (options.Frames && ++frames >= *options.Frames)
                break;
        }
        if (options.Bench && !cpu.empty())
        {
            auto percentile = [](std::vector<double> v, double q)
            {
                std::sort(v.begin(), v.end());
                return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
            };
            std::printf("frames %zu: CPU per frame median %.3f ms, 90th percentile %.3f ms\n", cpu.size(),
                        percentile(cpu, 0.5), percentile(cpu, 0.9));
            if (!spawns.empty())
                std::printf(
                    "spawning a level's props at its start: median %.3f ms over %zu levels\n",
                    [&]
                    {
                        std::sort(spawns.begin(), spawns.end());
                        return spawns[spawns.size() / 2];
                    }(),
                    spawns.size());
            if (!settling.empty())
                std::printf("first 3 s of each level (%zu frames): median %.3f ms, 90th percentile %.3f ms\n",
                            settling.size(), percentile(settling, 0.5), percentile(settling, 0.9));
        }
        if (options.Stats && frameStats.Frames() > 0)
            std::printf("%s\n", frameStats.Summary().c_str());
        if (bot != nullptr)
        {
            std::printf("%s\n", GameAutoplay::Summarize(bot->Reports()).c_str());
            std::fflush(stdout);
        }
        SW::UI::HudResources::SetCache(nullptr);
        Engine::UI::Text::SetDefaultFont(nullptr);
    }
    Audio::AudioDevice::Close();
    return exitCode;
}

} // namespace SW::Controllers::Views
