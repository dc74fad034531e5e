#pragma once

#include "Engine/Core/Event.hpp"
#include "UI/ActionBadge.hpp"

#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI

namespace SW::UI
{

class LinearProgressBar;
namespace Rewards
{
class PayoutCounter;
}

// The weekly challenge on the home screen: this week's item, the combo ribbon while it runs, the
// current step's reward (its first payout at half size, or the grand prize's picture on the last
// step: the source of the reward's flight), the step's progress and the week's time left. Offline
// it dims and says so.
class WeeklyChallengeBadge : public ActionBadge
{
public:
    Engine::UI::Image* m_itemIcon = nullptr;
    Engine::Node* m_comboRibbon = nullptr;
    Engine::UI::Text* m_comboLabel = nullptr;
    static constexpr float CT_REWARD_SCALE = 0.5f;

    Engine::Node* m_rewardRoot = nullptr;
    Rewards::PayoutCounter* m_rewardCounter = nullptr;
    Engine::UI::Image* m_grandPrizePicture = nullptr;
    LinearProgressBar* m_progressBar = nullptr;
    Engine::UI::Text* m_progressLabel = nullptr;
    Engine::UI::Text* m_timeLabel = nullptr;
    Engine::Node* m_particleReceiver = nullptr;
    Engine::UI::Button* m_button = nullptr;

    void Refresh(bool animated);
    void ToggleRewardDisplay(bool display);
    // The step reward's counter, or the grand prize's picture on the last step (null without a step).
    Engine::Node* RewardObject() const;
    bool ShowsGrandPrize() const;

    static WeeklyChallengeBadge* Create(Engine::Node* parent, Engine::Vector2 size);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTimers();
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::UI
