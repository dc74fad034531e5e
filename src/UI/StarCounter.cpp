/*
 * Keeps a star count in step with its label, punches the scale on request, and builds the sequence
 * that flies the counter between two points.
 */
#include "UI/StarCounter.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/UiTweens.hpp"

#include <string>

namespace SW::UI
{
using namespace Engine;

void StarCounter::Awake()
{
    m_rectTransform = GetNode()->GetComponent<Engine::UI::RectTransform>();
}

void StarCounter::SetCount(int count)
{
    SetCount(count, false);
}

void StarCounter::SetCount(int count, bool bounce)
{
    m_count = count;
    if (m_label != nullptr)
        m_label->SetText(std::to_string(count));
    if (!bounce)
        return;
    Node* target = m_bounceTarget != nullptr ? m_bounceTarget : GetNode();
    // The earlier punch is ended before a new one starts, so quick changes do not stack two
    // punches on the same target.
    m_bounce.Kill(true);
    m_bounce = Tweens::PunchScale(target, {0.35f, 0.35f, 0.0f}, 0.35f, 6, 0.6f);
}

void StarCounter::Clear()
{
    m_count = 0;
    m_bounce.Kill(true);
    if (m_label != nullptr)
        m_label->SetText("");
}

Vector3 StarCounter::ParticleReceiverPosition() const
{
    return GetNode()->Position();
}

// Places the node at the source at once, then returns the flight. With duration 1 and a canvas
// group, the fade in runs from 0 to 0.1 s, the move from 0.05 to 1.05 s and the fade out until
// 1.15 s.
Sequence StarCounter::Tween_MoveTo(Vector3 destination, Vector3 source, float duration)
{
    Node* node = GetNode();
    node->SetPosition(source);
    Sequence sequence = Sequence::Create();
    if (m_canvasGroup != nullptr)
    {
        m_canvasGroup->Alpha = 0.0f;
        sequence.Join(Engine::UI::UiTweens::Fade(m_canvasGroup, 1.0f, 0.1f * duration));
    }
    sequence.Insert(0.05f * duration, Tweens::Move(node, destination, duration).SetEase(Ease::InOutSine));
    if (m_canvasGroup != nullptr)
        sequence.Append(Engine::UI::UiTweens::Fade(m_canvasGroup, 0.0f, 0.1f * duration));
    return sequence.SetLink(node);
}

} // namespace SW::UI
