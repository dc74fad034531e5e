/*
 * Keeps items in a slot list for their order and a pointer-to-slot map for lookup, with both
 * updated together.
 */
#include "Controllers/Game/ItemSet.hpp"

namespace SW::Controllers::Game
{

bool ItemSet::Add(const ItemPtr& item)
{
    if (!item || Contains(item.get()))
        return false;
    m_index.emplace(item.get(), m_slots.size());
    m_slots.push_back(item);
    return true;
}

bool ItemSet::Remove(const Models::Game::Item* item)
{
    auto it = m_index.find(item);
    if (it == m_index.end())
        return false;
    m_slots[it->second].reset();
    m_index.erase(it);
    CompactIfSparse();
    return true;
}

void ItemSet::Clear()
{
    m_slots.clear();
    m_index.clear();
}

void ItemSet::Reserve(std::size_t count)
{
    m_slots.reserve(count);
    m_index.reserve(count);
}

std::vector<ItemSet::ItemPtr> ItemSet::ToVector() const
{
    std::vector<ItemPtr> out;
    out.reserve(m_index.size());
    ForEach(
        [&](const ItemPtr& item)
        {
            out.push_back(item);
            return true;
        });
    return out;
}

void ItemSet::CompactIfSparse()
{
    const std::size_t holes = m_slots.size() - m_index.size();
    // Compacts only when there are at least 64 holes and no fewer holes than items: after 100
    // additions, the 64th removal leaves 36 items and triggers it. Slots shift and the list
    // shrinks here, so a ForEach callback must not remove items.
    if (holes < 64 || holes < m_index.size())
        return;
    std::size_t next = 0;
    for (auto& slot : m_slots)
    {
        if (!slot)
            continue;
        m_index[slot.get()] = next;
        m_slots[next++] = std::move(slot);
    }
    m_slots.resize(next);
}

} // namespace SW::Controllers::Game
