/*
 * Lets the player change the name that is shown to others. ShouldOpen fills the field with the
 * current name, and each edit then goes through OnValueChanged to RefreshButtons, which updates
 * the clear button and the save colours. The save button and the field's submit both end in
 * OnSaveButtonClicked, which refuses a blank name or stores the trimmed one and closes. EditedName
 * is the one place where the text is trimmed, so the colours, the check and the saved value agree.
 */
#include "Controllers/Views/PlayerEditionPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Text.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
// Scales the colour channels to 70% and keeps the alpha: a channel of 0.5 becomes 0.35.
Engine::Color Darker(Engine::Color c)
{
    return Engine::Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
}

// Space and tab are the whole list; any other character counts as part of the name.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

// Moves two ends inwards and keeps what lies between, inner spaces included. For "  a b " begin
// stops at 2 and end at 5, which gives "a b". In a text of nothing but blanks begin runs up to
// end, the second loop does not start, and the result is empty, which CanSave reads as a refusal.
std::string PlayerEditionPopup::EditedName() const
{
    if (m_inputField == nullptr)
        return {};
    const std::string& text = m_inputField->GetText();
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool PlayerEditionPopup::ShouldOpen(const std::any&, std::function<void()>& onOpenCallback)
{
    if (m_inputField != nullptr)
    {
        // The buttons are brought up to date by the direct RefreshButtons call below.
        // OnClearButtonClicked instead passes true and leaves that to the OnValueChanged
        // subscription.
        m_inputField->SetText(Appendix::Player::GetUsername(), false);
        m_inputField->SelectAll();
    }
    RefreshButtons();
    onOpenCallback = nullptr;
    return true;
}

void PlayerEditionPopup::RefreshButtons()
{
    // Looks at the raw text, while CanSave looks at the trimmed name. A field with three spaces
    // therefore shows the clear button, although save has its unusable colour.
    const bool empty = m_inputField == nullptr || m_inputField->GetText().empty();
    if (m_clearButton != nullptr)
        m_clearButton->GetNode()->SetActive(!empty);
    // Only the colours change. The button still takes taps, so that a refused save can answer with
    // its feedback.
    const Engine::Color color = CanSave() ? UISkin::Primary : UISkin::Unusable;
    if (m_saveFace != nullptr)
        m_saveFace->SetColor(color);
    if (m_saveLip != nullptr)
        m_saveLip->SetColor(Darker(color));
}

void PlayerEditionPopup::OnClearButtonClicked()
{
    Feedbacks::Click();
    if (m_inputField == nullptr)
        return;
    m_inputField->SetText("", true);
    m_inputField->ActivateInputField();
}

void PlayerEditionPopup::OnSaveButtonClicked()
{
    // Needed here whatever the button looks like, because submitting from the keyboard comes this
    // way too.
    if (!CanSave())
    {
        OverlayMissClickFeedback();
        return;
    }
    Feedbacks::Click();
    // The player keeps the name it had when nothing changed: no call to the backend then.
    Appendix::Player::SetUsername(EditedName(), true);
    if (m_inputField != nullptr)
        m_inputField->DeactivateInputField();
    CloseAnimated(nullptr);
}

void PlayerEditionPopup::OnEnable()
{
    BasePopupView::OnEnable();
    m_tokens.clear();
    if (m_clearButton != nullptr)
        m_tokens.push_back(m_clearButton->OnClick.Subscribe([this] { OnClearButtonClicked(); }));
    if (m_saveButton != nullptr)
        m_tokens.push_back(m_saveButton->OnClick.Subscribe([this] { OnSaveButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    if (m_inputField != nullptr)
    {
        m_tokens.push_back(
            m_inputField->OnValueChanged.Subscribe([this](const std::string&) { RefreshButtons(); }));
        m_tokens.push_back(
            m_inputField->OnSubmit.Subscribe([this](const std::string&) { OnSaveButtonClicked(); }));
        // The keyboard comes up once the popup takes input: the player came here to type.
        m_tokens.push_back(OnViewOpened.Subscribe([this] { m_inputField->ActivateInputField(); }));
    }
}

void PlayerEditionPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

PlayerEditionPopup* PlayerEditionPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("PlayerEditionPopup", {900, 740}, "player.edition.title");
    auto* popup = frame.Root->AddComponent<PlayerEditionPopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Column", 36, {0, 0, 40, 20});
    column.Item("Description", 780, 90).Text("player.edition.description", UISkin::FontBody, UISkin::InkSoft);

    UIBuilder box = column.Item("Field", 780, 150).Child("Box");
    box.Shadow(UIBuilder::Shape::Medium, 8);
    box.Fill(UISkin::OnColor, UIBuilder::Shape::Medium);
    // The inset of 120 keeps the text clear of the clear button, which is 96 wide and sits 24 from
    // the edge: 96 + 24 = 120.
    UIBuilder input = box.Child("Input", 24, 10, 120, 10);
    popup->m_inputField = Engine::UI::InputField::Build(input.Node(), UISkin::FontHeading);
    popup->m_inputField->CharacterLimit = CT_NAME_LIMIT;
    popup->m_inputField->CaretColor = UISkin::Ink;
    popup->m_inputField->CompositionUnderlineColor = UISkin::Ink;
    popup->m_inputField->TextComponent->SetColor(UISkin::Ink);
    popup->m_inputField->Placeholder->GetNode()
        ->AddComponent<Keel::Localize::TextStaticLocalizer>()
        ->stringKey = "player.edition.placeholder";
    popup->m_clearButton = box.Place("ClearButton", {1.0f, 0.5f}, {96, 96}, {-24, 0})
                               .IconButton(HudIcons::CT_CLOSE, UIBuilder::ButtonStyle::Unusable);

    UIBuilder save = column.Item("SaveButton", 560, 170);
    popup->m_saveButton = save.PillButton("player.edition.save", UIBuilder::ButtonStyle::Primary);
    // The lip is the image on the button's own node and the face is the one on its "Face" child.
    // Both are there once PillButton has run, and RefreshButtons recolours them as a pair.
    popup->m_saveLip = save.Node()->GetComponent<Engine::UI::Image>();
    popup->m_saveFace = save.Node()->Find("Face")->GetComponent<Engine::UI::Image>();

    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
