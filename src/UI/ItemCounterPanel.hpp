#pragma once

#include "Engine/Scene/Component.hpp"
#include "Models/Game/ItemType.hpp"

#include <functional>
#include <map>

namespace SW::UI
{

class ItemCounter;

// A row of item counters, one per special item type, in the order of their first update.
class ItemCounterPanel : public Engine::Component
{
public:
    Engine::Node* m_container = nullptr;
    // Makes a new counter under the container (the template).
    std::function<ItemCounter*(Engine::Node* container)> m_counterTemplate;

    void SetCount(int count, Models::Game::ItemType type);
    void Clear();
    std::size_t CounterCount() const { return m_countersByType.size(); }
    ItemCounter* CounterOf(Models::Game::ItemType type) const;

protected:
    void Awake() override { Clear(); }

private:
    std::map<Models::Game::ItemType, ItemCounter*> m_countersByType;
};

} // namespace SW::UI
