/*
 * Declares a panel whose display calls each replace what was shown before, together with the
 * widgets and sprites they use and the event that reports a press of the action button.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/UI/Sprite.hpp"

#include <string>

namespace Engine::UI
{
class Image;
class Text;
class VerticalLayoutGroup;
} // namespace Engine::UI
namespace Norva::Features::Shared
{
class Spinner;
}

namespace SW::UI
{

class Textable;

// The placeholder of list screens: loading, an error, offline, or locked content, with an optional
// action button.
class NoticePanel : public Engine::Component
{
public:
    enum class IconType
    {
        None = 0,
        Error = 1,
        Offline = 2,
        Locked = 3,
    };

    // Raised with a reference to a copy local to OnActionButtonClicked, so a subscriber that needs
    // the ID later must copy it.
    Engine::Event<const std::string&> OnActionClicked;

    Engine::UI::Image* m_icon = nullptr;
    Norva::Features::Shared::Spinner* m_spinner = nullptr;
    Textable* m_actionButton = nullptr;
    // Shown and hidden together with the button; its height sets the bottom padding of
    // m_contentLayoutGroup.
    Engine::Node* m_actionFragment = nullptr;
    Engine::UI::Text* m_titleLabel = nullptr;
    Engine::UI::Text* m_descriptionLabel = nullptr;
    Engine::UI::VerticalLayoutGroup* m_contentLayoutGroup = nullptr;
    Engine::UI::Sprite m_lockIconSP;
    Engine::UI::Sprite m_errorIconSP;
    Engine::UI::Sprite m_offlineIconSP;

    void ResetAllItems();
    void DisplayLoader(const std::string& title);
    void DisplayTitle(const std::string& title, IconType icon, const std::string& buttonTitle,
                      const std::string& actionID);
    void DisplayDescription(const std::string& description, IconType icon, const std::string& buttonTitle,
                            const std::string& actionID);
    void SetupIcon(IconType icon);
    void SetupButton(const std::string& label, const std::string& actionID);
    void Hide();
    // Bound to the action button.
    void OnActionButtonClicked();

    // Returns the ID from the last SetupButton call with a non-empty label; ResetAllItems and Hide
    // leave it unchanged.
    const std::string& ActionID() const { return m_actionID; }

private:
    std::string m_actionID;
};

} // namespace SW::UI
