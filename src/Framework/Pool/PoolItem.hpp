#pragma once

#include "Engine/Scene/NodeTemplate.hpp"

#include <memory>

namespace Norva::Tools::Pool
{

// An authored pool: a template whose root carries a Poolable, and how many copies to make up front.
struct PoolItem
{
    std::shared_ptr<Engine::NodeTemplate> Template;
    int m_amount = 0;
};

} // namespace Norva::Tools::Pool
