/*
 * Each pointer event kills the running scale tween before it starts the next, so one tween at a
 * time drives the target's scale.
 */
#include "UI/BouncyEffect.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"

namespace SW::UI
{

Engine::Node* BouncyEffect::Target() const
{
    // With no node assigned, the component scales the node it sits on.
    return m_transform != nullptr ? m_transform : GetNode();
}

void BouncyEffect::OnPointerDown(Engine::UI::PointerEventData&)
{
    m_tween.Kill(false);
    m_tween = Engine::Tweens::Scale(Target(), m_downScale, m_downDuration).SetUnscaled(true);
}

void BouncyEffect::OnPointerUp(Engine::UI::PointerEventData&)
{
    m_tween.Kill(false);
    m_tween = Engine::Tweens::Scale(Target(), m_upScale, m_upDuration)
                  .SetEase(Engine::Ease::InOutBack, m_upOvershoot)
                  .SetUnscaled(true);
}

} // namespace SW::UI
