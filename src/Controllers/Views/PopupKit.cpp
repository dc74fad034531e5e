/*
 * Builds the node trees that popups share and wires the backdrop tap to the popup. BuildFrame
 * returns the pieces as a Frame, the caller fills Content and Title, and Attach then gives the
 * backdrop and panel to the popup. PillButton and ButtonLabel depend on the same child names,
 * "Face" and "Label". Purely decorative panels are taken out of raycasts.
 */
#include "Controllers/Views/PopupKit.hpp"

#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/HudIcons.hpp"
#include "UI/HudKit.hpp"

namespace SW::Controllers::Views
{
using namespace Engine;
using SW::UI::HudKit;

PopupKit::Frame PopupKit::BuildFrame(Node* parent, const std::string& name, Vector2 panelSize,
                                     bool withCloseButton)
{
    Frame frame;
    frame.Root = HudKit::Stretch(parent, name);
    frame.Root->AddComponent<Engine::UI::CanvasGroup>();
    // Negative insets push the backdrop 400 units past each edge of the root, so the dimming also
    // covers the screen outside the safe area.
    frame.Overlay = HudKit::Stretch(frame.Root, "Overlay", -400, -400, -400, -400);
    HudKit::Panel(frame.Overlay, Color{0.05f, 0.03f, 0.12f, 0.62f});

    frame.Container =
        HudKit::Rect(frame.Root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize, {0.5f, 0.5f});
    // As large as the panel but 14 units lower, so just a strip shows under the body.
    Node* shadow = HudKit::Rect(frame.Container, "Shadow", {0, 0}, {1, 1}, {0, -14}, {0, 0});
    HudKit::Panel(shadow, HudKit::CT_SHADOW, 56)->RaycastTarget = false;
    Node* body = HudKit::Stretch(frame.Container, "Body");
    HudKit::Panel(body, HudKit::CT_PANEL, 56);

    // The ribbon is centred 10 units above the panel's top edge. At 150 high it reaches 65 units
    // down into the panel, which the content's top inset of 110 clears. A panel 900 wide gets a
    // ribbon of 774.
    Node* ribbon = HudKit::Rect(frame.Container, "Ribbon", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 10},
                                {panelSize.x * 0.86f, 150}, {0.5f, 0.5f});
    HudKit::Panel(ribbon, HudKit::CT_BLUE, 48)->RaycastTarget = false;
    frame.Title = HudKit::Label(ribbon, "Title", "", 70, HudKit::CT_WHITE);

    frame.Content = HudKit::Stretch(frame.Container, "Content", 50, 40, 50, 110);

    // Without the button, frame.CloseButton stays null, so callers that pass false must not use
    // it.
    if (withCloseButton)
    {
        Node* close = HudKit::Rect(frame.Container, "CloseButton", {1, 1}, {1, 1}, {-30, -30}, {120, 120});
        Node* face = HudKit::Stretch(close, "Face");
        HudKit::Panel(face, HudKit::CT_RED, 60);
        HudKit::Label(face, "X", "X", 64, HudKit::CT_WHITE);
        frame.CloseButton = close->AddComponent<Engine::UI::Button>();
    }
    return frame;
}

Engine::UI::Button* PopupKit::PillButton(Node* parent, const std::string& name, const std::string& label,
                                         Color color, Vector2 position, Vector2 size)
{
    Node* node = HudKit::Rect(parent, name, {0.5f, 0.0f}, {0.5f, 0.0f}, position, size);
    Node* shade = HudKit::Rect(node, "Shade", {0, 0}, {1, 1}, {0, -10}, {0, 0});
    // The shade is the button colour at 70 percent, always opaque: a channel of 0.5 becomes 0.35.
    // It sits 10 units lower and reads as the button's thick lower edge.
    HudKit::Panel(shade, Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f}, 60)->RaycastTarget =
        false;
    Node* face = HudKit::Stretch(node, "Face");
    HudKit::Panel(face, color, 60);
    HudKit::Label(face, "Label", label, 64, HudKit::CT_WHITE);
    return node->AddComponent<Engine::UI::Button>();
}

// Call it once per frame, because each call adds another Button to the backdrop. The frame must
// come from BuildFrame, since its overlay and container are used without a null check.
void PopupKit::Attach(Norva::UI::BasePopupView& popup, const Frame& frame, Engine::UI::Button*)
{
    popup.m_overlay = HudKit::RectOf(frame.Overlay);
    popup.m_popupContainer = HudKit::RectOf(frame.Container);
    auto* tap = frame.Overlay->AddComponent<Engine::UI::Button>();
    // A pressed scale of 1 keeps the whole backdrop from shrinking under the finger.
    tap->PressedScale = 1.0f;
    // The backdrop lives and dies with its popup.
    tap->OnClick.Subscribe([&popup] { popup.OnOverlayClicked(); }).Release();
}

Engine::UI::Text* PopupKit::CoinChip(Node* node, Color color, float fontSize)
{
    HudKit::Panel(node, color, 55)->RaycastTarget = false;
    // The node needs its height in SizeDelta before this call; the coin and margins are worked out
    // once. A height of 100 gives a coin of 80 centred at x 50, and a label from x 90 to 20 short
    // of the right edge.
    const float height = HudKit::RectOf(node)->SizeDelta().y;
    const float coin = height * 0.8f;
    SW::UI::HudIcons::Picture(node, "Coin", SW::UI::HudIcons::CT_COIN, {0, 0.5f},
                              {height * 0.1f + coin / 2, 0}, {coin, coin});
    Engine::UI::Text* label = HudKit::Label(node, "Label", "", fontSize, HudKit::CT_INK);
    HudKit::RectOf(label->GetNode())->Stretch(height * 0.1f + coin, 0, height * 0.2f, 0);
    return label;
}

Engine::UI::Text* PopupKit::ButtonLabel(Engine::UI::Button* button)
{
    if (button == nullptr)
        return nullptr;
    // The path must match the names given in PillButton. Any other button without such a child
    // yields null.
    Node* label = button->GetNode()->Find("Face/Label");
    return label != nullptr ? label->GetComponent<Engine::UI::Text>() : nullptr;
}

} // namespace SW::Controllers::Views
