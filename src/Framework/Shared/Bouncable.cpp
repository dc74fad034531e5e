/*
 * Keeps one scale tween, built by Start or by an earlier Toggle, and afterwards only plays or
 * pauses it. OnEnable resumes an existing tween but never builds one.
 */
#include "Framework/Shared/Bouncable.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"

namespace Norva::Features::Shared
{

void Bouncable::Create()
{
    Engine::Node* node = GetNode();
    // The factor is added to the scale found now: a node at 2 pulses between 2 and 2.08 with 0.08.
    m_bounceTween = Engine::Tweens::Scale(node, node->LocalScale() + m_scaleByFactor, m_duration)
                        .SetDelay(m_delay)
                        .SetEase(Engine::Ease::InOutSine)
                        .SetLoops(-1, Engine::LoopType::Yoyo)
                        .SetAutoKill(false);
    m_bounceTween.Pause();
}

void Bouncable::Start()
{
    if (!m_bounceTween.IsValid())
        Create();
    if (m_autoplay)
        m_bounceTween.Play();
}

void Bouncable::OnEnable()
{
    if (m_autoplay && m_bounceTween.IsValid() && !m_bounceTween.IsPlaying())
        m_bounceTween.Play();
}

void Bouncable::Toggle(bool play)
{
    if (!m_bounceTween.IsValid())
        Create();
    if (play)
        m_bounceTween.Play();
    else
        m_bounceTween.Pause();
}

} // namespace Norva::Features::Shared
