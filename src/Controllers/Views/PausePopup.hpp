#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

// "p_pause": held level; resume (also the close button) or quit, and the settings on top.
class PausePopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_pause";
    enum class ActionType
    {
        Resume = 0,
        Exit = 1,
    };
    static inline Engine::Event<ActionType> OnActionRequested;

    Engine::UI::Button* m_resumeButton = nullptr;
    Engine::UI::Button* m_exitButton = nullptr;
    Engine::UI::Button* m_settingsButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    PausePopup() { m_viewId = CT_VIEW_ID; }

    void OnCloseButtonClicked() override { OnResumeButtonClicked(); }
    void OnResumeButtonClicked();
    void OnExitButtonClicked();
    void OnSettingsButtonClicked();

    // The popup's layout under `parent` (the canvas's view container).
    static PausePopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
