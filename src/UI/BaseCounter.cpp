/*
 * Gives flights their landing point: m_particleReceiver if set, otherwise the counter's own node.
 */
#include "UI/BaseCounter.hpp"

#include "Engine/Scene/Node.hpp"

namespace SW::UI
{

Engine::Vector3 BaseCounter::ParticleReceiverPosition() const
{
    return (m_particleReceiver != nullptr ? m_particleReceiver : GetNode())->Position();
}

} // namespace SW::UI
