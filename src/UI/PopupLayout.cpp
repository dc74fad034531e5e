/*
 * Assembles a popup's widgets under a root node and hands the popup its overlay, panel, fade time
 * and animations. Build goes from back to front: backdrop, safe area, panel, ribbon, content and
 * close button. Taps on the backdrop and the close button go straight to the popup's handlers, and
 * the returned parts let the caller fill in the title and content.
 */
#include "UI/PopupLayout.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "Framework/UI/SafeAreaRectTransform.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

namespace SW::UI
{

PopupLayout::Parts PopupLayout::Build(Engine::Node& root, Norva::UI::BasePopupView& popup,
                                      Engine::Vector2 panelSize, Engine::Color ribbon)
{
    Parts parts;
    auto* rootRect = root.GetComponent<Engine::UI::RectTransform>();
    if (rootRect == nullptr)
        rootRect = root.AddComponent<Engine::UI::RectTransform>();
    rootRect->Stretch();

    parts.Overlay = UIBuilder::Stretch(&root, "Overlay");
    UIBuilder::Paint(parts.Overlay->GetNode(), UISkin::Backdrop, {}, true);
    auto* overlayButton = parts.Overlay->GetNode()->AddComponent<Engine::UI::Button>();
    // A scale of 1 keeps the full-screen backdrop from shrinking while it is pressed. Its click
    // handler holds a reference to the popup, so the popup must outlive this button.
    overlayButton->PressedScale = 1.0f;
    (void)overlayButton->OnClick.Subscribe([&popup] { popup.OnOverlayClicked(); }).Release();

    auto* safe = UIBuilder::Stretch(&root, "SafeArea");
    safe->GetNode()->AddComponent<Norva::UI::SafeAreaRectTransform>();

    parts.Panel = UIBuilder::Rect(safe->GetNode(), "Panel", panelSize);
    // The panel takes taps so that they do not reach the backdrop behind it.
    auto* shadow = UIBuilder::Stretch(parts.Panel->GetNode(), "Shadow", 0, -14, 0, 14);
    UIBuilder::Paint(shadow->GetNode(), Engine::Color{0.1f, 0.08f, 0.3f, 0.25f}, UISkin::RoundedLarge());
    auto* body = UIBuilder::Stretch(parts.Panel->GetNode(), "Body");
    UIBuilder::Paint(body->GetNode(), UISkin::Panel, UISkin::RoundedLarge(), true);

    auto* header = UIBuilder::Rect(parts.Panel->GetNode(), "Ribbon", {panelSize.x + 40.0f, 150.0f},
                                   {0.5f, 1.0f}, {0, -10});
    UIBuilder::Paint(header->GetNode(), ribbon, UISkin::RoundedMedium());
    auto* title = UIBuilder::Stretch(header->GetNode(), "Title", 40, 10, 40, 10);
    parts.Title = UIBuilder::Label(title->GetNode(), "", 64, UISkin::OnColor);
    // The title stays on one line and shrinks from 64 down to 30 to fit the ribbon.
    parts.Title->BestFit = true;
    parts.Title->BestFitMin = 30;
    parts.Title->BestFitMax = 64;
    parts.Title->Wrap = false;

    // The 170 inset at the top leaves room for the ribbon, which is 150 high.
    parts.Content = UIBuilder::Stretch(parts.Panel->GetNode(), "Content", 50, 40, 50, 170);

    parts.CloseButton = UIBuilder::Button(parts.Panel->GetNode(), "CloseButton", "X", {110, 110},
                                          UISkin::Negative, {1, 1}, {-6, 20});
    (void)parts.CloseButton->OnClick.Subscribe([&popup] { popup.OnCloseButtonClicked(); }).Release();

    popup.m_overlay = parts.Overlay;
    popup.m_popupContainer = parts.Panel;
    popup.m_fadingTime = 0.2f;
    // Both animations look the panel up by the name given above, so renaming "Panel" breaks them.
    // The panel is set to 0.6 first because the tween starts from the current scale; OutBack then
    // carries it a little past 1 before it settles.
    popup.m_openAnimation = {
        "PopupOpen", [](Engine::Node& view)
        {
            Engine::Node* panel = view.FindDeep("Panel");
            panel->SetLocalScale(0.6f);
            return Engine::Sequence::Create().Append(
                Engine::Tweens::Scale(panel, 1.0f, 0.35f).SetEase(Engine::Ease::OutBack, 1.4f));
        }};
    popup.m_closeAnimation = {
        "PopupClose", [](Engine::Node& view)
        {
            Engine::Node* panel = view.FindDeep("Panel");
            return Engine::Sequence::Create().Append(
                Engine::Tweens::Scale(panel, 0.85f, 0.15f).SetEase(Engine::Ease::InQuad));
        }};
    return parts;
}

} // namespace SW::UI
