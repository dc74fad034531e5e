/*
 * Turns an effect id into a node in the scene. Both CreateParticle overloads take the same path:
 * FindTemplate resolves the id, the template builds a detached copy, ArmSelfDestruct sets its
 * emitters, and the placed copy joins its parent. Until Awake has loaded the id list, or SetIds
 * has supplied one, every id counts as unregistered.
 */
#include "Framework/FX/Particles/ParticleManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Render/ParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"

namespace Norva::FX::Particles
{

void ParticleManager::Awake()
{
    if (!RegisterInstance())
        return;
    if (!Norva::Core::IdList::TryLoad("ParticleIds", m_ids))
        Engine::Log::Error("ParticleIds file not found in Resources");
}

// An entry without a template is passed over, so a later entry with the same id can still serve.
// The result points into m_particlesList and holds only until that vector changes.
const ParticleData* ParticleManager::FindTemplate(std::string_view id) const
{
    if (m_ids == nullptr || !m_ids->Exists(id))
    {
        Engine::Log::Warning(Engine::Format("{0} is not registered in ParticleIds file", id));
        return nullptr;
    }
    for (const ParticleData& data : m_particlesList)
        if (data.Id == id && data.Template != nullptr)
            return &data;
    Engine::Log::Error(Engine::Format("{0} has no particle template", id));
    return nullptr;
}

static void ArmSelfDestruct(Engine::Node* node, bool selfDestruct)
{
    std::vector<Engine::Render::ParticleEmitter*> effects;
    node->GetComponentsInChildren<Engine::Render::ParticleEmitter>(effects, true);
    // Clearing every flag first leaves at most one emitter armed, whatever the template authored.
    for (Engine::Render::ParticleEmitter* effect : effects)
        effect->SelfDestruct = false;
    // The root's effect (or the first one) decides when the whole copy goes.
    if (selfDestruct && !effects.empty())
        effects.front()->SelfDestruct = true;
}

Engine::Node* ParticleManager::CreateParticle(std::string_view id, Engine::Vector3 position,
                                              bool selfDestruct)
{
    const ParticleData* data = FindTemplate(id);
    if (data == nullptr)
        return nullptr;
    std::shared_ptr<Engine::Node> built = data->Template->Build();
    ArmSelfDestruct(built.get(), selfDestruct);
    // Placed before it joins the scene, so that a burst on enable starts at the right spot.
    built->SetLocalPosition(GetNode()->InverseTransformPoint(position));
    // Cancels the manager's own rotation: under a manager turned by 90 degrees the copy gets -90,
    // which leaves none in the world.
    built->SetLocalRotation(GetNode()->Rotation().Inverse());
    return GetNode()->AddChild(std::move(built));
}

Engine::Node* ParticleManager::CreateParticle(std::string_view id, Engine::Node* parent,
                                              Engine::Vector3 localPosition, bool selfDestruct)
{
    const ParticleData* data = FindTemplate(id);
    if (data == nullptr)
        return nullptr;
    std::shared_ptr<Engine::Node> built = data->Template->Build();
    ArmSelfDestruct(built.get(), selfDestruct);
    built->SetLocalPosition(localPosition);
    built->SetLocalRotation(Engine::Quaternion::Identity());
    built->SetLocalScale(1.0f);
    // With no parent the copy goes under the manager, and localPosition is then relative to the
    // manager's node.
    return (parent != nullptr ? parent : GetNode())->AddChild(std::move(built));
}

} // namespace Norva::FX::Particles
