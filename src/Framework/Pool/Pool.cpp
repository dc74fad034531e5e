/*
 * Recycles scene nodes by pool id. Awake registers the authored items, RegisterObject builds their
 * copies and files each through PoolObject, GetObject takes a copy out and PoolObject takes it
 * back. An entry tracks idle copies only, by weak reference, so an object that has been handed out
 * is unknown to the pool until it is returned.
 */
#include "Framework/Pool/Pool.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"

#include <algorithm>

namespace Norva::Tools::Pool
{

void Pool::Awake()
{
    if (!RegisterInstance())
        return;
    if (!Norva::Core::IdList::TryLoad("PoolIds", m_ids))
    {
        Engine::Log::Error("PoolIds file not found in Resources");
        return;
    }
    for (const PoolItem& item : m_pooledItems)
        RegisterObject(item.Template, item.m_amount);
}

Poolable* Pool::MakeCopy(Entry& entry, const std::string& name)
{
    std::shared_ptr<Engine::Node> built = entry.Template->Build();
    built->SetName(name);
    // Built inactive, so that it wakes only when handed out.
    built->SetActive(false);
    Engine::Node* node = GetNode()->AddChild(std::move(built));
    return node->GetComponent<Poolable>();
}

void Pool::Prune(Entry& entry)
{
    // An idle copy can be destroyed from outside while it waits. GetObject relies on this sweep,
    // since it uses the front entry without a null check.
    std::erase_if(entry.Idle,
                  [](const std::weak_ptr<Engine::Node>& w)
                  {
                      auto node = w.lock();
                      return node == nullptr || node->IsDestroyed();
                  });
}

// Registering an id again replaces its template but keeps the idle copies and adds `amount` more.
// An amount of 0 still registers the id, and GetObject then clones on demand.
void Pool::RegisterObject(const std::shared_ptr<Engine::NodeTemplate>& poolTemplate, int amount)
{
    if (poolTemplate == nullptr)
        return;
    // The pool id is the template's own: read it from a probe copy.
    std::shared_ptr<Engine::Node> probe = poolTemplate->Build();
    const Poolable* poolable = probe->GetComponent<Poolable>();
    if (poolable == nullptr)
    {
        Engine::Log::Warning(
            Engine::Format("{0} has no Poolable and cannot be pooled", poolTemplate->Name()));
        return;
    }
    // Copied into a string because GetPoolId returns a reference into the probe, which is released
    // next.
    const std::string id = poolable->GetPoolId();
    probe.reset();

    Entry& entry = m_pools[id];
    entry.Template = poolTemplate;
    for (int i = 0; i < amount; ++i)
    {
        Poolable* copy = MakeCopy(entry, Engine::Format("{0} {1}", poolTemplate->Name(), i));
        // Going through PoolObject means that each new copy gets PoolRelease once before its first
        // PoolInit.
        PoolObject(copy);
    }
}

Poolable* Pool::GetObject(std::string_view id, bool onlyPooled)
{
    auto it = m_pools.find(id);
    if (it == m_pools.end())
    {
        Engine::Log::Warning(Engine::Format("{0} type is not registered in pool", id));
        return nullptr;
    }
    Entry& entry = it->second;
    Prune(entry);
    Poolable* object = nullptr;
    if (!entry.Idle.empty())
    {
        // Copies leave at the front and return at the back, so the one idle longest is reused
        // first.
        std::shared_ptr<Engine::Node> node = entry.Idle.front().lock();
        entry.Idle.erase(entry.Idle.begin());
        object = node->GetComponent<Poolable>();
    }
    else if (!onlyPooled)
    {
        // The counter is shared by all pools: after two clones of one id, the first clone of
        // another is numbered 3.
        object = MakeCopy(entry, Engine::Format("{0} {1}", entry.Template->Name(), ++m_cloneCounter));
    }
    if (object == nullptr)
        return nullptr;
    Engine::Node* node = object->GetNode();
    node->SetParent(nullptr);
    node->SetActive(true);
    // The hook runs last, on a node that is already detached and active.
    object->PoolInit();
    return object;
}

void Pool::PoolObject(Poolable* object)
{
    if (object == nullptr)
        return;
    Engine::Node* node = object->GetNode();
    auto it = m_pools.find(object->GetPoolId());
    if (it == m_pools.end())
    {
        // This is where a copy ends up if its pool was dropped while it was out.
        Engine::Node::Destroy(node);
        return;
    }
    Entry& entry = it->second;
    Prune(entry);
    // A second return of the same object is ignored; listed twice, it could be handed to two
    // callers at once.
    const bool idle =
        std::any_of(entry.Idle.begin(), entry.Idle.end(),
                    [node](const std::weak_ptr<Engine::Node>& w) { return w.lock().get() == node; });
    if (idle)
        return;
    entry.Idle.push_back(node->WeakFromThis());
    // The release hook comes before the deactivation, so an object coming back from use is still
    // active while it cleans up.
    object->PoolRelease();
    node->SetActive(false);
    if (node->Parent() != GetNode())
        node->SetParent(GetNode());
}

bool Pool::IsRegistered(std::string_view id) const
{
    return m_pools.find(id) != m_pools.end();
}

std::shared_ptr<Engine::NodeTemplate> Pool::GetTemplate(std::string_view id) const
{
    auto it = m_pools.find(id);
    if (it == m_pools.end())
    {
        Engine::Log::Warning(Engine::Format("{0} type is not registered in pool", id));
        return nullptr;
    }
    return it->second.Template;
}

void Pool::DestroyPool(std::string_view id)
{
    auto it = m_pools.find(id);
    if (it == m_pools.end())
        return;
    // Copies that are out survive this. PoolObject destroys them on their return, unless the id
    // has been registered again by then.
    for (const auto& weak : it->second.Idle)
        if (auto node = weak.lock())
            Engine::Node::Destroy(node.get());
    m_pools.erase(it);
}

std::size_t Pool::IdleCount(std::string_view id) const
{
    auto it = m_pools.find(id);
    if (it == m_pools.end())
        return 0;
    // A const method cannot prune, so dead entries are left in the list and just not counted.
    return static_cast<std::size_t>(std::count_if(it->second.Idle.begin(), it->second.Idle.end(),
                                                  [](const auto& w)
                                                  {
                                                      auto node = w.lock();
                                                      return node != nullptr && !node->IsDestroyed();
                                                  }));
}

} // namespace Norva::Tools::Pool
