/*
 * Runs the start of the main scene and holds its event subscriptions while enabled. Start
 * initialises the settings before reading the notification flag, then starts the level cache and
 * opens a view through UIManager, which has to exist by then. The tokens live from OnEnable to
 * OnDisable.
 */
#include "Controllers/Scenes/MainSceneController.hpp"

#include "Appendix/LevelProvider.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Settings.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/UI/UIManager.hpp"

namespace SW::Controllers::Scenes
{
using Appendix::Player;
using Appendix::Timeline;

namespace
{
constexpr const char* CT_MAIN_VIEW = "main";
constexpr const char* CT_GAME_VIEW = "game";
} // namespace

void MainSceneController::Start()
{
    Appendix::Settings::Initialize();
    if (Appendix::Settings::Notifications())
        m_hooks.InitializeNotifications();
    Appendix::LevelProvider::Instance().StartCache();
    if (s_firstViewOverride)
        s_firstViewOverride();
    else
        OpenFirstView();
}

void MainSceneController::OpenFirstView()
{
    Norva::UI::UIManager* ui = Norva::UI::UIManager::Instance();
    if (ui == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::QT4, "the main scene has no view manager: no screen to open");
        return;
    }
    // A reached level of 1 opens the game with the next level's parameters; from 2 on the main
    // view opens.
    if (Player::CurrentReachedLevel() >= 2)
        ui->OpenView(CT_MAIN_VIEW);
    else
        ui->OpenView(CT_GAME_VIEW, Player::GetNextGameParams());
}

void MainSceneController::OnEnable()
{
    // Dropping old tokens first keeps a repeated enable from stacking subscriptions and reporting
    // one level twice.
    m_tokens.clear();
    m_tokens.push_back(Player::OnNewLevelReached.Subscribe(
        [this](SW::Models::Game::Gameplay, std::int32_t level) { m_hooks.TrackHighestReachedLevel(level); }));
    for (Engine::EventToken& token : m_hooks.SubscribeNotificationHandlers())
        m_tokens.push_back(std::move(token));
    if (Engine::App* app = Engine::App::Current())
        m_tokens.push_back(app->SubscribeApplicationPause(
            [](bool paused)
            {
                // The event reports both directions; only the return, with paused false, needs the
                // challenges synced.
                if (!paused)
                    OnApplicationResumed();
            }));
}

void MainSceneController::OnDisable()
{
    m_tokens.clear();
}

void MainSceneController::OnApplicationResumed()
{
    // Each ledger is synced only if its own feature is usable, independently of the other.
    if (Timeline::CanUseFeature(Timeline::Feature::CoinChallenge))
        Norva::Features::Metagameplay::CoinChallengeLedger::Sync();
    if (Timeline::CanUseFeature(Timeline::Feature::WeeklyChallenge))
        Norva::Features::Metagameplay::WeeklyChallengeLedger::Sync();
}

} // namespace SW::Controllers::Scenes
