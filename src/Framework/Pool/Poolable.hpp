#pragma once

#include "Engine/Scene/Component.hpp"

#include <string>

namespace Norva::Tools::Pool
{

// Base of pooled objects: the pool id it belongs to and hooks for being handed out and returned.
class Poolable : public Engine::Component
{
public:
    std::string m_poolId;

    virtual const std::string& GetPoolId() const { return m_poolId; }
    // Called when the pool hands the object out.
    virtual void PoolInit() {}
    // Called when the object goes back into the pool.
    virtual void PoolRelease() {}
};

} // namespace Norva::Tools::Pool
