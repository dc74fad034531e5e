/*
 * Carries a copy of a reward from its place on the screen to the middle of an overlay and runs the
 * caller's callbacks on the way. CreateTemplate builds the nodes; TweenDisplay then has
 * CopyRewardObject make the copy, lays the steps on one sequence as fractions of the duration, and
 * destroys the overlay's node at the end. The copy is kept in m_copy, which the payout callback
 * receives. OnDestroy kills the sequence along with the overlay.
 */
#include "UI/Rewards/WeeklyRewardOverlay.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/Rewards/PayoutCounter.hpp"

#include <utility>

namespace SW::UI::Rewards
{

namespace
{
constexpr const char* kTag = "[SW]";

// The anchored position that puts a centre-anchored child of `parent` at a world position.
Engine::Vector2 AnchoredFor(const Engine::UI::RectTransform* parent, Engine::Vector3 world)
{
    // World x and y are passed on as screen coordinates. The middle of the rectangle is then
    // subtracted, since a centre anchor counts from there: with r.x = 0 and a width of 1080, a
    // local x of 200 becomes -340.
    const Engine::Vector2 local = parent->ScreenToLocal({world.x, world.y});
    const Engine::Rect r = parent->GetRect();
    return {local.x - (r.x + r.width * 0.5f), local.y - (r.y + r.height * 0.5f)};
}
} // namespace

Engine::Node* WeeklyRewardOverlay::CopyRewardObject(Engine::Node* source, Engine::Node* parent)
{
    if (source == nullptr || parent == nullptr)
        return nullptr;
    // Tested before the picture, so an object that has both is copied as a counter.
    if (const auto* counter = source->GetComponent<PayoutCounter>())
    {
        PayoutCounter* copy = PayoutCounter::Create(parent, "RewardCopy");
        copy->Setup(counter->GetPayout());
        return copy->GetNode();
    }
    if (const auto* image = source->GetComponent<Engine::UI::Image>())
    {
        Engine::Node* node = parent->CreateChild("RewardCopy");
        auto* rect = node->AddComponent<Engine::UI::RectTransform>();
        // Centre anchors are what AnchoredFor and the later move to {0, 0} count on.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (const auto* from = source->GetComponent<Engine::UI::RectTransform>())
            rect->SetSizeDelta(from->Size());
        auto* copy = node->AddComponent<Engine::UI::Image>();
        copy->SetSprite(image->GetSprite());
        copy->SetColor(image->GetColor());
        copy->PreserveAspect = image->PreserveAspect;
        copy->RaycastTarget = false;
        return node;
    }
    Engine::Log::Error(
        kTag,
        Engine::Format("The weekly reward {0} has neither a payout counter nor a picture", source->Name()));
    return nullptr;
}

Engine::Sequence WeeklyRewardOverlay::TweenDisplay(Engine::Node* _sourceObject, float _duration,
                                                   PayoutCallback _onPayoutCallback,
                                                   Callback _onCompleteCallback)
{
    // A negative duration counts as 0, which puts all the steps at time 0. With a duration of 2,
    // the copy arrives and is paid out at 0.7, the punch ends at 1.2, the shrinking starts at 1.7
    // and the overlay goes at 2.
    const float d = std::max(_duration, 0.0f);
    Engine::Node* parent = m_content != nullptr ? m_content->GetNode() : GetNode();
    m_copy = CopyRewardObject(_sourceObject, parent);
    if (m_group != nullptr)
        m_group->Alpha = 0.0f;
    m_sequence.Kill();
    m_sequence = Engine::Sequence::Create();
    if (m_group != nullptr)
        m_sequence.Insert(0.0f, Engine::UI::UiTweens::Fade(m_group, 1.0f, d * 0.25f));
    // Without a copy only the motion is left out; the fades and both callbacks still take place.
    if (m_copy != nullptr)
    {
        auto* rect = m_copy->GetComponent<Engine::UI::RectTransform>();
        auto* parentRect = parent->GetComponent<Engine::UI::RectTransform>();
        if (parentRect != nullptr && _sourceObject != nullptr)
            rect->SetAnchoredPosition(AnchoredFor(parentRect, _sourceObject->Position()));
        // Only the x scale is read, so the source is taken to be scaled evenly.
        m_copy->SetLocalScale(_sourceObject != nullptr ? _sourceObject->LossyScale().x : 1.0f);
        // Insert takes absolute times: the move and the growth start together at 0, and the punch
        // begins where they end.
        m_sequence
            .Insert(0.0f,
                    Engine::UI::UiTweens::AnchorPos(rect, {0, 0}, d * 0.35f).SetEase(Engine::Ease::OutQuad))
            .Insert(0.0f, Engine::Tweens::Scale(m_copy, 1.5f, d * 0.35f).SetEase(Engine::Ease::OutBack))
            .Insert(d * 0.35f, Engine::Tweens::PunchScale(m_copy, {0.2f, 0.2f, 0.2f}, d * 0.25f))
            .Insert(d * 0.85f, Engine::Tweens::Scale(m_copy, 0.0f, d * 0.15f));
    }
    // Runs as the copy reaches the centre; the callback gets null when no copy could be made.
    m_sequence.InsertCallback(d * 0.35f,
                              [this, onPayout = std::move(_onPayoutCallback)]
                              {
                                  if (onPayout)
                                      onPayout(m_copy);
                              });
    if (m_group != nullptr)
        m_sequence.Insert(d * 0.85f, Engine::UI::UiTweens::Fade(m_group, 0.0f, d * 0.15f));
    // The completion callback comes before the destruction, so the overlay still exists while it
    // runs.
    m_sequence.InsertCallback(d,
                              [this, onComplete = std::move(_onCompleteCallback)]
                              {
                                  if (onComplete)
                                      onComplete();
                                  Engine::Node::Destroy(GetNode());
                              });
    // Unscaled time keeps the sequence going while the game's time is stopped, and the link ties
    // it to the life of this node.
    m_sequence.SetUnscaled().SetLink(GetNode());
    return m_sequence;
}

void WeeklyRewardOverlay::OnDestroy()
{
    // The sequence's callbacks hold a pointer to this component, so it must not outlive it.
    m_sequence.Kill();
}

std::shared_ptr<Engine::NodeTemplate> WeeklyRewardOverlay::CreateTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "WeeklyRewardOverlay",
        [](Engine::Node& root)
        {
            root.AddComponent<Engine::UI::RectTransform>()->Stretch();
            auto* overlay = root.AddComponent<WeeklyRewardOverlay>();
            // The group sits on the root, so one alpha fades the backdrop and the copy together.
            overlay->m_group = root.AddComponent<Engine::UI::CanvasGroup>();
            overlay->m_group->BlocksRaycasts = true; // nothing under it is tapped meanwhile
            Engine::Node* shade = root.CreateChild("Backdrop");
            shade->AddComponent<Engine::UI::RectTransform>()->Stretch();
            shade->AddComponent<Engine::UI::Image>()->SetColor({0.04f, 0.03f, 0.12f, 0.7f});
            Engine::Node* content = root.CreateChild("Content");
            overlay->m_content = content->AddComponent<Engine::UI::RectTransform>();
            overlay->m_content->Stretch();
        });
}

} // namespace SW::UI::Rewards
