/*
 * Builds the widgets of the list screens by adding child nodes and components to the node a
 * UIBuilder stands on, and returns the component the screen then drives. Notice and LoaderPill
 * both take their waiting wheel from Spinner. The child names are part of the contract:
 * SetPillStyle and LoaderPill look up "Face", and RefreshTabLook looks up "Caption", so renaming a
 * child breaks the link silently. Spinners, notices and jump buttons are built hidden and have to
 * be shown by their user.
 */
#include "UI/ListScreenParts.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/ToggleGroup.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudIcons.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/NoticePanel.hpp"
#include "UI/Textable.hpp"
#include "UI/TintableButton.hpp"

#include <cmath>

namespace SW::UI
{

namespace
{
// Scales the three colour channels and keeps the alpha; with the default factor 0.5 becomes 0.35.
// The buttons here use it for the darker layer behind the face.
Engine::Color Darker(Engine::Color c, float f = 0.7f)
{
    return Engine::Color{c.r * f, c.g * f, c.b * f, c.a};
}

// The notice's pictures are our icons at the size the card shows them.
Engine::UI::Sprite NoticeIcon(std::string_view id)
{
    Engine::UI::Sprite sprite;
    // When the lookup fails, no size is set and the sprite is returned as it is.
    if (HudIcons::TryGetSprite(id, sprite))
        sprite.Size = {220, 220};
    return sprite;
}
} // namespace

// The dots sit on a circle around the middle and grow larger and more opaque from first to last,
// which makes the turning direction visible. The colour's own alpha is replaced dot by dot.
Norva::Features::Shared::Spinner* ListScreenParts::Spinner(const UIBuilder& at, Engine::Color color)
{
    auto* spinner = at.Node()->AddComponent<Norva::Features::Shared::Spinner>();
    UIBuilder wheel = at.Child("Wheel");
    // The shorter side decides, with 40 as the least, so a stretched rectangle whose size delta is
    // zero or negative still gets a visible wheel.
    const float size = std::max(40.0f, std::min(at.Rect()->SizeDelta().x, at.Rect()->SizeDelta().y));
    for (int i = 0; i < 8; ++i)
    {
        // Sine goes to x and cosine to y, so dot 0 is at the top and dot 2 at the right. For a
        // size of 100 the radius is 36, the dots grow from 12 to 20.4 and their alpha rises from
        // 0.25 to 0.88.
        const float angle = static_cast<float>(i) * 45.0f * Engine::kDeg2Rad;
        const float r = size * 0.36f;
        const float dot = size * (0.12f + 0.012f * static_cast<float>(i));
        wheel
            .Place("Dot" + std::to_string(i), {0.5f, 0.5f}, {dot, dot},
                   {std::sin(angle) * r, std::cos(angle) * r})
            .Fill(color.WithAlpha(0.25f + 0.09f * static_cast<float>(i)), UIBuilder::Shape::Disc);
    }
    // Only the wheel turns; the node that holds the spinner is the one switched on and off.
    spinner->m_rotatingPart = wheel.Node();
    spinner->m_frequency = 0.8f;
    at.Node()->SetActive(false);
    return spinner;
}

// Stacks the off face, the lit face and the caption in that order, so the caption stays on top,
// then puts the toggle on the tab's own node.
ListScreenParts::Tab ListScreenParts::TabToggle(const UIBuilder& at, const std::string& key,
                                                Engine::UI::ToggleGroup* group)
{
    Tab tab;
    // The off face, then the lit face the toggle shows only while on.
    at.Fill(UISkin::OnColor.WithAlpha(0.35f), UIBuilder::Shape::Medium, true);
    UIBuilder lit = at.Child("On");
    Engine::UI::Image* litImage = lit.FillImage(UISkin::PanelHeader, UIBuilder::Shape::Medium);
    UIBuilder caption = at.Child("Caption", 14, 6, 14, 6);
    tab.Caption = key.empty() ? caption.Value(UISkin::FontCaption + 4, UISkin::OnColor)
                              : caption.Text(key, UISkin::FontCaption + 4, UISkin::OnColor);
    tab.Caption->Wrap = false;
    tab.Toggle = at.Node()->AddComponent<Engine::UI::Toggle>();
    tab.Toggle->Graphic = litImage;
    // This image is the one the Fill above put on the node, so the face has to be made before it
    // is fetched.
    tab.Toggle->TargetGraphic = at.Node()->GetComponent<Engine::UI::Image>();
    tab.Toggle->SetGroup(group);
    Engine::UI::Text* label = tab.Caption;
    // The caption is ink on the pale face and white on the lit one; the tab lives as long as its node.
    auto recolour = [label](bool on) { label->SetColor(on ? UISkin::OnColor : UISkin::Ink); };
    // Sets the starting colour by hand, because the subscription below reacts to changes only.
    recolour(false);
    // Release gives up the token, so the subscription outlives this function.
    tab.Toggle->OnValueChanged.Subscribe(recolour).Release();
    return tab;
}

// Applies the same two colours as the handler in TabToggle; change them together. A null toggle or
// a missing caption is ignored.
void ListScreenParts::RefreshTabLook(Engine::UI::Toggle* toggle)
{
    if (toggle == nullptr)
        return;
    if (Engine::Node* caption = toggle->GetNode()->Find("Caption"))
        if (auto* label = caption->GetComponent<Engine::UI::Text>())
            label->SetColor(toggle->IsOn() ? UISkin::OnColor : UISkin::Ink);
}

Engine::UI::ScrollRect* ListScreenParts::ScrollArea(const UIBuilder& at)
{
    at.Fill(Engine::Color{1, 1, 1, 0}, UIBuilder::Shape::None, true);
    at.Node()->AddComponent<Engine::UI::RectMask>();
    auto* scroll = at.Node()->AddComponent<Engine::UI::ScrollRect>();
    scroll->Horizontal = false;
    UIBuilder content = at.Place("Content", {0.5f, 1.0f}, {0, 0});
    // Anchored to both top corners with the pivot on the top edge: the width follows the area, and
    // added height extends downwards without moving the first row.
    content.Rect()->SetAnchors({0, 1}, {1, 1});
    content.Rect()->SetPivot({0.5f, 1.0f});
    scroll->Content = content.Rect();
    return scroll;
}

// Builds the card as one centred column and hands each part to the NoticePanel, which is added
// first so that the parts can be assigned as they are made.
NoticePanel* ListScreenParts::Notice(const UIBuilder& at)
{
    UIBuilder root = at.Child("NoticePanel");
    auto* notice = root.Node()->AddComponent<NoticePanel>();
    UIBuilder card = root.Place("Card", {0.5f, 0.62f}, {860, 760});
    card.Fill(UISkin::Panel, UIBuilder::Shape::Large).Shadow(UIBuilder::Shape::Large);
    UIBuilder column = card.Column("Column", 26, {50, 50, 60, 50}, Engine::UI::TextAnchor::MiddleCenter);
    notice->m_contentLayoutGroup = column.Node()->GetComponent<Engine::UI::VerticalLayoutGroup>();

    UIBuilder icon = column.Item("Icon", 220, 220);
    notice->m_icon = icon.FillImage(Engine::Color::White());
    notice->m_icon->PreserveAspect = true;
    notice->m_lockIconSP = NoticeIcon(HudIcons::CT_LOCK);
    notice->m_errorIconSP = NoticeIcon(HudIcons::CT_WARNING);
    notice->m_offlineIconSP = NoticeIcon(HudIcons::CT_OFFLINE);
    // Spinner leaves its item inactive, so the wheel is not seen until it is toggled on.
    notice->m_spinner = Spinner(column.Item("Spinner", 170, 170), UISkin::PanelHeader);

    notice->m_titleLabel = column.Item("Title", 740, 150).Value(UISkin::FontHeading, UISkin::Ink);
    notice->m_titleLabel->Wrap = true;
    notice->m_descriptionLabel =
        column.Item("Description", 740, 200).Value(UISkin::FontBody, UISkin::InkSoft);
    notice->m_descriptionLabel->Wrap = true;

    UIBuilder action = column.Item("ActionFragment", 460, 150);
    notice->m_actionFragment = action.Node();
    // The pill gets no key; its caption is made below as a plain value on the pill's face, so that
    // it can be set at run time through the Textable.
    Engine::UI::Button* button = action.PillButton("", UIBuilder::ButtonStyle::Primary);
    notice->m_actionButton = action.Node()->AddComponent<Textable>();
    Engine::UI::Text* caption = UIBuilder(button->GetNode()->Find("Face"))
                                    .Child("Label", 24, 6, 24, 6)
                                    .Value(UISkin::FontButton, UISkin::OnColor);
    caption->Wrap = false;
    notice->m_actionButton->m_labels.push_back(caption);
    // The button belongs to the notice for as long as both exist.
    button->OnClick.Subscribe([notice] { notice->OnActionButtonClicked(); }).Release();
    // Comes last, when the parts above have been assigned.
    notice->Hide();
    return notice;
}

Engine::Node* ListScreenParts::JumpButton(const UIBuilder& list, bool top)
{
    // The anchor is a layer over the list whose top (or bottom) edge the list moves out of the way
    // of a search bar or a footer; the round button sits in its corner and the layer takes its taps.
    UIBuilder anchor = list.Child(top ? "JumpTop" : "JumpBottom");
    // The pivot lies on the edge the button belongs to, so the layer keeps that edge fixed when
    // its height changes.
    anchor.Rect()->SetPivot(top ? Engine::Vector2{1, 1} : Engine::Vector2{1, 0});
    // The button stands 24 in from the corner; the vertical offset changes sign because inwards
    // means down at the top and up at the bottom.
    UIBuilder disc = anchor.Place("Button", top ? Engine::Vector2{1, 1} : Engine::Vector2{1, 0}, {130, 130},
                                  top ? Engine::Vector2{-24, -24} : Engine::Vector2{-24, 24});
    const Engine::Color color = UIBuilder::ColorOf(UIBuilder::ButtonStyle::Secondary);
    // The darker disc shows past the face, which is inset by 8 on one side, and reads as the
    // button's rim.
    disc.Fill(Darker(color), UIBuilder::Shape::Disc, true);
    UIBuilder face = disc.Child("Face", 0, 8, 0, 0);
    Engine::UI::Image* faceImage = face.FillImage(color, UIBuilder::Shape::Disc);
    face.Child("Icon", 22, 22, 22, 22).Icon(top ? HudIcons::CT_ARROW_UP : HudIcons::CT_ARROW_DOWN);
    auto* button = anchor.Node()->AddComponent<Engine::UI::Button>();
    // The button component is on the layer, so the face has to be named as the graphic that
    // reacts.
    button->TargetGraphic = faceImage;
    anchor.Node()->SetActive(false);
    return anchor.Node();
}

LoaderButton* ListScreenParts::LoaderPill(const UIBuilder& at, const std::string& key,
                                          UIBuilder::ButtonStyle style, Engine::UI::Button*& button)
{
    // Has to run first: the face and the caption used below are made by PillButton. The caller
    // receives the button through the reference.
    button = at.PillButton(key, style);
    auto* loader = at.Node()->AddComponent<LoaderButton>();
    Engine::Node* face = at.Node()->Find("Face");
    loader->m_label = UIBuilder::CaptionOf(button);
    // A pill without a height of its own counts as 150 high, which gives a spinner 93 square in
    // the middle of the face.
    const float height = at.Rect()->SizeDelta().y > 0 ? at.Rect()->SizeDelta().y : 150.0f;
    loader->m_spinner = Spinner(
        UIBuilder(face).Place("Spinner", {0.5f, 0.5f}, {height * 0.62f, height * 0.62f}), UISkin::OnColor);
    return loader;
}

void ListScreenParts::SetPillStyle(Engine::UI::Button* button, UIBuilder::ButtonStyle style)
{
    if (button == nullptr)
        return;
    // Both layers are repainted from one colour, so the rim keeps matching the face. A layer that
    // is not found is skipped.
    const Engine::Color color = UIBuilder::ColorOf(style);
    if (auto* lip = button->GetNode()->GetComponent<Engine::UI::Image>())
        lip->SetColor(Darker(color));
    if (Engine::Node* face = button->GetNode()->Find("Face"))
        if (auto* image = face->GetComponent<Engine::UI::Image>())
            image->SetColor(color);
}

TintableButton* ListScreenParts::TintableIconButton(const UIBuilder& at, std::string_view iconId,
                                                    Engine::UI::Button*& button)
{
    UIBuilder::Paint(at.Node(), Darker(UISkin::Secondary), UISkin::RoundedMedium(), true);
    UIBuilder face = at.Child("Face", 0, 8, 0, 0);
    Engine::UI::Image* faceImage = face.FillImage(UISkin::Secondary, UIBuilder::Shape::Medium);
    face.Child("Icon", 22, 18, 22, 18).Icon(iconId);
    button = at.Node()->AddComponent<Engine::UI::Button>();
    button->TargetGraphic = faceImage;
    auto* tint = at.Node()->AddComponent<TintableButton>();
    tint->m_container = faceImage;
    // One sprite serves the four looks, so they differ by colour alone.
    tint->m_neutralTintSP = tint->m_positiveTintSP = tint->m_negativeTintSP = tint->m_unusableTintSP =
        UISkin::RoundedMedium();
    // Same order as the sprites: neutral, positive, negative, unusable. The first is also the
    // colour the face is built with.
    tint->m_tintColors = {UISkin::Secondary, UISkin::Primary, UISkin::Negative, UISkin::Unusable};
    return tint;
}

Engine::UI::InputField* ListScreenParts::SearchField(const UIBuilder& at, const std::string& placeholderKey,
                                                     float fontSize)
{
    // Puts the image on the node that is fetched below as the field's target graphic.
    at.Fill(UISkin::OnColor, UIBuilder::Shape::Medium, true);
    Engine::UI::InputField* field = Engine::UI::InputField::Build(at.Node(), fontSize);
    field->TargetGraphic = at.Node()->GetComponent<Engine::UI::Image>();
    if (field->Placeholder != nullptr)
    {
        auto* localizer = field->Placeholder->GetNode()->AddComponent<Keel::Localize::TextStaticLocalizer>();
        localizer->stringKey = placeholderKey;
        // The key is set after the component was added, so the text has to be refreshed
        // explicitly.
        localizer->Refresh();
    }
    return field;
}

} // namespace SW::UI
