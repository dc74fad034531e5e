/*
 * Shows a message popup whose texts, buttons and closing rules come from a PopupOptions value
 * passed at opening. CreateTemplate builds the nodes with empty texts and wires the two buttons;
 * ShouldOpen must then run to store the options and fill the labels. A click reads the stored
 * options and reports view id and action id through a static event, either at once or through the
 * callback given to CloseAnimated.
 */
#include "UI/ActionPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

namespace SW::UI
{

bool ActionPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    // The pointer form of any_cast answers null for an empty value or another type instead of
    // throwing, so a wrong parameter refuses the opening and leaves the earlier options in place.
    const auto* options = std::any_cast<Norva::UI::PopupOptions>(&_parameters);
    if (options == nullptr)
    {
        Engine::Log::Error("[QT4] No popup options provided.");
        return false;
    }
    m_options = *options;
    m_overlayShouldClose = m_options.Closable;
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(m_options.Title);
    if (m_descriptionLabel != nullptr)
        m_descriptionLabel->SetText(m_options.Description);
    if (m_actionButtonLabel != nullptr)
        m_actionButtonLabel->SetText(m_options.ActionTitle);
    if (m_closeButton != nullptr)
        m_closeButton->SetActive(m_options.Closable);
    return true;
}

void ActionPopup::OnCloseButtonClicked()
{
    if (!m_options.Closable)
        return;
    SW::Appendix::Feedbacks::Click();
    // The callback holds copies, so the event it raises does not depend on this popup or on
    // options set in the meantime.
    const std::string viewId = m_viewId;
    const std::string actionId = m_options.ActionID;
    CloseAnimated([viewId, actionId] { OnCloseTriggered(viewId, actionId); });
}

void ActionPopup::OnActionButtonClicked()
{
    SW::Appendix::Feedbacks::Click();
    const std::string viewId = m_viewId;
    const std::string actionId = m_options.ActionID;
    // Closable is not asked here: the action can close a popup that has no close button. Without
    // CloseAfterAction the event fires at once and the popup stays open, so a further click raises
    // it again.
    if (m_options.CloseAfterAction)
        CloseAnimated([viewId, actionId] { OnActionTriggered(viewId, actionId); });
    else
        OnActionTriggered(viewId, actionId);
}

std::shared_ptr<Engine::NodeTemplate> ActionPopup::CreateTemplate(std::string viewId)
{
    return std::make_shared<Engine::NodeTemplate>(
        viewId,
        [viewId](Engine::Node& root)
        {
            root.AddComponent<Engine::UI::RectTransform>();
            auto* popup = root.AddComponent<ActionPopup>();
            popup->m_viewId = viewId;
            const UIBuilder::PopupFrame parts = UIBuilder::PopupInto(&root, {900, 820}, "");
            UIBuilder::Attach(*popup, parts);
            popup->m_titleLabel = parts.Title;
            popup->m_closeButton = parts.CloseButton->GetNode();
            (void)parts.CloseButton->OnClick.Subscribe([popup] { popup->OnCloseButtonClicked(); }).Release();

            // The 190 inset at the bottom keeps the message clear of the action button.
            auto* description = UIBuilder::Stretch(parts.Content, "Description", 0, 190, 0, 0);
            popup->m_descriptionLabel = UIBuilder::Label(description->GetNode(), "", 50, UISkin::Ink);
            popup->m_descriptionLabel->LineSpacing = 1.15f;
            popup->m_descriptionLabel->BestFit = true;
            popup->m_descriptionLabel->BestFitMin = 28;
            popup->m_descriptionLabel->BestFitMax = 50;

            auto* action = UIBuilder::Button(parts.Content, "ActionButton", "", {560, 150}, UISkin::Primary,
                                             {0.5f, 0.0f}, {0, 85});
            auto* label = UIBuilder::Stretch(action->GetNode()->Find("Face"), "Label", 20, 6, 20, 6);
            popup->m_actionButtonLabel = UIBuilder::Label(label->GetNode(), "", 60, UISkin::OnColor);
            popup->m_actionButtonLabel->BestFit = true;
            popup->m_actionButtonLabel->BestFitMin = 24;
            popup->m_actionButtonLabel->BestFitMax = 60;
            // The caption stays on one line and shrinks from 60 towards 24 instead of breaking.
            popup->m_actionButtonLabel->Wrap = false;
            (void)action->OnClick.Subscribe([popup] { popup->OnActionButtonClicked(); }).Release();
        });
}

} // namespace SW::UI
