/*
 * Points a hand at a spot on the screen, with or without a text bubble, and closes itself away at
 * the end. Both ways of opening place the hand and go through OpenCommon, which stores the
 * callbacks and plays the open clip; the clip's end leads to OnOpenAnimationFinished. NextMove
 * slides the hand on, and Close plays the closing clip, whose end reports back and destroys the
 * node. The flags m_shown and m_closing keep late or repeated calls from running a stage twice.
 */
#include "UI/GameplayTutorialOverlay.hpp"

#include "Engine/Animation/Animation.hpp"
#include "Engine/Animation/AnimationClip.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/Bubble.hpp"
#include "UI/TutorialHand.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

#include <algorithm>

namespace SW::UI
{

namespace
{
// `value` kept in [low, high]; the middle of the two when they cross (a bubble wider than the
// screen stays centred).
float ClampInside(float value, float low, float high)
{
    // std::clamp is undefined when low exceeds high, hence the test. 300 in [-240, 240] gives 240;
    // with low 50 and high -50 the result is 0.
    return low <= high ? std::clamp(value, low, high) : (low + high) / 2.0f;
}
} // namespace

bool GameplayTutorialOverlay::HasBubble() const
{
    // Open hides the bubble instead of removing it, so an inactive one counts as none.
    return m_bubble != nullptr && m_bubble->GetNode()->ActiveSelf();
}

void GameplayTutorialOverlay::PutHand(Engine::Vector2 position)
{
    // A slide still running would pull the hand away from the position set here.
    m_handTween.Kill();
    m_handTarget = position;
    if (m_handGroup != nullptr)
        m_handGroup->SetAnchoredPosition(position);
}

void GameplayTutorialOverlay::Open(Engine::Vector2 firstMove, Callback onOpenComplete,
                                   Callback onCloseComplete)
{
    PutHand(firstMove);
    if (m_bubble != nullptr)
        m_bubble->GetNode()->SetActive(false);
    OpenCommon(std::move(onOpenComplete), std::move(onCloseComplete));
}

void GameplayTutorialOverlay::OpenWithBubble(const std::string& title, const std::string& description,
                                             Engine::Vector2 firstMove, Callback onOpenComplete,
                                             Callback onCloseComplete)
{
    PutHand(firstMove);
    if (m_bubble != nullptr)
    {
        m_bubble->GetNode()->SetActive(true);
        m_bubble->Setup(title, description, false);
        if (auto* rect = m_bubble->GetNode()->GetComponent<Engine::UI::RectTransform>())
        {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // A first guess under the hand; the relayout corrects it once the bubble's size is
            // known.
            rect->SetAnchoredPosition({firstMove.x, firstMove.y - CT_BUBBLE_DROP});
            m_initialBubbleAnchoredPosition = rect->AnchoredPosition();
        }
    }
    OpenCommon(std::move(onOpenComplete), std::move(onCloseComplete));
}

void GameplayTutorialOverlay::OpenCommon(Callback onOpenComplete, Callback onCloseComplete)
{
    m_onOpenCompleted = std::move(onOpenComplete);
    m_onCloseCompleted = std::move(onCloseComplete);
    // Callbacks and flags are set before the clip is played, because the open stage may finish
    // within this very call.
    m_shown = false;
    m_closing = false;
    // The bubble's height follows its texts, known once they have been laid out.
    ScheduleRelayout();
    // Without a clip to play the overlay counts as open at once, so onOpenComplete can run before
    // Open returns.
    if (m_animations == nullptr || !m_animations->Play(m_openAnimation))
        OnOpenAnimationFinished();
}

void GameplayTutorialOverlay::ScheduleRelayout()
{
    // At most one relayout is pending; a newer request replaces the older.
    m_relayout.Kill();
    m_relayout = Engine::Tweens::Delay(
                     CT_RELAYOUT_DELAY, [this] { RelayoutBubbleIfNeeded(); }, true)
                     .SetLink(GetNode());
}

void GameplayTutorialOverlay::RelayoutBubbleIfNeeded()
{
    // The delay may end after the bubble was hidden, or on an overlay built without a hand.
    if (!HasBubble() || m_handGroup == nullptr)
        return;
    auto* self = GetNode()->GetComponent<Engine::UI::RectTransform>();
    auto* rect = m_bubble->GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (self == nullptr || rect == nullptr)
        return;
    const Engine::Vector2 area = self->Size();
    const Engine::Vector2 size = rect->Size();
    const Engine::Vector2 hand = m_handGroup->AnchoredPosition();
    // Positions count from the overlay's centre. With an area 1080 wide, a bubble of 560 and a
    // margin of 20, x is kept within -240 and 240, so a hand at 400 gets its bubble at 240.
    const float x = ClampInside(hand.x, -area.x / 2 + CT_BUBBLE_MARGIN + size.x / 2,
                                area.x / 2 - CT_BUBBLE_MARGIN - size.x / 2);
    const float y = ClampInside(hand.y - CT_BUBBLE_DROP, -area.y / 2 + CT_BUBBLE_MARGIN + size.y / 2,
                                area.y / 2 - CT_BUBBLE_MARGIN - size.y / 2);
    rect->SetAnchoredPosition({x, y});
}

void GameplayTutorialOverlay::OnOpenAnimationFinished()
{
    // Ignores an open clip that ends after Close was called, and a second report of the same
    // opening.
    if (m_closing || m_shown)
        return;
    m_shown = true;
    if (HasBubble())
        m_bubble->ToggleAnimate(false);
    ScheduleRelayout();
    if (m_handAnimation != nullptr)
        m_handAnimation->Play(TutorialHand::CT_TAP_CLIP);
    // The member is emptied before the call, so the callback runs once even if it leads back here.
    if (auto callback = std::exchange(m_onOpenCompleted, nullptr))
        callback();
}

void GameplayTutorialOverlay::NextMove(Engine::Vector2 nextMove)
{
    // Measured against the target and not the hand's present place, so repeating the same move
    // during a slide does not restart it. The limit is on the squared distance: 1e-10 stands for
    // 0.00001 units.
    const Engine::Vector2 delta = nextMove - m_handTarget;
    if (delta.x * delta.x + delta.y * delta.y < 1e-10f)
        return;
    m_handTween.Kill();
    m_handTarget = nextMove;
    if (m_handGroup == nullptr)
        return;
    // Just the hand is moved; no new relayout of the bubble is asked for.
    m_handTween = Engine::UI::UiTweens::AnchorPos(m_handGroup, nextMove, CT_HAND_MOVE_DURATION)
                      .SetEase(Engine::Ease::OutQuad)
                      .SetUnscaled(true)
                      .SetLink(GetNode());
}

void GameplayTutorialOverlay::Close()
{
    if (m_closing)
        return;
    m_closing = true;
    // An overlay closed before it had fully opened never reports that it opened.
    m_onOpenCompleted = nullptr;
    m_relayout.Kill();
    // A disabled overlay, or one without a closing clip, is finished at once; onCloseComplete then
    // runs inside Close.
    if (!IsActiveAndEnabled() || m_animations == nullptr || !m_animations->Play(m_closeAnimation))
        OnCloseAnimationFinished();
}

void GameplayTutorialOverlay::OnCloseAnimationFinished()
{
    // This can be reached from the clip's end, from Close and from OnDisable, so the node may
    // already be gone.
    if (GetNode()->IsDestroyed())
        return;
    m_relayout.Kill();
    if (HasBubble())
        m_bubble->ToggleAnimate(false);
    m_handTween.Kill();
    if (m_handAnimation != nullptr)
        m_handAnimation->Stop();
    // Emptied before the call: if the callback or the destruction disables the node, OnDisable
    // comes back here and finds nothing left to call.
    if (auto callback = std::exchange(m_onCloseCompleted, nullptr))
        callback();
    // Comes last, so that the callback still runs while the overlay exists.
    Engine::Node::Destroy(GetNode());
}

void GameplayTutorialOverlay::OnDisable()
{
    // A closing clip cut off by disabling would never report its end, so the close is completed
    // here. Disabling an overlay that is not closing calls nothing.
    if (m_closing)
        OnCloseAnimationFinished();
}

std::shared_ptr<Engine::NodeTemplate> GameplayTutorialOverlay::CreateTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "GameplayTutorialOverlay",
        [](Engine::Node& rootNode)
        {
            UIBuilder root(&rootNode);
            root.Rect()->Stretch();
            // The items under the hand are tapped through the whole overlay.
            auto* group = rootNode.AddComponent<Engine::UI::CanvasGroup>();
            group->BlocksRaycasts = false;
            group->Interactable = false;
            auto* overlay = rootNode.AddComponent<GameplayTutorialOverlay>();

            // Centred 100 units under the spot, the bubble keeps its top part clear so that the item
            // pointed at stays in sight; its tail reaches up into that part.
            overlay->m_bubble = Bubble::Create(&rootNode, "Bubble", 560.0f, {0.5f, 0.5f}, 0.5f, true,
                                               UISkin::FontBody, UISkin::FontCaption, 90.0f);

            TutorialHand::Parts hand = TutorialHand::Build(&rootNode, "HandGroup", 135.0f);
            overlay->m_handGroup = hand.Group;
            overlay->m_hand = hand.Hand;
            overlay->m_handAnimation = hand.Animation;

            // Clips are played by name: m_openAnimation and m_closeAnimation have to match the
            // names given to the two clips here.
            auto open = std::make_shared<Engine::AnimationClip>(CT_OPEN_CLIP);
            Engine::AnimationCurve fadeIn;
            fadeIn.AddKey(0.0f, 0.0f);
            fadeIn.AddKey(0.25f, 1.0f);
            // The empty path means the root itself, so bubble and hand fade in together.
            open->AddCurve("", "alpha", fadeIn);
            Engine::AnimationCurve grow;
            grow.AddKey(0.0f, 0.4f);
            grow.AddKey(0.2f, 1.1f);
            grow.AddKey(0.3f, 1.0f);
            // The path has to match the name passed to TutorialHand::Build. The hand grows from
            // 0.4 past its size to 1.1 and settles at 1.0 after 0.3 s, slightly later than the
            // fade ends.
            open->AddCurve("HandGroup", "localScale", grow);
            auto close = std::make_shared<Engine::AnimationClip>(CT_CLOSE_CLIP);
            Engine::AnimationCurve fadeOut;
            fadeOut.AddKey(0.0f, 1.0f);
            fadeOut.AddKey(0.2f, 0.0f);
            close->AddCurve("", "alpha", fadeOut);
            auto* animations = rootNode.AddComponent<Engine::Animation>();
            // Keeps the clips running when game time is slowed or stopped; the hand's slide is
            // unscaled as well.
            animations->UnscaledTime = true;
            animations->AddClip(open);
            animations->AddClip(close);
            overlay->m_animations = animations;
            (void)animations->OnClipFinished
                .Subscribe(
                    [overlay](const std::string& clip)
                    {
                        // The clip's name decides which stage ends; any other clip is ignored.
                        if (clip == overlay->m_openAnimation)
                            overlay->OnOpenAnimationFinished();
                        else if (clip == overlay->m_closeAnimation)
                            overlay->OnCloseAnimationFinished();
                    })
                .Release();
        });
}

} // namespace SW::UI
