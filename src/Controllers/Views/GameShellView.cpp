#include "Controllers/Views/GameShellView.hpp"

#include "Appendix/LevelEndBooking.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/GameResult.hpp"
#include "UI/GameTexts.hpp"
#include "UI/HudKit.hpp"
#include "UI/TimeLabel.hpp"

namespace SW::Controllers::Views
{
using Norva::Features::Lives::LivesManager;
using Norva::UI::UIManager;
using SW::UI::HudKit;

void GameShellView::Open(std::any parameters)
{
    BaseView::Open(parameters);
    // The pointer form of any_cast gives null for empty or other parameters instead of throwing.
    // Booking comes before the animation, so the next level is chosen from updated progress.
    if (const auto* results = std::any_cast<Models::Game::GameResult>(&parameters);
        results != nullptr && results->Reason == Models::Game::GameplayStopReason::LevelSuccess)
        Appendix::LevelEndBooking::ApplyGameResults(*results);
    if (m_messageLabel != nullptr)
        m_messageLabel->SetText("");
    OpenAnimated([this] { PlayNextLevel(); });
}

void GameShellView::PlayNextLevel()
{
    // Also reached from the animation's callback and the waiting routine, when the view may
    // already be inactive.
    if (!IsActiveAndEnabled())
        return;
    if (!LivesManager::HasLives())
    {
        StartRoutine(WaitForLifeThenPlay());
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr)
        return;
    if (Appendix::Timeline::CanUseFeature(Appendix::Timeline::Feature::Booster_A))
        ui->OpenViewAdditive(BoosterPopup::CT_VIEW_ID);
    else
        ui->OpenView(GameView::CT_VIEW_ID, Appendix::Player::GetNextGameParams());
}

Engine::Routine GameShellView::WaitForLifeThenPlay()
{
    while (!LivesManager::HasLives())
    {
        if (m_messageLabel != nullptr)
            m_messageLabel->SetText(SW::UI::GameTexts::Format(
                "lives.next.format", SW::UI::TimeLabel::FormatTime(static_cast<int>(
                                         LivesManager::GetRemainingTimeUntilNextRegeneration().count()))));
        co_await Engine::RealtimeSeconds(1.0f);
    }
    if (m_messageLabel != nullptr)
        m_messageLabel->SetText("");
    // Starts over from the top, so the active view and the lives are checked again.
    PlayNextLevel();
}

void GameShellView::OnEnable()
{
    BaseView::OnEnable();
    // Cleared first, so enabling twice does not leave two subscriptions that each start a game.
    m_tokens.clear();
    m_tokens.push_back(BoosterPopup::OnPlayRequested.Subscribe(
        [this](const Models::Game::GameParams& params)
        {
            if (!IsActiveAndEnabled())
                return;
            // Lives are checked again because the popup may have been open for a while;
            // PlayNextLevel then does the waiting.
            if (!LivesManager::HasLives())
            {
                PlayNextLevel();
                return;
            }
            if (UIManager* ui = UIManager::Instance())
                ui->OpenView(GameView::CT_VIEW_ID, params);
        }));
}

void GameShellView::OnDisable()
{
    m_tokens.clear();
    BaseView::OnDisable();
}

GameShellView* GameShellView::Build(Engine::Node* parent)
{
    Engine::Node* root = HudKit::Stretch(parent, "MainView");
    root->AddComponent<Engine::UI::CanvasGroup>();
    // Stretches over the parent's full width, 200 units high at mid-height.
    Engine::Node* message = HudKit::Rect(root, "Message", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 200});
    auto* view = root->AddComponent<GameShellView>();
    view->m_messageLabel = HudKit::Label(message, "Label", "", 64, HudKit::CT_WHITE);
    return view;
}

} // namespace SW::Controllers::Views
