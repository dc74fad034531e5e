#pragma once

#include "Engine/Core/Math.hpp"
#include "UI/UIBuilder.hpp"

#include <string>
#include <string_view>

namespace Engine::UI
{
class Button;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
class ToggleGroup;
} // namespace Engine::UI
namespace Norva::Features::Shared
{
class Spinner;
}

namespace SW::UI
{

class LoaderButton;
class NoticePanel;
class TintableButton;

// The parts the list screens (teams, leaderboards, their popups) are made of, in the skin's look:
// tabs, a scroll area, the notice over a list, the jump buttons, a search field and buttons that
// wait for the backend.
class ListScreenParts
{
public:
    // Eight dots turning on `at`'s rectangle, hidden until toggled on.
    static Norva::Features::Shared::Spinner* Spinner(const UIBuilder& at, Engine::Color color);

    // One tab of a strip: a rounded face that lights up while the tab is on, with a caption (a key,
    // or a text the screen sets when the key is empty).
    struct Tab
    {
        Engine::UI::Toggle* Toggle = nullptr;
        Engine::UI::Text* Caption = nullptr;
    };
    static Tab TabToggle(const UIBuilder& at, const std::string& key, Engine::UI::ToggleGroup* group);
    // The caption's colour for the toggle's state, after the screen switched it without notifying.
    static void RefreshTabLook(Engine::UI::Toggle* toggle);

    // A vertical scroll area filling `at`, clipping its content; the content rectangle hangs from
    // the top and is sized by whoever fills it.
    static Engine::UI::ScrollRect* ScrollArea(const UIBuilder& at);

    // The notice over a list, filling `at`: a card with an icon, a spinner, a title, a description
    // and an action button that reports its action id. Hidden at first.
    static NoticePanel* Notice(const UIBuilder& at);

    // A round jump button on the right edge of `list`'s rectangle: at its top, or at its bottom.
    static Engine::Node* JumpButton(const UIBuilder& list, bool top);

    // A pill button that shows a spinner in place of its caption while its request runs.
    static LoaderButton* LoaderPill(const UIBuilder& at, const std::string& key, UIBuilder::ButtonStyle style,
                                    Engine::UI::Button*& button);

    // Gives a button made by PillButton another look (a request already made shows greyed).
    static void SetPillStyle(Engine::UI::Button* button, UIBuilder::ButtonStyle style);

    // A button whose face takes the four looks of TintableButton (neutral, positive, negative,
    // unusable), showing an icon.
    static TintableButton* TintableIconButton(const UIBuilder& at, std::string_view iconId,
                                              Engine::UI::Button*& button);

    // A one-line text field on a rounded white face, with a placeholder (a key).
    static Engine::UI::InputField* SearchField(const UIBuilder& at, const std::string& placeholderKey,
                                               float fontSize);
};

} // namespace SW::UI
