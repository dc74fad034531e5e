#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Framework/UI/BaseView.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GameResult.hpp"

#include <vector>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class CrownBadge;
class MissionBadge;
class QualifierButton;
class WeeklyChallengeBadge;
class WeeklyChallengeLockedBadge;
} // namespace SW::UI

namespace SW::Controllers::Views
{

class MainView;

// The home panel: the level to play and its play button, and one badge per unlocked metagame
// feature. Back from a level it plays the level's results into the badges, then shows at most one
// event popup.
class HomeView : public Norva::UI::BaseView
{
public:
    // The analytics label rewards claimed here are credited under.
    static constexpr const char* CT_REWARD_ITEM_TYPE = "reward";

    MainView* m_navView = nullptr;
    Engine::UI::Text* m_levelCounter = nullptr;
    SW::UI::CrownBadge* m_crownBadge = nullptr;
    SW::UI::QualifierButton* m_playButton = nullptr;
    Engine::UI::Button* m_playButtonTap = nullptr;
    SW::UI::MissionBadge* m_dailyGiftBadge = nullptr;
    SW::UI::MissionBadge* m_starChestBadge = nullptr;
    SW::UI::MissionBadge* m_levelChestBadge = nullptr;
    SW::UI::MissionBadge* m_coinChallengeBadge = nullptr;
    SW::UI::WeeklyChallengeBadge* m_weeklyChallengeBadge = nullptr;
    SW::UI::WeeklyChallengeLockedBadge* m_weeklyChallengeLockedBadge = nullptr;
    Engine::Node* m_flyingLayer = nullptr;

    void Open(std::any _parameters) override;
    void RefreshUI();
    void RefreshPlayButton();
    void RefreshDailyGiftBadge(bool _animated);
    void RefreshStarChestBadge(bool _animated);
    void RefreshLevelChestBadge(bool _animated);
    void RefreshCoinChallengeBadge(bool _animated);
    void RefreshWeeklyChallengeBadge(bool _animated);
    // Plays a level's results into the badges, then the one-popup rule.
    Engine::Sequence ApplyGameResults(const Models::Game::GameResult& result);
    void TriggerEventsIfNeeded(bool _afterResults);

    void OnPlayButtonClicked();
    void OnBoosterPopupPlayRequested(const Models::Game::GameParams& _params);
    void OnStarChestBadgeClicked();
    void OnLevelChestBadgeClicked();
    void OnCoinChallengeBadgeClicked();
    void OnDailyGiftBadgeClicked();
    void OnWeeklyChallengeBadgeClicked();
    void OnWeeklyChallengeLockedBadgeClicked();

    // The results timeline is still running.
    bool IsApplyingResults() const { return m_results.IsPlaying(); }
    // Difficulty the play button shows.
    Models::Game::Difficulty ShownDifficulty() const { return m_shownDifficulty; }

    static HomeView* Build(Engine::Node* parent, MainView* navView);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The weekly step's reward handed over in the weekly reward overlay (the ledger moves on).
    void ShowWeeklyReward();
    std::vector<Engine::EventToken> m_tokens;
    Engine::Sequence m_results;
    Engine::Sequence m_weeklyReward;
    Models::Game::Difficulty m_shownDifficulty = Models::Game::Difficulty::Unspecified;
};

} // namespace SW::Controllers::Views
