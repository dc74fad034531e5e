#pragma once

#include "Models/Game/Item.hpp"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace SW::Controllers::Game
{

// An insertion-ordered set of items by identity. Removal is O(1); an item added again after its
// removal counts as new and goes to the end.
class ItemSet
{
public:
    using ItemPtr = Models::Game::ItemPtr;

    // False when the item is already in the set.
    bool Add(const ItemPtr& item);
    // False when the item is not in the set.
    bool Remove(const Models::Game::Item* item);
    bool Contains(const Models::Game::Item* item) const { return m_index.find(item) != m_index.end(); }
    std::size_t Count() const { return m_index.size(); }
    bool Empty() const { return m_index.empty(); }
    void Clear();
    void Reserve(std::size_t count);

    // Calls `f(const ItemPtr&)` for each item in order; stops early when `f` returns false.
    template <typename F> void ForEach(F&& f) const
    {
        for (const auto& slot : m_slots)
        {
            if (slot && !f(slot))
                return;
        }
    }
    std::vector<ItemPtr> ToVector() const;

private:
    void CompactIfSparse();

    // Removed items leave an empty slot until the next compaction.
    std::vector<ItemPtr> m_slots;
    std::unordered_map<const Models::Game::Item*, std::size_t> m_index;
};

} // namespace SW::Controllers::Game
