/*
 * Lets the player resume, leave or open the settings from a paused level. Resume and exit do not
 * act on the game themselves: they close the popup and then raise the static OnActionRequested
 * event for whoever listens. Build creates the buttons, and OnEnable connects them until
 * OnDisable.
 */
#include "Controllers/Views/PausePopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Controllers/Views/PopupKit.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/GameTexts.hpp"
#include "UI/HudKit.hpp"

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using SW::UI::GameTexts;
using SW::UI::HudKit;

void PausePopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Clearing first keeps a repeated enable from connecting a button twice.
    m_tokens.clear();
    if (m_resumeButton != nullptr)
        m_tokens.push_back(m_resumeButton->OnClick.Subscribe([this] { OnResumeButtonClicked(); }));
    if (m_exitButton != nullptr)
        m_tokens.push_back(m_exitButton->OnClick.Subscribe([this] { OnExitButtonClicked(); }));
    if (m_settingsButton != nullptr)
        m_tokens.push_back(m_settingsButton->OnClick.Subscribe([this] { OnSettingsButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void PausePopup::OnDisable()
{
    // Dropping the tokens ends the click subscriptions, whose handlers capture this.
    m_tokens.clear();
    BasePopupView::OnDisable();
}

void PausePopup::OnResumeButtonClicked()
{
    Feedbacks::Click();
    // The request goes out from the close callback, not at the click. The lambda captures nothing
    // because the event is static, so it needs no live popup. The close button takes this same
    // path.
    CloseAnimated([] { OnActionRequested(ActionType::Resume); });
}

void PausePopup::OnExitButtonClicked()
{
    Feedbacks::Click();
    CloseAnimated([] { OnActionRequested(ActionType::Exit); });
}

void PausePopup::OnSettingsButtonClicked()
{
    Feedbacks::Click();
    // The settings open on top and this popup stays, so no action is requested and the level
    // remains paused.
    if (auto* ui = Norva::UI::UIManager::Instance())
        ui->OpenViewAdditive("p_settings");
}

PausePopup* PausePopup::Build(Engine::Node* parent)
{
    PopupKit::Frame frame = PopupKit::BuildFrame(parent, "PausePopup", {860, 900});
    frame.Title->SetText(GameTexts::Get("game.pause.title"));
    Engine::Node* note = HudKit::Rect(frame.Content, "Warning", {0, 1}, {1, 1}, {0, -70}, {0, 120});
    HudKit::Label(note, "Label", GameTexts::Get("game.pause.warning"), 40, HudKit::CT_INK);
    auto* popup = frame.Root->AddComponent<PausePopup>();
    popup->m_closeButton = frame.CloseButton;
    // The buttons are placed from the bottom edge at 470, 290 and 110, an even step of 180, with
    // resume highest and exit lowest.
    popup->m_resumeButton = PopupKit::PillButton(
        frame.Content, "ResumeButton", GameTexts::Get("game.pause.resume"), HudKit::CT_ACCENT, {0, 470});
    popup->m_settingsButton = PopupKit::PillButton(
        frame.Content, "SettingsButton", GameTexts::Get("game.pause.settings"), HudKit::CT_BLUE, {0, 290});
    popup->m_exitButton = PopupKit::PillButton(frame.Content, "ExitButton", GameTexts::Get("game.pause.exit"),
                                               HudKit::CT_RED, {0, 110});
    PopupKit::Attach(*popup, frame, nullptr);
    return popup;
}

} // namespace SW::Controllers::Views
