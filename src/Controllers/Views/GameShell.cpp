/*
 * Runs the game as a process, from the command line to the exit status. Main parses the options,
 * creates the display, opens a Session over the save and then runs an App whose entry, ShellEntry,
 * loads the start-up scene and afterwards handles scripted input, screenshots, the bot and the
 * stop conditions on every frame. The order matters: the data folder must be settled before the
 * save opens, and the Session must be open before anything reads it. Writes are batched and
 * flushed at the end of a frame. The status is 1 for a display failure or a stalled bot, 2 for bad
 * options or an unknown view, and 3 for a save that fails.
 */
#include "Controllers/Views/GameShell.hpp"

#include "Appendix/API.hpp"
#include "Appendix/BoosterManager.hpp"
#include "Appendix/MetagameServices.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Settings.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Scenes/GameScene.hpp"
#include "Controllers/Scenes/MainSceneController.hpp"
#include "Controllers/Scenes/ServiceHooks.hpp"
#include "Controllers/Scenes/StartupScene.hpp"
#include "Controllers/Scenes/StartupSceneController.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/GameAutoplay.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/GameViewTemplate.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Controllers/Views/PrivacyPopup.hpp"
#include "Controllers/Views/ShellTelemetry.hpp"
#include "Engine/App/App.hpp"
#include "Engine/App/FrameStats.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/App/TerminationSignals.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/CommandLine.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Display.hpp"
#include "Engine/Platform/NativeLocale.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Platform/SdlSystem.hpp"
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
#include "Framework/Save/SaveManager.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudResources.hpp"
#include "UI/NavigationBar.hpp"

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

// ---- start-up shots ----
// "startup": the start-up scene once its loader has turned for a moment; "privacy": the consent
// popup once it has faded in.
constexpr double CT_STARTUP_SHOT_SECONDS = 1.0;
// Decides the two shots that belong to the start-up scene. Once that scene's controller is gone
// nothing is due any more, so a shot missed there is not taken later.
bool StartupShotDue(const GameShell::Shot& shot, double elapsed)
{
    auto* startup = Engine::SceneManager::FindObjectOfType<Controllers::Scenes::StartupSceneController>();
    if (startup == nullptr)
        return false;
    const Views::PrivacyPopup* popup = startup->m_privacyPopup;
    // Interactable is what tells a popup that has finished fading in from one that is merely
    // opened.
    const bool popupShown = popup != nullptr && popup->IsOpened() && !popup->IsClosing() &&
                            popup->Group() != nullptr && popup->Group()->Interactable;
    // Covers an opened popup that is not fully there, which includes one on its way out. The
    // loader shot waits through this so that it does not catch a half transparent popup.
    const bool popupFading = popup != nullptr && popup->IsOpened() && !popupShown;
    if (shot.When == "startup")
        return startup->m_loader != nullptr && startup->m_loader->IsSpinning() &&
               elapsed >= CT_STARTUP_SHOT_SECONDS && !popupFading;
    return popupShown;
}
// ---- end of start-up shots ----

bool ShotDue(GameShell::Shot& shot, double elapsed)
{
    // These two are handled apart because they look at the start-up controller and need no
    // UIManager, which may not exist yet.
    if (shot.When == "startup" || shot.When == "privacy")
        return StartupShotDue(shot, elapsed);
    using Norva::UI::UIManager;
    UIManager* ui = UIManager::Instance();
    // The common test for a view that can be photographed: it exists, is opened, is not closing
    // and already accepts input. A missing manager or view counts as not ready.
    auto readyPopup = [ui](const char* id)
    {
        Norva::UI::UIView* view = ui != nullptr ? ui->GetView(id) : nullptr;
        return view != nullptr && view->IsOpened() && !view->IsClosing() && view->Group() != nullptr &&
               view->Group()->Interactable;
    };
    auto* game = ui != nullptr ? dynamic_cast<GameView*>(ui->GetView(GameView::CT_VIEW_ID)) : nullptr;
    // A level counts as started once its timer runs, the storage bar is still empty and no queued
    // events are left to play.
    if (shot.When == "start")
        return game != nullptr && game->IsOpened() && game->IsTimerRunning() && game->Gameplay() != nullptr &&
               game->Gameplay()->StorageBarCount() == 0 && game->IsEventQueueIdle();
    // Waits for at least 5 pieces in the bar during play. The comparison is not an equality, so a
    // count that passes 5 between two idle frames still qualifies.
    if (shot.When == "bar")
        return game != nullptr && game->Gameplay() != nullptr && game->Gameplay()->Playing() &&
               game->Gameplay()->StorageBarCount() >= 5 && game->IsEventQueueIdle();
    if (shot.When == "win")
        return readyPopup(GameWinPopup::CT_VIEW_ID);
    if (shot.When == "lose")
        return readyPopup(GameLosePopup::CT_VIEW_ID);
    if (shot.When == "home")
    {
        auto* main = ui != nullptr ? dynamic_cast<MainView*>(ui->GetView(MainView::CT_VIEW_ID)) : nullptr;
        auto* home = main != nullptr ? dynamic_cast<HomeView*>(main->Panel(NavPanel::Home)) : nullptr;
        // readyPopup stands first because it rules out a missing main view before main is used.
        // The rest waits until the home panel has applied its results and the navigation bar has
        // come to rest, so nothing is caught in motion.
        return readyPopup(MainView::CT_VIEW_ID) && main->IsInteractable() &&
               main->OpenedPanel() == NavPanel::Home && home != nullptr && !home->IsApplyingResults() &&
               home->Group() != nullptr && home->Group()->Interactable && !main->Navbar()->IsSliding();
    }
    // "open" becomes "open:VIEWID" once --open has opened its view; until then it waits.
    if (shot.When.rfind("open:", 0) == 0)
        return readyPopup(shot.When.substr(5).c_str());
    // Still unresolved, so it must wait; OpenAsked rewrites the condition when it opens the view.
    if (shot.When == "open")
        return false;
    double at = 0;
    // What is left is a time in seconds. The small tolerance absorbs rounding in summed frame
    // times, so a shot at 2 is due when elapsed reads 1.9999995 instead of a frame later.
    return Engine::CommandLine::TryParseNumber(std::string_view(shot.When), at) && elapsed + 1e-6 >= at;
}
} // namespace

// The managers that live as long as the session. Members are destroyed in reverse order, so
// AppTokens, declared last, goes first and the App callbacks are let go before the managers they
// use.
struct GameShell::Session::Services
{
    Norva::Core::SaveManager Save;
    Norva::Features::Timers::TimerManager Timers;
    Norva::Features::Lives::LivesManager Lives;
    Appendix::BoosterManager Boosters;
    std::vector<EventToken> AppTokens;
};

// Brings the services up in dependency order: the store, the metagame services, then the managers
// that work on them. An exception leaves the constructor, and Main turns it into exit status 3.
GameShell::Session::Session(const std::filesystem::path& preferenceFile)
{
    PreferenceStore::OpenShared(preferenceFile);
    // What opening writes (the legacy save's check, what ended while the game was closed) is one
    // commit, on disk before the session is used; a failure to save it ends the start like an
    // unusable save. The game locale and the first balances come with the start-up scene.
    PreferenceStore::BatchScope startUp(PreferenceStore::Shared());
    Appendix::MetagameServices::Install();
    m_services = std::make_unique<Services>();
    m_services->Save.Start();
    m_services->Timers.Start();
    m_services->Lives.OnEnable();
    // Lives and Boosters are enabled by now, so both are in place when the timers settle what is
    // overdue.
    m_services->Boosters.OnEnable();
    // The first pass settles what ended while the game was closed (lives regenerated ...).
    m_services->Timers.Tick();
    // Ends the batch explicitly, so that a failed write surfaces as an exception here, while the
    // session is still being opened.
    PreferenceStore::Shared().EndBatching();
}

// Undoes the constructor in reverse. The store closes last because the steps before it may still
// write to it.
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

// Hooks the session into the frame loop. The callbacks capture this, so the session must stay at
// one address and outlive the loop; Main holds it in an optional declared outside the App's scope.
void GameShell::Session::Attach(App& app)
{
    m_services->AppTokens.push_back(app.AddPump(
        [this]
        {
            // Backend replies are pumped before the timers advance, so the timers see what has
            // arrived in the same frame.
            Appendix::API::Instance().Pump();
            Update(Time::UnscaledDeltaTime());
        }));
    m_services->AppTokens.push_back(app.SubscribeApplicationPause(
        [this](bool paused) { m_services->Timers.OnApplicationPause(paused); }));
}

// Builds the main scene directly into the active scene, doing by hand the preparation that
// start-up would otherwise have done. It works on the shared services, so a Session has to be
// open.
GameShell::SceneRefs GameShell::BuildScene(Resources::ResourceCache* resources)
{
    // ---- the main scene without the start-up scene ----
    // What start-up brings up before the main scene, and what the main scene's controller applies
    // when it starts: the game locale, the first balances, the settings.
    Norva::Features::Localization::LocaleManager::Warmup();
    // The backend goes in before the player's Warmup, which makes the player's record there.
    // Offline runs skip it.
    if (!Appendix::API::IsOffline())
        Appendix::API::InstallPlayerBackend();
    Appendix::Player::Warmup();
    Norva::Features::Economy::Wallet::CreditCurrencyInitialBalancesEventually();
    Norva::Features::Lives::LivesManager::UpdateRegeneration();
    SceneRefs refs = Controllers::Scenes::GameScene::Build(*SceneManager::ActiveScene(), resources);
    Appendix::Settings::Initialize();
    return refs;
    // ---- end ----
}

namespace
{
// The options with their checks; `screenshot` collects --screenshot and --at until the end.
Engine::CommandLine MakeCommandLine(GameShell::Options& o, std::string& screenshotPath, double& screenshotAt)
{
    // The handlers registered below hold references to the options and to the two screenshot
    // variables of the caller. Those must outlive the returned object for as long as it is used to
    // parse.
    Engine::CommandLine cli("usage: tumble [options]");
    // Makes a handler for a numeric option. The value is parsed into a temporary of the target's
    // type and checked, and the target is written only when both succeed. An empty string means
    // success, any other text is the error message; the other handlers follow the same convention.
    auto number = [](auto& out, auto valid, const char* message)
    {
        return [&out, valid, message](const std::string& v) -> std::string
        {
            std::remove_reference_t<decltype(out)> value{};
            if (!Engine::CommandLine::TryParseNumber(std::string_view(v), value) || !valid(value))
                return message;
            out = value;
            return "";
        };
    };
    cli.Flag("--headless", "no window; a virtual clock that runs as fast as it can",
             [&o] { o.Headless = true; });
    cli.Value("--size", "WxH", "screen size in pixels (default 540x1170)",
              [&o](const std::string& v) -> std::string
              {
                  return Platform::Display::TryParseSize(v, o.Width, o.Height)
                             ? ""
                             : "--size wants WxH, such as 540x1170";
              });
    cli.Value("--safe-area", "T[,B[,L,R]]", "unsafe screen borders in pixels",
              [&o](const std::string& v) -> std::string
              {
                  // Parsed into a local first, so a malformed value leaves the four borders in the
                  // options untouched.
                  Platform::SafeAreaInsets insets;
                  if (!Platform::Display::TryParseSafeArea(v, insets))
                      return "--safe-area wants pixels: TOP[,BOTTOM[,LEFT,RIGHT]]";
                  o.SafeTop = insets.Top;
                  o.SafeBottom = insets.Bottom;
                  o.SafeLeft = insets.Left;
                  o.SafeRight = insets.Right;
                  return "";
              });
    cli.Flag("--gles", "draw through OpenGL ES 3.0, as a phone does", [&o] { o.Gles = true; });
    cli.Value("--data-dir", "DIR", "where the game keeps its save",
              [&o](const std::string& v)
              {
                  o.DataDir = v;
                  return std::string();
              });
    // Read by Settings::Load.
    cli.Value("--settings", "FILE", "backend address and secrets (default: settings.json in the data folder)",
              [](const std::string&) { return std::string(); });
    cli.OptionalValue(
        "--autoplay", "greedy|random", "a bot plays the levels through the screen",
        [](const std::string& v) { return v == "greedy" || v == "random"; },
        [&o](const std::string& v)
        {
            o.Autoplay = true;
            // Only the word random selects the random bot; any other accepted form leaves the flag
            // false.
            o.RandomBot = v == "random";
            return std::string();
        });
    cli.Value("--levels", "N", "stop after N finished levels",
              number(
                  o.Levels, [](int n) { return n >= 1; }, "--levels wants a positive whole number"));
    cli.Value("--seconds", "S", "stop after S seconds",
              [&o](const std::string& v) -> std::string
              {
                  // Parsed into a plain number because the option itself is an optional, which
                  // stays empty as long as no valid value was given. Frames, seed and rank are
                  // handled the same way.
                  double seconds = 0;
                  if (!Engine::CommandLine::TryParseNumber(std::string_view(v), seconds) || seconds <= 0)
                      return "--seconds wants a positive number";
                  o.Seconds = seconds;
                  return "";
              });
    cli.Value("--frames", "N", "stop after N frames",
              [&o](const std::string& v) -> std::string
              {
                  long frames = 0;
                  if (!Engine::CommandLine::TryParseNumber(std::string_view(v), frames) || frames < 1)
                      return "--frames wants a positive whole number";
                  o.Frames = frames;
                  return "";
              });
    cli.Value(
        "--shot", "WHEN:PATH",
        "a PNG at startup (the loader), privacy (the consent popup), start, bar, win, lose or after a "
        "number of seconds",
        [&o](const std::string& text) -> std::string
        {
            const std::string_view v = text;
            // The first colon is the separator, so the path may contain more of them: 2.5:a:b.png
            // is taken at 2.5 seconds and written to a:b.png.
            const auto colon = v.find(':');
            double seconds = 0;
            const std::string_view when =
                colon == std::string_view::npos ? std::string_view() : v.substr(0, colon);
            // An empty path is refused along with an unknown condition. The parsed number serves
            // just as a check; the text is stored and read again by ShotDue.
            if (colon == std::string_view::npos || colon + 1 >= v.size() ||
                !(when == "start" || when == "bar" || when == "win" || when == "lose" || when == "startup" ||
                  when == "privacy" || when == "home" || when == "open" ||
                  Engine::CommandLine::TryParseNumber(when, seconds)))
                return "--shot wants WHEN:PATH with WHEN startup, privacy, start, bar, win, lose, home, open "
                       "or seconds";
            o.Shots.push_back({std::string(when), std::string(v.substr(colon + 1)), false});
            return "";
        });
    cli.Value("--screenshot", "PATH", "the same as --shot SECONDS:PATH, SECONDS from --at",
              [&screenshotPath](const std::string& v)
              {
                  // Merely remembered here, because --at may stand before or after it.
                  // ParseOptions joins the two once parsing is complete.
                  screenshotPath = v;
                  return std::string();
              });
    cli.Value("--at", "SECONDS", "when --screenshot takes its picture (default 0: the first frame)",
              number(
                  screenshotAt, [](double s) { return s >= 0; }, "--at wants seconds"));
    cli.Value("--seed", "N", "seed of the shared random sequence",
              [&o](const std::string& v) -> std::string
              {
                  int seed = 0;
                  if (!Engine::CommandLine::TryParseNumber(std::string_view(v), seed))
                      return "--seed wants a whole number";
                  o.Seed = seed;
                  return "";
              });
    cli.Value("--rank", "N", "raise the save's reached level to N first",
              [&o](const std::string& v) -> std::string
              {
                  // The upper limit also bounds the loop in Main, which climbs to this rank one
                  // level at a time.
                  int rank = 0;
                  if (!Engine::CommandLine::TryParseNumber(std::string_view(v), rank) || rank < 1 ||
                      rank > 100000)
                      return "--rank wants a level number";
                  o.Rank = rank;
                  return "";
              });
    cli.Value("--open", "VIEWID",
              "open this view first (a popup opens over the main view) on the current save",
              [&o](const std::string& v)
              {
                  o.Open = v;
                  return std::string();
              });
    cli.Value("--panel", "Lifes|Home|Leaderboards|Teams", "the main view's panel, with --open main",
              [&o](const std::string& v) -> std::string
              {
                  if (v != "Lifes" && v != "Home" && v != "Leaderboards" && v != "Teams")
                      return "--panel wants Lifes, Home, Leaderboards or Teams";
                  o.Panel = v;
                  return "";
              });
    cli.Value("--locale", "xx-YY",
              "play in this locale, as if chosen in the language list (de-DE, ja-JP ...)",
              [](const std::string& v) -> std::string
              {
                  // This one acts while parsing instead of storing into the options, so the
                  // request is already made when the locale is warmed up.
                  return Norva::Features::Localization::LocaleManager::TryRequestLocale(v)
                             ? ""
                             : "--locale wants a locale such as de-DE";
              });
    cli.Value("--tap", "X,Y[@SECONDS]", "tap the screen there (pixels from the top-left) at that time",
              [&o](const std::string& text) -> std::string
              {
                  const std::string_view v = text;
                  GameShell::Options::Tap tap;
                  // Without an @ the position is npos, substr then returns the whole text, and the
                  // tap keeps its default time. For 270,900@2 the parts are X 270, Y 900 and At 2.
                  const auto at = v.find('@');
                  const std::string_view where = v.substr(0, at);
                  const auto comma = where.find(',');
                  if (comma == std::string_view::npos ||
                      !Engine::CommandLine::TryParseNumber(where.substr(0, comma), tap.X) ||
                      !Engine::CommandLine::TryParseNumber(where.substr(comma + 1), tap.Y) ||
                      (at != std::string_view::npos &&
                       !Engine::CommandLine::TryParseNumber(v.substr(at + 1), tap.At)))
                      return "--tap wants X,Y or X,Y@SECONDS";
                  o.Taps.push_back(tap);
                  return "";
              });
    cli.Value("--type", "TEXT[@SECONDS]", "type the text (into the field a tap focused) at that time",
              [&o](const std::string& text) -> std::string
              {
                  GameShell::Options::Tap typed;
                  // The last @ separates the time, so the text may hold others: a@b@3 types a@b at
                  // second 3. A text with an @ of its own therefore needs a time behind it, since
                  // a@b alone would try to read b as a number.
                  const auto at = text.rfind('@');
                  typed.Text = text.substr(0, at);
                  // An empty text is refused because emptiness is what marks an entry of Taps as a
                  // real tap rather than typing.
                  if (typed.Text.empty() ||
                      (at != std::string::npos &&
                       !Engine::CommandLine::TryParseNumber(std::string_view(text).substr(at + 1), typed.At)))
                      return "--type wants TEXT or TEXT@SECONDS";
                  // Typing shares the list with the taps, so both are replayed in one order of
                  // time.
                  o.Taps.push_back(typed);
                  return "";
              });
    cli.Flag("--bench", "print the median CPU cost of a frame, and of a level's phases, at the end",
             [&o] { o.Bench = true; });
    cli.Flag("--stats", "print the median draw calls, triangles, the worst frame and phase times at the end",
             [&o] { o.Stats = true; });
    cli.Epilog(
        "  --demo engine|items|widgets|field  run a demo instead of the game (tumble --demo engine --help)\n"
        "SIGINT or SIGTERM ends the run as a quit does (the save is kept) with exit status 0.\n");
    return cli;
}
} // namespace

// Fills the options from the arguments and returns false with a message in error when one is not
// accepted. Asking for help does not return at all: it prints the usage and ends the process with
// status 0.
bool GameShell::ParseOptions(int argc, const char* const* argv, Options& o, std::string& error)
{
    std::string screenshotPath;
    double screenshotAt = 0;
    Engine::CommandLine cli = MakeCommandLine(o, screenshotPath, screenshotAt);
    if (!cli.Parse(argc, argv, error))
        return false;
    if (cli.HelpRequested())
    {
        std::fputs(cli.Usage().c_str(), stdout);
        std::exit(0);
    }
    // Turns the pair into an ordinary timed shot, so the rest of the code knows a single list.
    // Given without a path, --at has no effect.
    if (!screenshotPath.empty())
        o.Shots.push_back({std::to_string(screenshotAt), screenshotPath, false});
    return true;
}

namespace
{
// Takes the values by copy because it sorts them, and picks an existing value without
// interpolating. With 10 values, q 0.9 gives 8.1, cut to index 8, the ninth smallest. The list
// must not be empty, since size() - 1 would wrap around; callers check this.
double Percentile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// The game as the App's entry: the scene, the bot, screenshots, the stop conditions and --bench.
class ShellEntry final : public IAppEntry
{
public:
    ShellEntry(GameShell::Options& options, Render::Renderer& renderer,
               Controllers::Scenes::ServiceHooks hooks)
        : m_options(options), m_renderer(renderer), m_hooks(std::move(hooks))
    {
    }

    bool Init(App&) override
    {
        // The cache is published to the HUD before any scene is built, as the scene's widgets take
        // their resources from it.
        m_resources = std::make_unique<Resources::ResourceCache>(&m_renderer);
        SW::UI::HudResources::SetCache(m_resources.get());
        std::shared_ptr<Resources::FontAtlas> font;
        // Tries the names in order and stops at the first font found. When none loads, the default
        // font is left as it is.
        if (m_resources->TryGetFont("Comfortaa-Bold", font) || m_resources->TryGetFont("bold", font) ||
            m_resources->TryGetFont("default", font))
            Engine::UI::Text::SetDefaultFont(font.get());
        Audio::AudioDevice::Open();

        // ---- start-up scene ----
        // The app begins in the start-up scene, which loads the main scene ("Main") behind it.
        Controllers::Scenes::StartupScene::Register(
            m_resources.get(), m_hooks, [this](const GameShell::SceneRefs& refs) { m_refs = refs; });
        // Without its first scene the game cannot run, so the failure is handed to the App as a
        // failed Init.
        if (SceneManager::LoadScene(Controllers::Scenes::StartupScene::CT_SCENE_NAME) == nullptr)
            return false;
        // ---- end of start-up scene ----
        if (m_options.Autoplay)
        {
            // The bot answers the start-up's questions too, so it outlives that scene.
            Node* botNode = SceneManager::ActiveScene()->CreateNode("Autoplay");
            SceneManager::DontDestroyOnLoad(botNode);
            m_bot = botNode->AddComponent<GameAutoplay>();
            m_bot->m_levels = m_options.Levels;
            if (m_options.RandomBot)
            {
                // The random bot buys no catch-ups, so a lost level ends as a loss instead of
                // being prolonged.
                m_bot->m_maxCatchups = 0;
                m_bot->m_strategy = Controllers::Game::GameplayBot::Strategy::Random;
            }
            // Release lets the subscription live on without a token being kept here. That suits
            // these two handlers because they capture nothing of this entry.
            m_bot->OnLevelPlayed
                .Subscribe(
                    [](const GameAutoplay::LevelReport& report)
                    {
                        std::printf("%s\n", GameAutoplay::Describe(report).c_str());
                        std::fflush(stdout);
                    })
                .Release();
            m_bot->OnRewardCollected
                .Subscribe(
                    [](const std::string& itemID)
                    {
                        std::printf("Collected reward %s\n", itemID.c_str());
                        std::fflush(stdout);
                    })
                .Release();
        }

        // --open replaces the first screen the main scene would choose.
        if (!m_options.Open.empty())
            Controllers::Scenes::MainSceneController::SetFirstViewOverride(
                [this]
                {
                    if (!OpenAsked())
                        m_openFailed = true;
                });
        Log::Info(kTag, Format("game started {0}x{1} on {2}, {3}", Screen::Width(), Screen::Height(),
                               m_renderer.Name(),
                               Appendix::API::IsOffline() ? "offline levels" : "levels from the backend"));
        // The zero point for taps, shots and --seconds, so their times count from the end of this
        // set-up and not from process start.
        m_start = Time::UnscaledTime();
        // A stable sort keeps the command-line order for equal times, so a tap that focuses a
        // field still comes before the text typed at the same second.
        std::stable_sort(m_options.Taps.begin(), m_options.Taps.end(),
                         [](const GameShell::Options::Tap& a, const GameShell::Options::Tap& b)
                         { return a.At < b.At; });
        m_startToken =
            GameView::OnGameStarted.Subscribe([this](GameView&) { m_levelStart = Time::UnscaledTime(); });
        // A level's props pour in over its first frames: their cost is known by its end.
        m_endToken =
            GameView::OnGameEnded.Subscribe([this](const Models::Game::GameResult&)
                                            { m_spawns.push_back(m_refs.Game->LastSpawnMilliseconds()); });
        return true;
    }

    // Runs once per frame and collects samples first, then feeds input, takes shots and checks the
    // stop conditions. Several conditions can hold in one frame; all of them end in the same Quit.
    void Update(App& app) override
    {
        const double now = Time::UnscaledTime();
        if (m_options.Bench)
            Sample(app.LastTimings(), now);
        if (m_options.Stats)
            m_frameStats.Record(m_renderer.LastFrameStats(), app.LastTimings());
        // Taps due by now go to the next frame's input.
        while (m_nextTap < m_options.Taps.size() && now - m_start + 1e-6 >= m_options.Taps[m_nextTap].At)
        {
            const GameShell::Options::Tap& tap = m_options.Taps[m_nextTap++];
            if (!tap.Text.empty())
                Input::Scripted().Type(tap.Text);
            else
                Input::Scripted().Tap({tap.X, static_cast<float>(Screen::Height()) - tap.Y});
        }
        for (GameShell::Shot& shot : m_options.Shots)
        {
            if (shot.Taken || !ShotDue(shot, now - m_start))
                continue;
            // Marked before the attempt, so a shot that cannot be written is reported once and not
            // tried again on every following frame. Such a failure does not change the exit
            // status.
            shot.Taken = true;
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            if (m_renderer.ReadPixels(rgba, w, h) && Resources::Image::WritePng(shot.Path, w, h, rgba))
                Log::Info(kTag, Format("screenshot {0} ({1}) at {2} s", shot.Path, shot.When, now - m_start));
            else
                Log::Error(kTag, Format("could not write the screenshot {0}", shot.Path));
        }
        // After the last level the end popup still shows for a moment (and may be photographed).
        if (m_bot != nullptr && m_bot->IsDone() && !m_doneAt)
            m_doneAt = now;
        if (m_doneAt && now - *m_doneAt > 1.5)
            app.Quit();
        // Guards unattended runs against hanging: a bot without a move for more than
        // CT_STALL_SECONDS ends the run with status 1.
        if (m_bot != nullptr && m_bot->IdleSeconds() > CT_STALL_SECONDS)
        {
            Log::Error(kTag, "the autoplay made no move for three minutes: stopping");
            m_exitCode = 1;
            app.Quit();
        }
        if (m_openFailed)
        {
            m_exitCode = 2;
            app.Quit();
        }
        if (m_options.Seconds && now - m_start + 1e-6 >= *m_options.Seconds)
            app.Quit();
        // The counter advances only when a limit is set, and this frame is included, so --frames 1
        // quits during the first Update.
        if (m_options.Frames && ++m_frames >= *m_options.Frames)
            app.Quit();
    }

    // Prints the requested reports and takes back what was handed out globally. The result is what
    // Update recorded, so a run stopped by a signal does not count as an error by itself.
    int Shutdown(App&) override
    {
        if (const int signal = TerminationSignals::Received(); signal != 0)
            Log::Info(kTag, Format("stopped by signal {0}", signal));
        if (m_options.Bench)
            PrintBench();
        if (m_options.Stats && m_frameStats.Frames() > 0)
            std::printf("%s\n", m_frameStats.Summary().c_str());
        if (m_bot != nullptr)
        {
            std::printf("%s\n", GameAutoplay::Summarize(m_bot->Reports()).c_str());
            std::printf("%s\n", m_bot->Audit().c_str());
            std::fflush(stdout);
        }
        // The handlers capture this entry, so they are disconnected before it goes away.
        m_startToken.Reset();
        m_endToken.Reset();
        // Both globals point into the resource cache this entry owns; they are cleared so that no
        // dangling pointer outlives it.
        SW::UI::HudResources::SetCache(nullptr);
        Engine::UI::Text::SetDefaultFont(nullptr);
        return m_exitCode;
    }

private:
    // --open: the main view on a panel, the game, or a popup over the main view.
    bool OpenAsked()
    {
        Norva::UI::UIManager* ui = m_refs.UI;
        const std::string& id = m_options.Open;
        // An unknown name is refused before anything is opened or any shot is changed.
        if (ui->GetView(id) == nullptr)
        {
            std::fprintf(stderr, "tumble: --open: no view \"%s\" in this build\n", id.c_str());
            return false;
        }
        // From here on the shot waits for this particular view; for the view home it becomes
        // open:home.
        for (GameShell::Shot& shot : m_options.Shots)
            if (shot.When == "open")
                shot.When = "open:" + id;
        // The game takes level parameters instead of a panel, so it is opened alone and not over
        // the main view.
        if (id == GameView::CT_VIEW_ID)
        {
            ui->OpenView(id, Appendix::Player::GetNextGameParams());
            return true;
        }
        // An empty or unmatched panel name falls back to Home. The position in names is cast to
        // NavPanel, so the two must keep the same order. The panel also applies beneath a popup.
        NavPanel panel = NavPanel::Home;
        const std::string names[] = {"Lifes", "Home", "Leaderboards", "Teams"};
        for (int i = 0; i < 4; ++i)
            if (m_options.Panel == names[i])
                panel = static_cast<NavPanel>(i);
        ui->OpenView(MainView::CT_VIEW_ON_PANEL, panel);
        // Asking for the main view itself is already satisfied by the line above; anything else is
        // laid over it.
        if (id != MainView::CT_VIEW_ID)
            ui->OpenViewAdditive(id);
        return true;
    }

    // Sorts one frame's timings into the lists PrintBench reads. A frame can count in several: the
    // total, the settling phase and the running level.
    void Sample(const FrameTimings& t, double now)
    {
        // Render time is subtracted, so this figure covers the work outside the renderer; the
        // level's draw figure further down includes it.
        m_cpu.push_back(t.Total - t.Render);
        // The pile is awake and falling for the first seconds of a level.
        if (m_levelStart >= 0.0 && now - m_levelStart < 3.0)
            m_settling.push_back(t.Total - t.Render);
        GameView* game = m_refs.Game;
        if (game != nullptr && game->Gameplay() != nullptr && game->Gameplay()->Playing())
        {
            // The four lists grow together, so PrintBench needs to test just one of them for being
            // empty.
            m_levelFrame.push_back(t.Total);
            m_levelPhysics.push_back(t.Physics);
            m_levelUpdate.push_back(t.Update);
            m_levelDraw.push_back(t.DrawList + t.Render);
        }
    }

    void PrintBench() const
    {
        // Percentile cannot take an empty list. The other lists are tested on their own below, as
        // a run may have frames but no level.
        if (m_cpu.empty())
            return;
        std::printf("frames %zu: CPU per frame median %.3f ms, 90th percentile %.3f ms\n", m_cpu.size(),
                    Percentile(m_cpu, 0.5), Percentile(m_cpu, 0.9));
        if (!m_spawns.empty())
            std::printf("spawning a level's props at its start: median %.3f ms over %zu levels\n",
                        Percentile(m_spawns, 0.5), m_spawns.size());
        if (!m_settling.empty())
            std::printf("first 3 s of each level (%zu frames): median %.3f ms, 90th percentile %.3f ms\n",
                        m_settling.size(), Percentile(m_settling, 0.5), Percentile(m_settling, 0.9));
        if (!m_levelFrame.empty())
            std::printf("frame %.3f physics %.3f update %.3f draw %.3f\n", Percentile(m_levelFrame, 0.5),
                        Percentile(m_levelPhysics, 0.5), Percentile(m_levelUpdate, 0.5),
                        Percentile(m_levelDraw, 0.5));
        std::fflush(stdout);
    }

    // A reference and not a copy, because this entry sorts the taps, marks shots as taken and
    // rewrites their conditions in place.
    GameShell::Options& m_options;
    Render::Renderer& m_renderer;
    Controllers::Scenes::ServiceHooks m_hooks;
    std::unique_ptr<Resources::ResourceCache> m_resources;
    // Filled by the callback given to StartupScene::Register, so its pointers are not usable
    // before the main scene has been built.
    GameShell::SceneRefs m_refs;
    GameAutoplay* m_bot = nullptr;
    EventToken m_startToken, m_endToken;
    double m_start = 0.0;
    // Negative until the first level starts; afterwards the start time of the latest one.
    double m_levelStart = -1.0;
    long m_frames = 0;
    std::size_t m_nextTap = 0;
    // Empty until the bot has finished; holds the time from which the closing delay runs.
    std::optional<double> m_doneAt;
    int m_exitCode = 0;
    bool m_openFailed = false;
    std::vector<double> m_cpu, m_settling, m_spawns;
    FrameStats m_frameStats;
    std::vector<double> m_levelFrame, m_levelPhysics, m_levelUpdate, m_levelDraw;
};
} // namespace

// Runs the program and returns its exit status. Locals are declared in the order they depend on
// each other, because their destruction in reverse order is part of the shutdown.
int GameShell::Main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error))
    {
        // The parser used by ParseOptions is gone by now, so a second one is built over throwaway
        // variables just to print the usage.
        std::string ignoredPath;
        double ignoredAt = 0;
        Options ignored;
        std::fprintf(stderr, "tumble: %s\n%s", error.c_str(),
                     MakeCommandLine(ignored, ignoredPath, ignoredAt).Usage().c_str());
        return 2;
    }
    // Before SDL starts: its own handlers would turn the signals into window events that a headless
    // run never reads.
    TerminationSignals::Install();
    // The system's locale and data folder where the environment names none (a phone).
    Platform::NativeLocale::SetSystemSource(&Platform::SdlSystem::PreferredLocale);
    // Assets through SDL, which on a phone reads them from inside the app package.
    Assets::SetReader(&Platform::SdlSystem::ReadFile);
    DataFolder::SetSystemSource(&Platform::SdlSystem::PreferencePath);
    // Has to come before the settings are loaded and the save is opened, since both look into the
    // data folder.
    if (!options.DataDir.empty())
        DataFolder::SetOverride(options.DataDir);

    // The platform: a window, an offscreen GL surface for screenshots, or nothing at all.
    std::unique_ptr<Platform::Display> display;
    Platform::DisplayOptions displayOptions{
        options.Width,
        options.Height,
        options.Headless,
        !options.Shots.empty(),
        {options.SafeTop, options.SafeBottom, options.SafeLeft, options.SafeRight}};
    // Combined with the default instead of overwriting it, so leaving out --gles does not switch
    // off a preference the platform already has.
    displayOptions.PreferEs = displayOptions.PreferEs || options.Gles;
    if (!Platform::Display::TryCreate(displayOptions, display, error))
    {
        std::fprintf(stderr, "tumble: %s\n", error.c_str());
        return 1;
    }
    Render::Renderer* renderer = &display->GetRenderer();

    // Storage-backed services first: everything below reads the save. The wall clock stays the
    // system's even headless: virtual time only paces the frames.
    Settings::SetCurrent(Settings::Load(argc, argv));
    // Seeded before the session and the scenes exist, so that their draws from the shared sequence
    // are repeatable too.
    if (options.Seed)
        Random::InitState(*options.Seed);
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
    // With a backend, the player's record (its name above all) is created and kept up to date there;
    // start-up makes it (Player::Warmup) once the services are up.
    if (!Appendix::API::IsOffline())
        Appendix::API::InstallPlayerBackend();
    // Reports to the console and to the log alike. It does not end the run; each caller sets the
    // status itself.
    auto saveFailed = [](const PreferenceStore::Failure& e)
    {
        std::fprintf(stderr, "tumble: progress could not be saved: %s\n", e.what());
        Log::Error(kTag, Format("progress could not be saved: {0}", e.what()));
    };
    if (options.Rank)
    {
        // One commit for the whole climb, on disk before the first frame.
        try
        {
            PreferenceStore::BatchScope climb(PreferenceStore::Shared());
            // The climb only goes up: a save already at level 12 is left alone by --rank 5. Levels
            // are reached one by one, so whatever ReachNextLevel does happens for each of them.
            while (Appendix::Player::GetReachedLevel() < *options.Rank)
                Appendix::Player::ReachNextLevel();
            PreferenceStore::Shared().EndBatching();
        }
        catch (const PreferenceStore::Failure& e)
        {
            saveFailed(e);
            return 3;
        }
    }

    // Declared outside the block because the end-of-frame handler writes to it and the value is
    // returned after the App is gone.
    int exitCode = 0;
    {
        // The size is read from Screen now that the display exists, not from the options, which
        // are just a request. The block ends the App and the entry, with its resource cache, while
        // the renderer they use is still alive.
        AppSettings appSettings;
        appSettings.Width = Screen::Width();
        appSettings.Height = Screen::Height();
        App app(appSettings);
        display->AttachTo(app);
        // The progress a frame writes is committed once at its end, off the main thread; what is left
        // when the loop ends is committed before the session closes.
        PreferenceStore::BatchScope saveBatching(PreferenceStore::Shared());
        auto saveToken = app.OnEndOfFrame.Subscribe(
            [&]
            {
                try
                {
                    PreferenceStore::Shared().Flush();
                }
                catch (const PreferenceStore::Failure& e)
                {
                    saveFailed(e);
                    // Status 3 doubles as the sign that saving has already failed, which is
                    // checked after the loop.
                    exitCode = 3;
                    app.Quit();
                }
            });
        session.Attach(app);
        ShellTelemetry telemetry(app);
        // The telemetry is declared before the entry that receives its hooks, and so outlives it.
        ShellEntry entry(options, *renderer, telemetry.Hooks());
        const int ran = app.Run(entry);
        // After a failed flush the final commit is skipped, which keeps status 3 and avoids a
        // second report. Otherwise the entry's own status counts, unless this last commit fails
        // and replaces it.
        if (exitCode != 3)
        {
            exitCode = ran;
            try
            {
                // Called by hand rather than left to the scope's end, so that a failure can be
                // caught here and shown in the exit status.
                PreferenceStore::Shared().EndBatching();
            }
            catch (const PreferenceStore::Failure& e)
            {
                saveFailed(e);
                exitCode = 3;
            }
        }
    }
    // Comes after the block, when the entry and the resources it loaded are already destroyed.
    Audio::AudioDevice::Close();
    return exitCode;
}

} // namespace SW::Controllers::Views
