/*
 * Shows or hides a node together with an endless rotation tween, which is made anew on each start
 * and dropped on each stop.
 */
#include "Framework/Shared/Spinner.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"

namespace Norva::Features::Shared
{

void Spinner::Toggle(bool display)
{
    if (display)
    {
        GetNode()->SetActive(true);
        StartLoader();
    }
    else
    {
        StopLoader();
        GetNode()->SetActive(false);
    }
}

void Spinner::StartLoader()
{
    // Ending the previous tween first keeps repeated starts from stacking rotations on the part.
    StopLoader();
    Engine::Node* part = m_rotatingPart != nullptr ? m_rotatingPart : GetNode();
    // Seconds per turn: a frequency of 2 gives 0.5, and zero or less falls back to 1.
    const float period = m_frequency > 0.0f ? 1.0f / m_frequency : 1.0f;
    m_rotation = Engine::Tweens::LocalRotate(part, Engine::Vector3{0, 0, -360}, period,
                                             Engine::RotateMode::FastBeyond360)
                     .SetRelative(true)
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(-1, Engine::LoopType::Incremental)
                     .SetUnscaled(true);
}

void Spinner::StopLoader()
{
    m_rotation.Kill(false);
    m_rotation = {};
}

} // namespace Norva::Features::Shared
