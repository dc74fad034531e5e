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

// The weekly challenge on the home screen: this week's item, the combo ribbon while it runs, the
// current step's reward (the source of its flight), the step's progress and the week's time left.
class WeeklyChallengeBadge : public ActionBadge
{
public:
    Engine::UI::Image* m_itemIcon = nullptr;
    Engine::Node* m_comboRibbon = nullptr;
    Engine::UI::Text* m_comboLabel = nullptr;
    Engine::Node* m_rewardObject = nullptr;
    Engine::UI::Text* m_rewardLabel = nullptr;
    LinearProgressBar* m_progressBar = nullptr;
    Engine::UI::Text* m_progressLabel = nullptr;
    Engine::UI::Text* m_timeLabel = nullptr;
    Engine::Node* m_particleReceiver = nullptr;
    Engine::UI::Button* m_button = nullptr;

    void Refresh(bool animated);
    void ToggleRewardDisplay(bool display);
    Engine::Node* RewardObject() const { return m_rewardObject; }

    static WeeklyChallengeBadge* Create(Engine::Node* parent, Engine::Vector2 size);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTimers();
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::UI
