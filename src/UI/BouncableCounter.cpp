#include "UI/BouncableCounter.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Text.hpp"

#include <string>

namespace SW::UI
{

void BouncableCounter::RefreshCount(int count, bool animated)
{
    if (!animated || m_bouncableContainer == nullptr)
    {
        if (m_countLabel != nullptr)
            m_countLabel->SetText(std::to_string(count));
        return;
    }
    // A bounce cut short leaves the container mid-dip; the back ease dips below the start, so
    // restarting from there shrinks the counter a little more each time (to nothing and inside out
    // under a quick tick-up). Every bounce starts from rest.
    if (m_tween.IsActive())
        m_bouncableContainer->SetLocalScale(1.0f);
    m_tween.Kill(false);
    Engine::Node* container = m_bouncableContainer;
    Engine::UI::Text* label = m_countLabel;
    m_tween = Engine::Sequence::Create();
    m_tween.Append(Engine::Tweens::Scale(container, 1.2f, 0.2f).SetEase(Engine::Ease::InOutBack, 2.0f))
        .InsertCallback(0.2f,
                        [label, count]
                        {
                            if (label != nullptr)
                                label->SetText(std::to_string(count));
                        })
        .Insert(0.2f, Engine::Tweens::Scale(container, 1.0f, 0.1f))
        .SetLink(GetNode());
}

Engine::Vector3 BouncableCounter::ParticleReceiverPosition() const
{
    return (m_particleReceiver != nullptr ? m_particleReceiver : GetNode())->Position();
}

} // namespace SW::UI
