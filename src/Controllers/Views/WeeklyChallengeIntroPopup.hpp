#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <vector>

namespace Engine::Render
{
class UiParticleEmitter;
}
namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class LinearProgressBar;
}
namespace SW::UI::Rewards
{
class PayoutCounter;
}

namespace SW::Controllers::Views
{

// Tells of the week's challenge once a week: its item, the step in progress with its reward and
// bar, the grand prize and the time left. Once it stands (or is closed sooner) the introduction
// counts as shown.
class WeeklyChallengeIntroPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_weeklychallenge_intro";

    Engine::UI::Image* m_itemIcon = nullptr;
    Engine::Node* m_stepRoot = nullptr;
    SW::UI::Rewards::PayoutCounter* m_stepReward = nullptr;
    SW::UI::LinearProgressBar* m_progressBar = nullptr;
    Engine::UI::Text* m_progressLabel = nullptr;
    Engine::UI::Text* m_grandPrizeLabel = nullptr;
    Engine::UI::Text* m_timeLabel = nullptr;
    std::vector<Engine::Render::UiParticleEmitter*> m_grandPrizeParticles;
    Engine::UI::Button* m_okButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    WeeklyChallengeIntroPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void CloseComplete() override;

    static WeeklyChallengeIntroPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTime();
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
