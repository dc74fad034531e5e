/*
 * Shows the menu of a held level and tells the rest of the game what the player chose. Resume and
 * exit close the popup and raise the static OnActionRequested from the close callback, so
 * listeners need no pointer to the popup. Settings open on top while this popup stays where it is.
 */
#include "Controllers/Views/PausePopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/GameTexts.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using SW::UI::GameTexts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

void PausePopup::OnEnable()
{
    BasePopupView::OnEnable();
    m_tokens.clear();
    if (m_resumeButton != nullptr)
        m_tokens.push_back(m_resumeButton->OnClick.Subscribe([this] { OnResumeButtonClicked(); }));
    if (m_exitButton != nullptr)
        m_tokens.push_back(m_exitButton->OnClick.Subscribe([this] { OnExitButtonClicked(); }));
    if (m_settingsButton != nullptr)
        m_tokens.push_back(m_settingsButton->OnClick.Subscribe([this] { OnSettingsButtonClicked(); }));
    // OnCloseButtonClicked is overridden in the header to call OnResumeButtonClicked, so closing
    // the popup also resumes the level.
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void PausePopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

void PausePopup::OnResumeButtonClicked()
{
    Feedbacks::Click();
    // Raised from the close callback, not at the tap. The lambda captures nothing, since the event
    // is static, and so does not depend on this popup still being there.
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
    // Without a UIManager the tap gives its click feedback and nothing else.
    if (auto* ui = Norva::UI::UIManager::Instance())
        ui->OpenViewAdditive("p_settings");
}

PausePopup* PausePopup::Build(Engine::Node* parent)
{
    SW::UI::UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("PausePopup", {860, 900}, "game.pause.title");
    Engine::Node* note = UIBuilder::Anchored(frame.Content, "Warning", {0, 1}, {1, 1}, {0, -70}, {0, 120});
    UIBuilder::LabelChild(note, "Label", GameTexts::Get("game.pause.warning"), 40, UISkin::Ink);
    auto* popup = frame.Root->AddComponent<PausePopup>();
    popup->m_closeButton = frame.CloseButton;
    // The three pills are placed from the bottom at 470, 290 and 110, a step of 180. A fourth one
    // needs the same step, and a taller panel if it goes above.
    popup->m_resumeButton = SW::UI::UIBuilder::BottomPill(
        frame.Content, "ResumeButton", GameTexts::Get("game.pause.resume"), UISkin::Primary, {0, 470});
    popup->m_settingsButton = SW::UI::UIBuilder::BottomPill(
        frame.Content, "SettingsButton", GameTexts::Get("game.pause.settings"), UISkin::Secondary, {0, 290});
    popup->m_exitButton = SW::UI::UIBuilder::BottomPill(
        frame.Content, "ExitButton", GameTexts::Get("game.pause.exit"), UISkin::Negative, {0, 110});
    SW::UI::UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
