/*
 * Darkens the screen around one control and explains it with a bubble and a tapping hand.
 * CreateTemplate builds the nodes and clips; Open then measures the target, places cut-out,
 * shades, bubble and hand from that measurement, and plays the open clip. The end of a clip, or
 * the lack of one, leads to OnOpenAnimationFinished or OnCloseAnimationFinished, which run the
 * callbacks. The flags m_shown and m_closing decide which steps still count, and closing ends by
 * destroying the node.
 */
#include "UI/TutorialOverlay.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Animation/Animation.hpp"
#include "Engine/Animation/AnimationClip.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/Bubble.hpp"
#include "UI/CutOutShades.hpp"
#include "UI/TutorialHand.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

#include <algorithm>
#include <cmath>

namespace SW::UI
{

namespace
{

Engine::AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys)
{
    Engine::AnimationCurve curve;
    for (const auto& [time, value] : keys)
        curve.AddKey(time, value);
    return curve;
}
} // namespace

// Without a target the cut-out and the shades stay as they are, and Open goes on with the old
// cut-out position.
void TutorialOverlay::FitCutOut(Engine::UI::RectTransform* target)
{
    auto* self = GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (m_unmaskedArea == nullptr || self == nullptr || target == nullptr)
        return;
    const Engine::Rect hole = CutOutShades::RectIn(self, target);
    // The self space is relative to this overlay's pivot, its middle: the cut-out's anchors.
    m_unmaskedArea->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    m_unmaskedArea->SetPivot({0.5f, 1.0f});
    m_unmaskedArea->SetSizeDelta({hole.width, hole.height});
    // With y upwards, a hole at (100, -300) of 120 by 80 gives the size (120, 80) and the position
    // (160, -220), the middle of its top edge.
    m_unmaskedArea->SetAnchoredPosition({hole.x + hole.width / 2.0f, hole.yMax()});
    if (m_shades == nullptr)
        return;
    // The dark part is four shades around the hole, so that the hole lets taps through.
    const Engine::Rect all = self->GetRect();
    Engine::Node* shades = m_shades->GetNode();
    CutOutShades::Surround(shades, all, hole);
}

// Resets the state first, so both callbacks belong to this opening. When no open clip can play,
// the open callback runs before Open returns.
void TutorialOverlay::Open(const std::string& title, const std::string& description,
                           Engine::UI::RectTransform* target, bool shouldReverse, Callback onOpenComplete,
                           Callback onCloseComplete)
{
    m_onOpenCompleted = std::move(onOpenComplete);
    m_onCloseCompleted = std::move(onCloseComplete);
    m_target = target;
    m_shown = false;
    m_closing = false;
    // A fresh copy has not been laid out yet: place everything before measuring.
    Engine::UI::Canvas::ForceUpdateCanvases();
    FitCutOut(target);

    const Engine::Vector2 cutOut =
        m_unmaskedArea != nullptr ? m_unmaskedArea->AnchoredPosition() : Engine::Vector2{};
    const float cutOutWidth = m_unmaskedArea != nullptr ? m_unmaskedArea->SizeDelta().x : 0.0f;
    const auto* self = GetNode()->GetComponent<Engine::UI::RectTransform>();
    const float halfWidth = self != nullptr ? self->Size().x / 2.0f : 0.0f;
    bool reversed = false;
    float shift = 0.0f;
    // With a half width of 540 and a cut-out middle at 400, the reach ends at 580, so the bubble
    // turns over and shifts by -40; its middle at 360 then reaches exactly 540. A middle of 359 is
    // left alone.
    if (shouldReverse && cutOut.x + CT_BUBBLE_HALF_REACH >= halfWidth)
    {
        reversed = true;
        shift = -(cutOut.x + CT_BUBBLE_HALF_REACH - halfWidth);
    }
    if (m_bubble != nullptr)
    {
        m_bubble->Setup(title, description, reversed);
        if (auto* bubbleRect = m_bubble->GetNode()->GetComponent<Engine::UI::RectTransform>())
        {
            bubbleRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            bubbleRect->SetAnchoredPosition({cutOut.x + shift, cutOut.y + CT_BUBBLE_RAISE});
        }
    }
    // The cut-out's position is the middle of its top edge, so half its width to the right is the
    // top right corner.
    if (m_hand != nullptr)
        m_hand->SetAnchoredPosition({cutOut.x + cutOutWidth / 2.0f, cutOut.y});

    if (auto* group = GetNode()->GetComponent<Engine::UI::CanvasGroup>())
        group->BlocksRaycasts = true;
    if (m_animations == nullptr || !m_animations->Play(m_openAnimation))
        OnOpenAnimationFinished();
}

void TutorialOverlay::OnOpenAnimationFinished()
{
    // A late end of the open clip must not wake the bubble and hand of an overlay that is already
    // closing, nor repeat the opening.
    if (m_closing || m_shown)
        return;
    m_shown = true;
    if (m_bubble != nullptr)
        m_bubble->ToggleAnimate(true);
    if (m_handAnimations != nullptr)
        m_handAnimations->Play(TutorialHand::CT_TAP_CLIP);
    // The flag is set and the member emptied before the call, so the callback sees IsShown as true
    // and may call Close itself.
    if (auto callback = std::exchange(m_onOpenCompleted, nullptr))
        callback();
}

// Can interrupt the opening: the open callback is then dropped unrun. Without a playable clip, or
// when inactive, the close callback runs before this returns.
void TutorialOverlay::Close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_onOpenCompleted = nullptr;
    // What lies below answers at once; the fading shades only look.
    if (auto* group = GetNode()->GetComponent<Engine::UI::CanvasGroup>())
        group->BlocksRaycasts = false;
    if (!IsActiveAndEnabled() || m_animations == nullptr || !m_animations->Play(m_closeAnimation))
        OnCloseAnimationFinished();
}

// Reached from the close clip's end, from Close and from OnDisable; a node already destroyed needs
// no second ending. The callback still finds the overlay in place, because Destroy comes last.
void TutorialOverlay::OnCloseAnimationFinished()
{
    if (GetNode()->IsDestroyed())
        return;
    if (m_bubble != nullptr)
        m_bubble->ToggleAnimate(false);
    if (m_handAnimations != nullptr)
        m_handAnimations->Stop();
    if (auto callback = std::exchange(m_onCloseCompleted, nullptr))
        callback();
    Engine::Node::Destroy(GetNode());
}

void TutorialOverlay::OnShadeClicked()
{
    if (!m_closing)
        SW::Appendix::Feedbacks::ClickUnavailable();
}

void TutorialOverlay::OnDisable()
{
    if (m_closing)
        OnCloseAnimationFinished();
}

// Child order is drawing order: shades, cut-out rim, bubble, then the hand on top.
std::shared_ptr<Engine::NodeTemplate> TutorialOverlay::CreateTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "TutorialOverlay",
        [](Engine::Node& rootNode)
        {
            UIBuilder root(&rootNode);
            root.Rect()->Stretch();
            rootNode.AddComponent<Engine::UI::CanvasGroup>();
            auto* overlay = rootNode.AddComponent<TutorialOverlay>();

            UIBuilder shades = root.Child("Shades");
            overlay->m_shades = shades.Rect();
            for (const char* side : {"Top", "Bottom", "Left", "Right"})
            {
                UIBuilder shade = shades.Place(side, {0.5f, 0.5f}, {0, 0});
                shade.Fill(UISkin::Backdrop, UIBuilder::Shape::None, true);
                auto* button = shade.Node()->AddComponent<Engine::UI::Button>();
                // A pressed shade must not shrink, or a gap would open beside the hole.
                button->PressedScale = 1.0f;
                (void)button->OnClick.Subscribe([overlay] { overlay->OnShadeClicked(); }).Release();
            }
            // The cut-out itself takes no taps: they reach the control under it. A bright rim
            // shows where to tap.
            UIBuilder cutOut = root.Place("CutOut", {0.5f, 0.5f}, {0, 0});
            overlay->m_unmaskedArea = cutOut.Rect();
            Engine::UI::Image* rim =
                cutOut.Child("Rim", -10, -10, -10, -10).FillImage(UISkin::Gold, UIBuilder::Shape::Medium);
            rim->FillCenter = false;
            rim->PixelsPerUnitMultiplier = 3.0f;

            // Narrow enough to stay on screen over the outermost joker button, which the bubble is
            // centred on (it reaches CT_BUBBLE_HALF_REACH right of the middle at most).
            overlay->m_bubble = Bubble::Create(&rootNode, "Bubble", 2.0f * CT_BUBBLE_HALF_REACH - 20.0f,
                                               {0.5f, 0.0f}, 0.35f, false, 40.0f, 30.0f);

            // From the control's top right corner the hand reaches up and in from below, clear of
            // the bubble above and short of the screen's edge beside the outermost control.
            TutorialHand::Parts hand = TutorialHand::Build(&rootNode, "HandGroup", 40.0f, {-35, -60});
            overlay->m_hand = hand.Group;
            overlay->m_handAnimations = hand.Animation;

            // Fading in, the bubble pops up from small; fading out, all goes together.
            auto open = std::make_shared<Engine::AnimationClip>(CT_OPEN_CLIP);
            // The empty path means the root, whose CanvasGroup fades everything at once. The
            // bubble overshoots to 1.06 and settles at 0.32 s, after the fade ends at 0.25 s.
            open->AddCurve("", "alpha", Keys({{0.0f, 0.0f}, {0.25f, 1.0f}}));
            open->AddCurve("Bubble", "localScale", Keys({{0.0f, 0.6f}, {0.22f, 1.06f}, {0.32f, 1.0f}}));
            auto close = std::make_shared<Engine::AnimationClip>(CT_CLOSE_CLIP);
            close->AddCurve("", "alpha", Keys({{0.0f, 1.0f}, {0.2f, 0.0f}}));
            auto* animations = rootNode.AddComponent<Engine::Animation>();
            animations->UnscaledTime = true;
            animations->AddClip(open);
            animations->AddClip(close);
            overlay->m_animations = animations;
            (void)animations->OnClipFinished
                .Subscribe(
                    [overlay](const std::string& clip)
                    {
                        // Compared with the fields that Play was given, so clips can be renamed
                        // there; the end of a clip with another name is ignored.
                        if (clip == overlay->m_openAnimation)
                            overlay->OnOpenAnimationFinished();
                        else if (clip == overlay->m_closeAnimation)
                            overlay->OnCloseAnimationFinished();
                    })
                .Release();
        });
}

} // namespace SW::UI
