#pragma once

#include "Engine/Core/Math.hpp"
#include "Framework/Core/IdList.hpp"
#include "Framework/Core/SingletonMB.hpp"
#include "Framework/FX/Particles/ParticleData.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace Norva::FX::Particles
{

// Particle effects by id ("vfx_item_merge" ...), from the "ParticleIds" list.
class ParticleManager : public Norva::Core::SingletonMB<ParticleManager>
{
public:
    std::vector<ParticleData> m_particlesList;

    // Under the manager at `position` (world), no rotation. Null when the id is unknown.
    Engine::Node* CreateParticle(std::string_view id, Engine::Vector3 position, bool selfDestruct);
    // Under `parent` at `localPosition`, unit scale, no rotation.
    Engine::Node* CreateParticle(std::string_view id, Engine::Node* parent, Engine::Vector3 localPosition,
                                 bool selfDestruct);

    void SetIds(std::shared_ptr<Norva::Core::IdList> ids) { m_ids = std::move(ids); }

protected:
    void Awake() override;

private:
    const ParticleData* FindTemplate(std::string_view id) const;

    std::shared_ptr<Norva::Core::IdList> m_ids;
};

} // namespace Norva::FX::Particles
