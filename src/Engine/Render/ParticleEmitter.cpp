/*
 * Ties a particle system to its node: enabling places it, may start it and hooks it into draw list
 * building, Update moves and steps it, and disabling unhooks it.
 */
#include "Engine/Render/ParticleEmitter.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"

namespace Engine::Render
{

void ParticleEmitter::OnEnable()
{
    System.Settings.Space = ParticleSpace::World;
    // Set before Play, whose burst spawns at this position at once.
    System.Position = GetNode()->Position();
    if (PlayOnEnable)
    {
        System.Play();
        m_played = true;
    }
    if (App* app = App::Current())
        m_drawToken =
            app->OnBuildDrawList.Subscribe([this](FrameDrawList& frame) { System.AppendTo(frame); });
}

void ParticleEmitter::OnDisable()
{
    m_drawToken.Reset();
}

void ParticleEmitter::Update()
{
    System.Position = GetNode()->Position();
    System.Update(Time::DeltaTime());
    // Remembers that emission has run, so SelfDestruct spares a node whose effect has yet to
    // start.
    m_played = m_played || System.IsEmitting();
    if (SelfDestruct && m_played && !System.IsAlive())
        Node::Destroy(GetNode());
}

} // namespace Engine::Render
