#pragma once

#include "Framework/Core/IdList.hpp"
#include "Framework/Core/SingletonMB.hpp"
#include "Framework/Pool/PoolItem.hpp"
#include "Framework/Pool/Poolable.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Tools::Pool
{

// Reusable objects by pool id. Copies are made up front in the authored amounts; when a pool runs
// dry a clone is made on demand. Idle copies wait, inactive, under the pool's node.
class Pool : public Norva::Core::SingletonMB<Pool>
{
public:
    std::vector<PoolItem> m_pooledItems;

    void RegisterObject(const std::shared_ptr<Engine::NodeTemplate>& poolTemplate, int amount);
    Poolable* GetObject(std::string_view id) { return GetObject(id, false); }
    // With `onlyPooled`, none when no idle copy is left.
    Poolable* GetObject(std::string_view id, bool onlyPooled);
    void PoolObject(Poolable* object);
    bool IsRegistered(std::string_view id) const;
    std::shared_ptr<Engine::NodeTemplate> GetTemplate(std::string_view id) const;
    void DestroyPool(std::string_view id);
    // Idle copies waiting in the pool.
    std::size_t IdleCount(std::string_view id) const;

protected:
    void Awake() override;

private:
    struct Entry
    {
        std::shared_ptr<Engine::NodeTemplate> Template;
        std::vector<std::weak_ptr<Engine::Node>> Idle;
    };
    Poolable* MakeCopy(Entry& entry, const std::string& name);
    static void Prune(Entry& entry);

    std::shared_ptr<Norva::Core::IdList> m_ids;
    std::map<std::string, Entry, std::less<>> m_pools;
    int m_cloneCounter = 0;
};

} // namespace Norva::Tools::Pool
