/*
 * Switches one panel between a loader, a title notice and a description notice. Each display call
 * activates the node, clears whatever the previous call left through ResetAllItems, and then turns
 * on just the pieces it needs. SetupButton stores the action ID that OnActionButtonClicked later
 * hands to subscribers. Widget pointers are checked for null before use, so a panel may lack some
 * of them.
 */
#include "UI/NoticePanel.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "UI/Textable.hpp"

#include <cmath>

namespace SW::UI
{

static void Show(Engine::Component* component, bool visible)
{
    if (component != nullptr)
        component->GetNode()->SetActive(visible);
}

void NoticePanel::ResetAllItems()
{
    if (m_spinner != nullptr)
        m_spinner->Toggle(false);
    if (m_actionFragment != nullptr)
        m_actionFragment->SetActive(false);
    Show(m_icon, false);
    Show(m_actionButton, false);
    Show(m_titleLabel, false);
    Show(m_descriptionLabel, false);
    // SetupButton adds this padding for the action fragment. It has to go when the fragment is
    // hidden, or a notice without a button would keep the empty space.
    if (m_contentLayoutGroup != nullptr)
        m_contentLayoutGroup->Pad.Bottom = 0;
}

void NoticePanel::DisplayLoader(const std::string& title)
{
    GetNode()->SetActive(true);
    ResetAllItems();
    if (m_spinner != nullptr)
        m_spinner->Toggle(true);
    if (!title.empty() && m_titleLabel != nullptr)
    {
        m_titleLabel->SetText(title);
        Show(m_titleLabel, true);
    }
}

void NoticePanel::DisplayTitle(const std::string& title, IconType icon, const std::string& buttonTitle,
                               const std::string& actionID)
{
    GetNode()->SetActive(true);
    ResetAllItems();
    SetupIcon(icon);
    SetupButton(buttonTitle, actionID);
    if (m_titleLabel != nullptr)
    {
        m_titleLabel->SetText(title);
        Show(m_titleLabel, true);
    }
}

void NoticePanel::DisplayDescription(const std::string& description, IconType icon,
                                     const std::string& buttonTitle, const std::string& actionID)
{
    GetNode()->SetActive(true);
    ResetAllItems();
    SetupIcon(icon);
    SetupButton(buttonTitle, actionID);
    if (m_descriptionLabel != nullptr)
    {
        m_descriptionLabel->SetText(description);
        Show(m_descriptionLabel, true);
    }
}

void NoticePanel::SetupIcon(IconType icon)
{
    if (m_icon == nullptr)
        return;
    switch (icon)
    {
    case IconType::None:
        m_icon->SetSprite({});
        break;
    case IconType::Error:
        m_icon->SetSprite(m_errorIconSP);
        break;
    case IconType::Offline:
        m_icon->SetSprite(m_offlineIconSP);
        break;
    case IconType::Locked:
        m_icon->SetSprite(m_lockIconSP);
        break;
    }
    // None hides the icon as well as clearing its sprite, so a notice without an icon shows no
    // blank image.
    Show(m_icon, icon != IconType::None);
    m_icon->SetNativeSize();
}

void NoticePanel::SetupButton(const std::string& label, const std::string& actionID)
{
    // An empty label means no button. Nothing is hidden here, so the caller must have run
    // ResetAllItems first, as both display methods do.
    if (label.empty())
        return;
    m_actionID = actionID;
    if (m_actionButton != nullptr)
    {
        m_actionButton->Setup(label);
        Show(m_actionButton, true);
    }
    if (m_actionFragment != nullptr)
    {
        m_actionFragment->SetActive(true);
        // The bottom padding matches the fragment's height, rounded to a whole number: a height of
        // 119.6 gives 120.
        if (m_contentLayoutGroup != nullptr)
            if (auto* rect = m_actionFragment->GetComponent<Engine::UI::RectTransform>())
                m_contentLayoutGroup->Pad.Bottom = std::round(rect->Size().y);
    }
}

void NoticePanel::Hide()
{
    GetNode()->SetActive(false);
    ResetAllItems();
}

void NoticePanel::OnActionButtonClicked()
{
    // A subscriber may show another notice, which reassigns m_actionID. The local copy keeps the
    // reference passed to the event unchanged while handlers run.
    const std::string actionID = m_actionID;
    OnActionClicked(actionID);
}

} // namespace SW::UI
