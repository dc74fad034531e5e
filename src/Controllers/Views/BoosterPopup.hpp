/*
 * Declares the popup that stands between choosing to play and starting a level. Its widgets are
 * public pointers filled in by Build, while the level parameters, the pending delay and the
 * subscriptions are private state tied to opening, closing and enabling.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Framework/UI/BasePopupView.hpp"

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
}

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

    BoosterPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback) override;
    void OpenAnimated(std::function<void()> _onComplete) override;
    void CloseAnimated(std::function<void()> _onComplete) override;
    void OnPlayButtonClicked();
    void OnBoosterButtonClicked(Models::Game::Booster booster);
    void DisplayEventsIfNeeded();
    void ClosePendingTutorialIfNeeded();

    const Models::Game::GameParams& Params() const { return m_params; }

    static BoosterPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Default-constructed until ShouldOpen loads the next level.
    Models::Game::GameParams m_params;
    // Delay between the end of the opening and the check for discoveries; killed on closing and on
    // disabling.
    Engine::Tween m_eventsDelay;
    // Hold the subscriptions made in OnEnable; clearing the list ends them.
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
