#pragma once

#include "Appendix/Timeline.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <memory>

namespace Engine
{
class NodeTemplate;
}
namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
#include "Models/Game/Booster.hpp"
#include "Models/Game/GameParams.hpp"

namespace SW::UI
{
class BoosterFragment;
class TutorialOverlay;
} // namespace SW::UI

namespace SW::Controllers::Views
{

class CrownAssistFragment;

// "p_boosters": names the next level, lets the player choose boosters, shows the crown assist and
// starts the level.
class BoosterPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_boosters";

    // Static, so a listener can subscribe without having a popup instance. It is raised after the
    // closing completes, with the chosen boosters included.
    static inline Engine::Event<const Models::Game::GameParams&> OnPlayRequested;

    Engine::UI::Text* m_titleLabel = nullptr;
    SW::UI::BoosterFragment* m_boostersFragment = nullptr;
    CrownAssistFragment* m_crownAssistFragment = nullptr;
    Engine::UI::Button* m_playButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;
    std::shared_ptr<Engine::NodeTemplate> m_tutorialTemplate;

    BoosterPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback) override;
    void OpenAnimated(std::function<void()> _onComplete) override;
    void CloseAnimated(std::function<void()> _onComplete) override;
    void OnPlayButtonClicked();
    void OnBoosterButtonClicked(Models::Game::Booster booster);
    void DisplayEventsIfNeeded();
    // Opens the booster tutorial of `event` over its button; false for another event.
    bool DisplayTutorial(Appendix::Timeline::Event event);
    void ClosePendingTutorialIfNeeded();

    const Models::Game::GameParams& Params() const { return m_params; }
    // The open booster tutorial (null when none).
    SW::UI::TutorialOverlay* PendingTutorial() const;
    // The tutorials and discoveries are still to come (shown a moment after the opening).
    bool AreEventsScheduled() const { return m_eventsScheduled; }

    static BoosterPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Models::Game::GameParams m_params;
    Engine::Tween m_eventsDelay;
    bool m_eventsScheduled = false;
    SW::UI::TutorialOverlay* m_pendingTutorial = nullptr;
    std::weak_ptr<Engine::Node> m_pendingTutorialNode;
    // Hold the subscriptions made in OnEnable; clearing the list ends them.
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
