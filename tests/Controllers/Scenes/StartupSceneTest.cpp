// The app's start as the program runs it: the start-up scene (StartupScene, as registered by the
// game) loading "Main" behind it, headless, on a save in a folder of its own, with scripted taps.

#include "Controllers/Scenes/StartupScene.hpp"

#include "Appendix/Player.hpp"
#include "Appendix/Privacy.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Controllers/Scenes/MainSceneController.hpp"
#include "Controllers/Scenes/ServiceHooks.hpp"
#include "Controllers/Scenes/StartupSceneController.hpp"
#include "Controllers/Views/GameAutoplay.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/PrivacyPopup.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/Browser.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudResources.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using SW::Appendix::Player;
using SW::Appendix::Privacy;
using SW::Controllers::Scenes::ServiceHooks;
using SW::Controllers::Scenes::StartupScene;
using SW::Controllers::Scenes::StartupSceneController;
using SW::Controllers::Views::GameView;
using SW::Controllers::Views::PrivacyPopup;
using Consent = Privacy::Consent;
using ConsentType = Privacy::ConsentType;

// Length of one simulated frame. The helpers turn seconds into a number of these, so 0.1 seconds
// is 3 frames and a minute is 1800.
constexpr float CT_FRAME = 1.0f / 30.0f;

// Gives each test its own save folder, clock and log capture, and helpers to launch, close and
// relaunch the game on them. SetUp opens the session and app but loads no scene, so a test can
// first store consent or a reached level and then call Launch. Any warning or error that was not
// announced with ExpectWarning fails the test in TearDown.
class StartupSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first so that messages logged while the session and app open are captured too.
        m_log = std::make_unique<Engine::Log::Capture>();
        std::random_device device;
        // The suffix comes from the system's random device, not from the seeded generator below,
        // which would give every run the same folder name.
        m_dir = std::filesystem::temp_directory_path() / ("tumble-startup-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
        Engine::DataFolder::SetOverride(m_dir);
        // The clock starts at a fixed moment and is then moved on by Frame, so dates do not depend
        // on the day the test is run.
        Engine::Clock::SetNow(1'800'000'000.0);
        Engine::Random::InitState(11);
        Open();
    }

    void TearDown() override
    {
        // Closes while the test's clock and data folder are still in force, so that anything done
        // during shutdown does not reach the real ones.
        Close();
        SW::Appendix::RemoteConfig::Reset();
        Engine::Clock::UseSystemTime();
        Engine::DataFolder::ClearOverride();
        // With an error code the removal cannot throw, so a folder that fails to delete does not
        // fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        std::string unexpected;
        for (const Engine::LogEntry& entry : m_log->Entries())
        {
            if (entry.Level < Engine::LogLevel::Warning)
                continue;
            bool expected = false;
            // An entry is accepted if it contains any announced part as a substring. The check
            // goes one way: an announced part that never appears is not reported here.
            for (const std::string& part : m_expected)
                expected = expected || entry.Message.find(part) != std::string::npos;
            if (!expected)
                unexpected += "\n  " + entry.Message;
        }
        // Ends the capture before the result is reported; the texts have already been copied into
        // the string.
        m_log.reset();
        EXPECT_TRUE(unexpected.empty()) << "warnings or errors were logged:" << unexpected;
    }

    // The program's session and app, as a launch makes them.
    void Open()
    {
        // The save lies in the test's folder, which is what lets a relaunch find the data of the
        // launch before it.
        m_session = std::make_unique<SW::Controllers::Views::GameShell::Session>(m_dir / "prefs.db");
        m_app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        m_app->SetRenderer(&m_renderer);
        m_session->Attach(*m_app);
        m_resources = std::make_unique<Engine::Resources::ResourceCache>(&m_renderer);
        // HudResources gets a plain pointer while the fixture keeps ownership, so Close has to
        // clear it before the cache is destroyed.
        SW::UI::HudResources::SetCache(m_resources.get());
        // If the font cannot be loaded, no default font is set and the test goes on without one.
        if (m_resources->TryGetFont("default", m_font))
            Engine::UI::Text::SetDefaultFont(m_font.get());
    }
    void Close()
    {
        // The app goes first, while the cache and the session it was attached to still exist. The
        // static pointers to the font and the cache are cleared before the cache itself is
        // released, and the session goes last.
        m_app.reset();
        Engine::UI::Text::SetDefaultFont(nullptr);
        SW::UI::HudResources::SetCache(nullptr);
        m_resources.reset();
        m_session.reset();
        Norva::Features::Localization::LocaleManager::Reset();
        // These point into scenes that went away with the app. Emptying them makes the null checks
        // in Frame and ViewOpen work until the next main scene reports its own.
        m_refs = {};
    }
    // The game closed and launched again on the same save.
    void Relaunch(const ServiceHooks& hooks = ServiceHooks())
    {
        Close();
        Open();
        Launch(hooks);
    }

    // Another player's first launch, in the same test.
    void FreshSave()
    {
        // The session must let go of prefs.db before its folder is deleted.
        Close();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        std::filesystem::create_directories(m_dir);
        Open();
    }

    // The start-up scene, as the program loads it; its first frame has not run yet.
    void Launch(const ServiceHooks& hooks = ServiceHooks())
    {
        // Registration has to come before the load, because the scene is then looked up by its
        // name.
        StartScene(hooks);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(Engine::SceneManager::LoadScene(StartupScene::CT_SCENE_NAME), nullptr);
        ASSERT_NE(Controller(), nullptr);
    }
    void StartScene(const ServiceHooks& hooks)
    {
        // The callback fills m_refs once the game scene has been built. Until then m_refs.UI is
        // null, which the other helpers check for.
        StartupScene::Register(m_resources.get(), hooks,
                               [this](const SW::Controllers::Scenes::GameScene::Refs& refs)
                               { m_refs = refs; });
    }

    // Must be called before the test ends, as TearDown compares the parts with everything logged
    // since SetUp.
    void ExpectWarning(std::string part) { m_expected.push_back(std::move(part)); }

    void Frame()
    {
        // The wall clock moves by the same amount as the app's frame, so dates and timers stay in
        // step with the simulated time.
        Engine::Clock::Advance(CT_FRAME);
        m_app->Step(CT_FRAME);
        // Looks after every frame and keeps the answer, so a main view that opens only briefly is
        // still noticed. Before the scene is activated the view does not count.
        if (MainActive() && m_refs.UI != nullptr)
        {
            Norva::UI::UIView* main = m_refs.UI->GetView("main");
            m_mainShown = m_mainShown || (main != nullptr && main->IsOpened());
        }
    }
    void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame. Without it, a quotient that comes out just below
        // 3 for 0.1 seconds would be cut to 2.
        const int frames = static_cast<int>(seconds / CT_FRAME + 0.5);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last frame. A condition that comes true is evaluated twice, so one that
    // records something must tolerate being repeated.
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        const int frames = static_cast<int>(seconds / CT_FRAME + 0.5);
        for (int i = 0; i < frames && !done(); ++i)
            Frame();
        return done();
    }

    // Null as soon as the start-up scene has been unloaded, so conditions that run across the
    // change of scenes must check it each time.
    static StartupSceneController* Controller()
    {
        return Engine::SceneManager::FindObjectOfType<StartupSceneController>();
    }
    // The scene can be found by name while it is loaded but still held back, so finding it is not
    // enough and its activation is checked as well.
    static bool MainActive()
    {
        Engine::Scene* main = Engine::SceneManager::GetSceneByName(StartupSceneController::CT_MAIN_SCENE);
        return main != nullptr && main->IsActivated();
    }
    static PrivacyPopup* Popup() { return Controller() != nullptr ? Controller()->m_privacyPopup : nullptr; }
    static bool PopupOpen() { return Popup() != nullptr && Popup()->IsOpened(); }
    // Stricter than PopupOpen: the popup must not be closing and its group must accept input.
    // Tests wait for this before they tap, since an earlier tap could fall into the fade.
    static bool PopupReady()
    {
        return PopupOpen() && !Popup()->IsClosing() && Popup()->Group() != nullptr &&
               Popup()->Group()->Interactable;
    }
    bool ViewOpen(const char* id)
    {
        Norva::UI::UIView* view = m_refs.UI != nullptr ? m_refs.UI->GetView(id) : nullptr;
        return view != nullptr && view->IsOpened() && !view->IsClosing();
    }

    // Goes through scripted input at the centre of the button's rectangle, so a button that is
    // covered or not interactable is not pressed by force. The 3 frames afterwards let the press
    // and its handler run.
    void Tap(Engine::UI::Button* button)
    {
        ASSERT_NE(button, nullptr);
        const Engine::Vector2 point =
            button->GetNode()->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
        Engine::Input::Scripted().Tap(point, 1);
        Run(0.1);
    }

    // Stores both answers as if they had been given earlier. Call it before Launch, otherwise the
    // start-up flow may already have asked.
    static void GiveConsent()
    {
        Privacy::SetConsent(ConsentType::Ads, Consent::Agree, false);
        Privacy::SetConsent(ConsentType::Analytics, Consent::Agree, false);
    }
    // Climbs one level at a time, and does nothing if the level has been reached already. It
    // cannot go back down; a lower level needs FreshSave.
    static void RaiseReachedLevel(int level)
    {
        while (Player::GetReachedLevel() < level)
            Player::ReachNextLevel();
    }

    std::unique_ptr<Engine::Log::Capture> m_log;
    std::vector<std::string> m_expected;
    std::filesystem::path m_dir;
    std::unique_ptr<SW::Controllers::Views::GameShell::Session> m_session;
    Engine::Render::NullRenderer m_renderer;
    std::unique_ptr<Engine::App> m_app;
    std::unique_ptr<Engine::Resources::ResourceCache> m_resources;
    // Shares ownership of the atlas, because the default font of Text is set as a plain pointer to
    // it.
    std::shared_ptr<Engine::Resources::FontAtlas> m_font;
    SW::Controllers::Scenes::GameScene::Refs m_refs;
    bool m_mainShown = false;
};

TEST_F(StartupSceneTest, AFirstLaunchWaitsForTheAnswerHoweverLongThenGoesStraightIntoLevelOne)
{
    // Subscribed before the launch, so an update sent during start-up would also show up in the
    // final comparison.
    std::vector<std::pair<ConsentType, Consent>> updates;
    auto token = Privacy::OnConsentUpdated.Subscribe([&](ConsentType type, Consent consent)
                                                     { updates.emplace_back(type, consent); });
    Launch();
    ASSERT_TRUE(RunUntil(PopupReady, 2.0));
    EXPECT_TRUE(Controller()->m_loader->IsSpinning());
    // A minute without an answer: the main scene is loaded, its wait is long over, and it waits.
    Run(60.0);
    ASSERT_NE(Engine::SceneManager::GetSceneByName(StartupSceneController::CT_MAIN_SCENE), nullptr);
    EXPECT_FALSE(MainActive());
    EXPECT_TRUE(PopupReady());
    EXPECT_TRUE(Controller()->SceneLoadReady());
    // Of the two conditions only the loading side is met; the unanswered question holds back the
    // service stack, and with it the main scene.
    EXPECT_FALSE(Controller()->InitStackReady());
    // The wait finished first: its completion call let nothing in, and another does not either.
    Controller()->LoadingCompleted();
    EXPECT_FALSE(Controller()->SceneLoadOperation()->AllowSceneActivation);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Ads), Consent::Unknown);

    // Taken before the tap, which itself runs 0.1 seconds. The stored date can therefore fall into
    // the next whole second, hence the tolerance of 1 below.
    const std::int64_t answeredAt = Engine::Clock::NowUnix();
    Tap(Popup()->m_acceptButton);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Ads), Consent::Agree);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Agree);
    for (ConsentType type : {ConsentType::Ads, ConsentType::Analytics})
    {
        ASSERT_TRUE(Privacy::GetConsentDate(type).has_value());
        EXPECT_NEAR(static_cast<double>(Privacy::GetConsentDate(type)->ToUnix()),
                    static_cast<double>(answeredAt), 1.0);
    }
    const std::vector<std::pair<ConsentType, Consent>> expected = {{ConsentType::Ads, Consent::Agree},
                                                                   {ConsentType::Analytics, Consent::Agree}};
    // Comparing whole lists fixes the order, ads before analytics, and also rules out a repeated
    // update.
    EXPECT_EQ(updates, expected);

    // Once the popup has faded out and the last steps ran, the main scene takes over.
    ASSERT_TRUE(RunUntil(MainActive, 2.0));
    // The start-up scene is unloaded by the time the main scene is active.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(StartupScene::CT_SCENE_NAME), nullptr);
    ASSERT_TRUE(RunUntil([&] { return ViewOpen(GameView::CT_VIEW_ID); }, 2.0));
    EXPECT_EQ(m_refs.Game->CurrentGameParams().Rank, 1);
    // One more second, so that a main view opening late behind the game view would be noticed too.
    Run(1.0);
    EXPECT_FALSE(m_mainShown) << "a new player saw the main view before level 1";
}

TEST_F(StartupSceneTest, AnAcceptedQuestionIsNotAskedAgainOnTheNextLaunch)
{
    Launch();
    ASSERT_TRUE(RunUntil(PopupReady, 2.0));
    Tap(Popup()->m_acceptButton);
    ASSERT_TRUE(RunUntil(MainActive, 5.0));

    Relaunch();
    bool asked = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Remembers a popup seen in any frame; looking only at the end would miss one that had
            // opened and closed again.
            asked = asked || PopupOpen();
            return MainActive();
        },
        5.0));
    EXPECT_FALSE(asked);
}

TEST_F(StartupSceneTest, GivenConsentSettlesTheQuestionAtOnce)
{
    GiveConsent();
    std::vector<std::int64_t> attributionFrames;
    ServiceHooks hooks;
    hooks.StartAttribution = [&](const std::string&, const std::string&)
    { attributionFrames.push_back(Engine::Time::FrameCount()); };
    Launch(hooks);
    bool asked = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            asked = asked || PopupOpen();
            return MainActive();
        },
        5.0));
    EXPECT_FALSE(asked);
    // Attribution starts once in the launch, even though no popup was there to trigger it.
    EXPECT_EQ(attributionFrames.size(), 1u);

    // The continuation runs inside the check itself, before the check returns.
    Relaunch(hooks);
    bool continued = false;
    // Called right after the launch without stepping a frame. The flag is already set on the next
    // line, so with consent given a caller must have its state ready before it calls this.
    Controller()->HandlePrivacyFlow([&] { continued = true; });
    EXPECT_TRUE(continued);
    EXPECT_FALSE(PopupOpen());
}

// Whichever of the stack and the minimum wait ends last lets the main scene in, and only then.
TEST_F(StartupSceneTest, TheMinimumWaitAndTheServiceStackBothHoldTheMainScene)
{
    struct Row
    {
        const char* Name;
        bool ConsentGiven;
        double AnswerAfter; // seconds after the popup is ready
        // Picks the set of checks: true when the three-second wait is expected to end after the
        // service stack, false when the stack ends after the wait.
        bool WaitEndsLast;
    };
    // An answer after 0.5 seconds leaves the stack ready well inside the wait, so the scene enters
    // at about 3 seconds. An answer after 8 seconds comes long after the wait, so the scene enters
    // as soon as the stack is done.
    const Row rows[] = {
        {"consent given", true, 0.0, true},
        {"quick answer", false, 0.5, true},
        {"late answer", false, 8.0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Name);
        if (row.ConsentGiven)
            GiveConsent();
        Launch();
        // The load does not have to begin in the launch itself, so its start is awaited before the
        // time is taken.
        ASSERT_TRUE(RunUntil([] { return Controller()->SceneLoadOperation() != nullptr; }, 1.0));
        // The wait runs from the frame the load began.
        const double loadBegan = Engine::Time::UnscaledTime();
        if (!row.ConsentGiven)
        {
            ASSERT_TRUE(RunUntil(PopupReady, 2.0));
            Run(row.AnswerAfter);
            Tap(Popup()->m_acceptButton);
        }
        // The stack's last steps run a few frames after the popup has closed.
        std::optional<double> closedAt;
        // The popup exists only in the rows that ask the question; with consent given an empty
        // token takes the place of the subscription.
        auto closed = row.ConsentGiven
                          ? Engine::EventToken()
                          : Popup()->OnViewClosed.Subscribe([&] { closedAt = Engine::Time::UnscaledTime(); });
        std::optional<double> stackReadyAt;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                // Takes the time of the first frame in which the stack is seen ready. The
                // controller is checked because it disappears with the start-up scene.
                if (!stackReadyAt && Controller() != nullptr && Controller()->InitStackReady())
                {
                    stackReadyAt = Engine::Time::UnscaledTime();
                    // The stack finished first: its completion call let nothing in.
                    EXPECT_FALSE(Controller()->SceneLoadOperation()->AllowSceneActivation);
                }
                return MainActive();
            },
            20.0));
        const double activatedAt = Engine::Time::UnscaledTime();
        if (row.WaitEndsLast)
        {
            ASSERT_TRUE(stackReadyAt.has_value());
            // Half a second of distance from the three-second wait makes sure that the stack
            // really did finish first in these rows.
            EXPECT_LT(*stackReadyAt - loadBegan, 2.5);
            // The small allowance covers rounding in the summed frame times. The upper limit
            // leaves two frames for the activation, about 3.07 seconds in all.
            EXPECT_GE(activatedAt - loadBegan, 3.0 - 1e-6);
            EXPECT_LE(activatedAt - loadBegan, 3.0 + 2 * CT_FRAME);
        }
        else
        {
            // Ready and let in by the same frame's completion call.
            EXPECT_FALSE(stackReadyAt.has_value());
            ASSERT_TRUE(closedAt.has_value());
            EXPECT_GT(*closedAt - loadBegan, 8.0);
            // Four frames, about 0.13 seconds, for the last steps of the stack after the popup has
            // closed.
            EXPECT_LE(activatedAt - *closedAt, 4 * CT_FRAME + 1e-6);
        }
        // Clears the stored consent, so the next row starts with the question open again.
        FreshSave();
    }
}

TEST_F(StartupSceneTest, TheHostedServicesStartInOrderAndOnlyFirebaseStartsTheRemoteConfiguration)
{
    // With consent already given, the service steps run through without waiting for the popup.
    GiveConsent();
    std::vector<std::string> calls;
    // Keeps the callback that SetupAnalytics receives, so the test decides when an engine reports
    // ready.
    ServiceHooks::EngineReady engineReady;
    int crashReports = 0, userProperties = 0;
    ServiceHooks hooks;
    hooks.TrackAppLaunch = [&] { calls.push_back("launch"); };
    hooks.StartAttribution = [&](const std::string& country, const std::string& user)
    { calls.push_back("attribution " + country + " " + user); };
    hooks.InitializeOnlineServices = [&](const std::string& environment, const std::string& user)
    { calls.push_back("online " + environment + " " + user); };
    hooks.SetGameAnalyticsUserID = [&](const std::string& user) { calls.push_back("gameanalytics " + user); };
    hooks.SetFirebaseAnalyticsUserID = [&](const std::string& user) { calls.push_back("firebase " + user); };
    hooks.SetupAnalytics = [&](std::int32_t consent, ServiceHooks::EngineReady ready)
    {
        calls.push_back("analytics " + std::to_string(consent));
        engineReady = std::move(ready);
    };
    hooks.SetCrashReporterUserID = [&](const std::string& user)
    {
        ++crashReports;
        // Checked inside the hook, so the identifier is compared at the moment it is handed over.
        EXPECT_EQ(user, Player::GetUserID());
    };
    hooks.RefreshUserProperties = [&]
    {
        ++userProperties;
        // Remote configuration is up before the user properties are published.
        EXPECT_TRUE(SW::Appendix::RemoteConfig::IsServiceAvailable());
    };
    Launch(hooks);
    ASSERT_TRUE(RunUntil(MainActive, 5.0));
    const std::string user = Player::GetUserID();
    const std::string country = Norva::Features::Localization::LocaleManager::GameLocale()->CountryCode();
    const std::vector<std::string> expected = {"launch",
                                               "attribution " + country + " " + user,
                                               "online production " + user,
                                               "gameanalytics " + user,
                                               "firebase " + user,
                                               "analytics 2"};
    // The whole list is compared, so a call that is missing, repeated or out of order fails.
    EXPECT_EQ(calls, expected);

    // The engines report when they are ready, here after the start-up scene is gone.
    ASSERT_TRUE(engineReady);
    // The start-up controller no longer exists here, so the callback has to work without it. This
    // engine's report changes nothing; the one from firebase_analytics brings up the remote
    // configuration and then sets the crash reporter's user and the user properties, once each.
    engineReady("game_analytics");
    EXPECT_FALSE(SW::Appendix::RemoteConfig::IsServiceAvailable());
    EXPECT_EQ(crashReports, 0);
    engineReady("firebase_analytics");
    EXPECT_TRUE(SW::Appendix::RemoteConfig::IsServiceAvailable());
    EXPECT_EQ(crashReports, 1);
    EXPECT_EQ(userProperties, 1);
}

TEST_F(StartupSceneTest, AFailingOnlineServicesLayerIsLoggedAndStartUpGoesOn)
{
    GiveConsent();
    // Needed because TearDown would otherwise count the logged failure as unexpected.
    ExpectWarning("the online services layer failed to start: no network");
    ServiceHooks hooks;
    hooks.InitializeOnlineServices = [](const std::string&, const std::string&)
    { throw std::runtime_error("no network"); };
    bool analytics = false;
    // Analytics is set up after the online services, so this flag shows that the exception did not
    // cut off the steps behind them.
    hooks.SetupAnalytics = [&](std::int32_t, ServiceHooks::EngineReady) { analytics = true; };
    Launch(hooks);
    ASSERT_TRUE(RunUntil(MainActive, 5.0));
    EXPECT_TRUE(analytics);
}

TEST_F(StartupSceneTest, TheLinksOpenTheirWebAddressesInTheBrowserAndRefuseAnythingElse)
{
    // A browser that writes down what it was asked to open.
    const std::filesystem::path opened = m_dir / "opened.txt";
    const std::filesystem::path browser = m_dir / "browser.sh";
    {
        std::ofstream script(browser);
        // Appends its first argument as a line, so a second opened link would leave a second line
        // and not replace the first.
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    }
    // The script must be executable to be started as a program.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    // The opener outlasts this test's fixture, so the earlier value is put back at the end; the
    // script itself disappears with the folder.
    const std::string previousOpener = Engine::Platform::Browser::Opener();
    Engine::Platform::Browser::SetOpener(browser.string());
    ::setenv("TUMBLE_LEGAL_PRIVACY_URL", "https://legal.example/privacy", 1);
    ::setenv("TUMBLE_LEGAL_TOS_URL", "file:///etc/passwd", 1);
    // Gives an empty text while the file does not exist yet, which lets the loop below poll it
    // without a separate check.
    auto readOpened = [&]
    {
        std::ifstream in(opened);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    Launch();
    ASSERT_TRUE(RunUntil(PopupReady, 2.0));
    Engine::Input::Scripted().Tap(Popup()
                                      ->m_privacyPolicyButton->GetNode()
                                      ->GetComponent<Engine::UI::RectTransform>()
                                      ->ScreenRect()
                                      .Center(),
                                  1);
    // The link waits a moment after the tap.
    Run(0.1);
    // Nothing is opened after 3 frames, but the link has been handed over after the 9 that follow.
    EXPECT_FALSE(std::filesystem::exists(opened));
    Run(0.3);
    // The script runs in a process of its own, which simulated frames do not wait for. This polls
    // in real time, for up to 5 seconds.
    for (int i = 0; i < 100 && readOpened().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readOpened(), "https://legal.example/privacy\n");

    // The terms address was set to a file path, so the tap must end in this warning and not in the
    // browser.
    ExpectWarning("legal_tos_url \"file:///etc/passwd\" is not a web address: not opened");
    Tap(Popup()->m_termsOfUseButton);
    Run(0.5);
    // Real time for a script that was started by mistake to write its line; without the pause the
    // comparison could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(readOpened(), "https://legal.example/privacy\n");
    // Links answer nothing: the question stays.
    EXPECT_TRUE(PopupReady());
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Unknown);

    Engine::Platform::Browser::SetOpener(previousOpener);
    ::unsetenv("TUMBLE_LEGAL_PRIVACY_URL");
    ::unsetenv("TUMBLE_LEGAL_TOS_URL");
}

TEST_F(StartupSceneTest, OnlyWebAddressesAreHandedToTheBrowser)
{
    // The scheme must be http or https in either letter case, something must follow the slashes,
    // and a line break makes the address refused even after a valid start.
    const std::pair<const char*, bool> rows[] = {
        {"https://tumble.example/privacy", true},
        {"HTTP://tumble.example", true},
        {"https://", false},
        {"mailto:legal@tumble.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://a.example/\nx", false},
    };
    for (const auto& [url, allowed] : rows)
        EXPECT_EQ(PrivacyPopup::IsWebAddress(url), allowed) << url;
}

TEST_F(StartupSceneTest, TheBotAnswersTheQuestionByTappingAccept)
{
    Launch();
    Engine::Node* botNode = Engine::SceneManager::ActiveScene()->CreateNode("Autoplay");
    // The bot has to outlive the start-up scene it was created beside, which is unloaded when the
    // main scene takes over.
    Engine::SceneManager::DontDestroyOnLoad(botNode);
    botNode->AddComponent<SW::Controllers::Views::GameAutoplay>()->m_levels = 1;
    ASSERT_TRUE(RunUntil(MainActive, 10.0));
    // The test itself never taps, so these answers can only have come from the bot.
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Ads), Consent::Agree);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Agree);
}

TEST_F(StartupSceneTest, AnAdvancedPlayerLandsOnTheMainView)
{
    GiveConsent();
    // Raised before the launch, so that start-up already finds level 5 in the save and does not
    // treat the player as new.
    RaiseReachedLevel(5);
    Launch();
    ASSERT_TRUE(RunUntil(MainActive, 5.0));
    // One frame after the activation, so that the scene's interface can open its first view.
    Frame();
    ASSERT_NE(m_refs.UI, nullptr);
    ASSERT_NE(m_refs.UI->CurrentView(), nullptr);
    EXPECT_EQ(m_refs.UI->CurrentView()->Id(), "main");
}

// Back from the background, the challenges whose features are open catch up with the calendar.
TEST_F(StartupSceneTest, TheMainSceneTracksNewLevelsAndCatchesUpTheChallengesOnResume)
{
    struct Row
    {
        int Level;
        bool CoinChallenge;
        bool WeeklyChallenge;
    };
    // Level 5 opens neither challenge, level 12 only the weekly one, and level 30 both. Each row
    // has its own save, so the level can be raised from the start.
    const Row rows[] = {{5, false, false}, {12, false, true}, {30, true, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Level);
        GiveConsent();
        RaiseReachedLevel(row.Level);
        std::vector<std::int32_t> tracked;
        ServiceHooks hooks;
        hooks.TrackHighestReachedLevel = [&](std::int32_t level) { tracked.push_back(level); };
        Launch(hooks);
        ASSERT_TRUE(RunUntil(MainActive, 5.0));
        // Lets the timers scheduled on entering the main scene pass before the subscription
        // begins, so that only those caused by the pause and resume are collected.
        Run(0.5);
        // A challenge's sync schedules its timer again.
        std::vector<std::string> synced;
        auto token = Norva::Features::Timers::TimerManager::Instance()->OnTimerScheduled.Subscribe(
            [&](const Norva::Features::Timers::Timer& timer)
            {
                if (timer.ID == "timers.coin.challenge.active" ||
                    timer.ID == "timers.weekly.challenge.active")
                    synced.push_back(timer.ID);
            });
        m_app->ReportApplicationPause(true);
        Frame();
        EXPECT_TRUE(synced.empty()) << "going to the background synchronised a challenge";
        m_app->ReportApplicationPause(false);
        Frame();
        auto has = [&](const char* id)
        { return std::find(synced.begin(), synced.end(), id) != synced.end(); };
        // Checks both directions: an open challenge must be scheduled again, and one whose feature
        // is still closed must not be.
        EXPECT_EQ(has("timers.coin.challenge.active"), row.CoinChallenge);
        EXPECT_EQ(has("timers.weekly.challenge.active"), row.WeeklyChallenge);

        Player::ReachNextLevel();
        // Raising the level before the launch was not reported, so the list holds just the new
        // level: 6 for the row that starts at 5.
        EXPECT_EQ(tracked, std::vector<std::int32_t>{row.Level + 1});
        // Ends the subscription before the game is closed and reopened, since the handler writes
        // to a list that belongs to this row.
        token.Reset();
        FreshSave();
    }
}

} // namespace
