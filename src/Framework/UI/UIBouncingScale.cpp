/*
 * Runs an endless loop that rests, grows the node and shrinks it back. With the defaults a cycle
 * is 0.5 s of rest plus two halves of 0.25 s, peaking at 1.1 times the start scale.
 */
#include "Framework/UI/UIBouncingScale.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"

namespace Norva::UI
{

void UIBouncingScale::Awake()
{
    // Taken once, so each swell is measured from the same size and growth cannot build up.
    m_startScale = GetNode()->LocalScale();
}

void UIBouncingScale::OnEnable()
{
    StartRoutine(BounceLoop());
}

Engine::Routine UIBouncingScale::BounceLoop()
{
    Engine::Node* node = GetNode();
    while (true)
    {
        const auto* button = node->GetComponent<Engine::UI::Button>();
        if (button != nullptr && !button->IsInteractable())
        {
            // The 0.1 s fallback keeps a zero idle time from turning this branch into a loop
            // without a pause.
            co_await Engine::Seconds(m_idleTime > 0.0f ? m_idleTime : 0.1f);
            continue;
        }
        node->SetLocalScale(m_startScale);
        co_await Engine::Seconds(m_idleTime);
        const float half = m_bounceTime * 0.5f;
        Engine::Tweens::Scale(node, m_startScale * m_bounceAmplitude, half).SetEase(Engine::Ease::Linear);
        co_await Engine::Seconds(half);
        Engine::Tweens::Scale(node, m_startScale, half).SetEase(Engine::Ease::Linear);
        co_await Engine::Seconds(half);
    }
}

} // namespace Norva::UI
