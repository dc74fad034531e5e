/*
 * Darkens the screen around one control and shows a bubble that explains it. Open lays out the
 * canvas, fits the cut-out, places the bubble and plays the opening; a tap on a shade or on the
 * cut-out leads through OnOverlayClicked to Close. Each animation ends in a handler that switches
 * the bubble's own animation and runs the stored callback, and the closing one then destroys the
 * node. CreateTemplate builds the nodes and wires the fields that the other methods read.
 */
#include "UI/InfoBubbleOverlay.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"
#include "UI/Bubble.hpp"
#include "UI/CutOutShades.hpp"
#include "UI/Textable.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

#include <algorithm>

namespace SW::UI
{

void InfoBubbleOverlay::FitCutOut(Engine::UI::RectTransform* targetRect)
{
    // With no target, or without the template's parts, the shades and the cut-out stay as they
    // were.
    if (m_unmaskedArea == nullptr || m_overlay == nullptr || targetRect == nullptr)
        return;
    Engine::UI::RectTransform* self = GetNode()->GetComponent<Engine::UI::RectTransform>();
    // The hole is measured in this overlay's own rectangle, the same space as the full area below,
    // so the shades can be worked out from the two.
    const Engine::Rect hole = CutOutShades::RectIn(self, targetRect);
    CutOutShades::Place(m_unmaskedArea->GetNode(), hole);
    // The dark backdrop is four shades around the hole (a mask cannot punch through an image).
    const Engine::Rect all = self->GetRect();
    Engine::Node* shades = m_overlay->GetNode();
    CutOutShades::Surround(shades, all, hole);
}

void InfoBubbleOverlay::Open(const std::string& title, const std::string& description,
                             Engine::UI::RectTransform* targetRect,
                             Engine::UI::RectTransform* bubbleOriginRect, bool reverseLayout,
                             const Engine::UI::Sprite& unmaskSprite, Callback onOpenComplete,
                             Callback onCloseComplete)
{
    // Stored before anything plays: without an animation player the end handler runs inside this
    // call and needs them already in place.
    m_onOpenCompleted = std::move(onOpenComplete);
    m_onCloseCompleted = std::move(onCloseComplete);
    m_closing = false;
    // A fresh copy has not been laid out yet: place everything before measuring.
    Engine::UI::Canvas::ForceUpdateCanvases();
    if (m_unmaskedImage != nullptr)
        m_unmaskedImage->SetSprite(unmaskSprite);
    FitCutOut(targetRect);
    if (m_bubble != nullptr)
    {
        // The texts and the layout direction go in first; the position is set afterwards.
        m_bubble->Setup(title, description, reverseLayout);
        auto* bubbleRect = m_bubble->GetNode()->GetComponent<Engine::UI::RectTransform>();
        Engine::UI::RectTransform* self = GetNode()->GetComponent<Engine::UI::RectTransform>();
        if (bubbleRect != nullptr && bubbleOriginRect != nullptr)
        {
            // The origin's position is converted into this overlay's local space. With the anchors
            // at the centre and the template's pivot at the bubble's bottom centre, a local point
            // of (120, -200) puts the bottom centre at (120, -170), which leaves 30 units for the
            // tail.
            const Engine::Vector3 origin = bubbleOriginRect->GetNode()->Position();
            const Engine::Vector2 local = self->ScreenToLocal({origin.x, origin.y});
            bubbleRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            bubbleRect->SetAnchoredPosition({local.x, local.y + 30.0f});
        }
    }
    // Without a player the opening ends at once, so onOpenComplete can run before Open returns.
    if (m_animations != nullptr)
        m_animations->Play(m_openAnimation, [this] { OnOpenAnimationEnd(); });
    else
        OnOpenAnimationEnd();
}

void InfoBubbleOverlay::OnOpenAnimationEnd()
{
    if (m_bubble != nullptr)
        m_bubble->ToggleAnimate(true);
    // The member is emptied before the call, so the callback runs once for each Open, even if it
    // leads back into this overlay.
    if (auto callback = std::exchange(m_onOpenCompleted, nullptr))
        callback();
}

void InfoBubbleOverlay::OnOverlayClicked()
{
    // Taps during the closing are dropped, so they neither click again nor restart the animation.
    if (m_closing)
        return;
    SW::Appendix::Feedbacks::Click();
    Close();
}

void InfoBubbleOverlay::Close()
{
    // Set before the animation starts, so that OnOverlayClicked ignores taps from the first frame
    // of the closing.
    m_closing = true;
    if (m_animations != nullptr)
        m_animations->Play(m_closeAnimation, [this] { OnCloseAnimationEnd(); });
    else
        OnCloseAnimationEnd();
}

void InfoBubbleOverlay::OnCloseAnimationEnd()
{
    if (m_bubble != nullptr)
        m_bubble->ToggleAnimate(false);
    if (auto callback = std::exchange(m_onCloseCompleted, nullptr))
        callback();
    // Comes last, so that the callback still runs with the overlay's node in place.
    Engine::Node::Destroy(GetNode());
}

std::shared_ptr<Engine::NodeTemplate> InfoBubbleOverlay::CreateTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "InfoBubbleOverlay",
        [](Engine::Node& root)
        {
            root.AddComponent<Engine::UI::RectTransform>()->Stretch();
            // Both animations below capture this group and fade the whole overlay through it. It
            // sits on the same root as the player that runs them.
            auto* group = root.AddComponent<Engine::UI::CanvasGroup>();
            auto* overlay = root.AddComponent<InfoBubbleOverlay>();
            overlay->m_animations = root.AddComponent<Norva::UI::ViewAnimationPlayer>();

            overlay->m_overlay = UIBuilder::Stretch(&root, "Overlay");
            // The shades start with no size; FitCutOut spreads them around the hole when the
            // overlay opens.
            for (const char* side : {"Top", "Bottom", "Left", "Right"})
            {
                auto* shade = UIBuilder::Rect(overlay->m_overlay->GetNode(), side, {0, 0});
                UIBuilder::Paint(shade->GetNode(), UISkin::Backdrop, {}, true);
                auto* button = shade->GetNode()->AddComponent<Engine::UI::Button>();
                // A scale of 1 keeps a pressed shade at full size; shrinking would open gaps in
                // the backdrop.
                button->PressedScale = 1.0f;
                (void)button->OnClick.Subscribe([overlay] { overlay->OnOverlayClicked(); }).Release();
            }
            overlay->m_unmaskedArea = UIBuilder::Rect(&root, "CutOut", {0, 0});
            overlay->m_unmaskedImage =
                UIBuilder::Paint(overlay->m_unmaskedArea->GetNode(), Engine::Color{1, 1, 1, 0.35f}, {}, true);
            // A tap on the cut-out closes too.
            auto* hole = overlay->m_unmaskedArea->GetNode()->AddComponent<Engine::UI::Button>();
            hole->PressedScale = 1.0f;
            (void)hole->OnClick.Subscribe([overlay] { overlay->OnOverlayClicked(); }).Release();

            auto* bubbleRect = UIBuilder::Rect(&root, "Bubble", {620, 190});
            // The bottom centre is the fixed point: Open places the bubble by it, and the opening
            // animation scales the bubble up from it.
            bubbleRect->SetPivot({0.5f, 0.0f});
            auto* bubble = bubbleRect->GetNode()->AddComponent<Bubble>();
            auto* frame = UIBuilder::Stretch(bubbleRect->GetNode(), "Frame");
            UIBuilder::Paint(frame->GetNode(), UISkin::Panel, UISkin::RoundedMedium());
            // A 44 unit square turned by 45 degrees becomes a diamond about 62 units across. It is
            // anchored to the frame's bottom edge a quarter of the way along, 155 of 620, and its
            // lower corner forms the tail.
            auto* tail = UIBuilder::Rect(frame->GetNode(), "Tail", {44, 44}, {0.25f, 0}, {0, 0});
            tail->GetNode()->SetLocalEulerAngles({0, 0, 45});
            UIBuilder::Paint(tail->GetNode(), UISkin::Panel, {});
            // Insets of 30 at each side leave 560 of the 620 units, the width given to both labels
            // below.
            auto* content = UIBuilder::Stretch(bubbleRect->GetNode(), "Content", 30, 16, 30, 16);
            bubble->m_container = frame->GetNode();
            bubble->m_content = content->GetNode();
            bubble->m_titleLabel = content->GetNode()->AddComponent<Textable>();
            bubble->m_titleLabel->m_labels.push_back(UIBuilder::Label(
                UIBuilder::Rect(content->GetNode(), "Title", {560, 60}, {0.5f, 1}, {0, -32})->GetNode(), "",
                44, UISkin::PanelHeader));
            bubble->m_descriptionLabel = content->GetNode()->AddComponent<Textable>();
            auto* text = UIBuilder::Label(
                UIBuilder::Rect(content->GetNode(), "Description", {560, 90}, {0.5f, 0}, {0, 50})->GetNode(),
                "", 36, UISkin::Ink);
            // A long description shrinks from 36 down to 22 to fit its 560x90 box.
            text->BestFit = true;
            text->BestFitMin = 22;
            text->BestFitMax = 36;
            bubble->m_descriptionLabel->m_labels.push_back(text);
            overlay->m_bubble = bubble;

            overlay->m_openAnimation = {
                "InfoOpen", [group](Engine::Node& node)
                {
                    // Found by the name given to the bubble above, so the two must change
                    // together.
                    Engine::Node* b = node.Find("Bubble");
                    // Scale and alpha get their start values before the tweens are made, so the
                    // bubble does not appear at full size first.
                    b->SetLocalScale(0.5f);
                    group->Alpha = 0.0f;
                    // The fade and the scaling start together: the fade is done after 0.2 seconds,
                    // the scaling after 0.3, and only then has the opening ended. OutBack carries
                    // the scale a little past 1 before it settles.
                    return Engine::Sequence::Create()
                        .Append(Engine::Tweens::FromTo(0, 1, 0.2f, [group](float a) { group->Alpha = a; }))
                        .Join(Engine::Tweens::Scale(b, 1.0f, 0.3f).SetEase(Engine::Ease::OutBack));
                }};
            // The closing only fades, from full alpha to 0 in 0.2 seconds; the bubble keeps its
            // scale.
            overlay->m_closeAnimation = {"InfoClose", [group](Engine::Node&)
                                         {
                                             return Engine::Sequence::Create().Append(Engine::Tweens::FromTo(
                                                 1, 0, 0.2f, [group](float a) { group->Alpha = a; }));
                                         }};
        });
}

} // namespace SW::UI
