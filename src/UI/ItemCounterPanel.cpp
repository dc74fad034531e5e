#include "UI/ItemCounterPanel.hpp"

#include "Engine/Scene/Node.hpp"
#include "UI/ItemCounter.hpp"

namespace SW::UI
{

void ItemCounterPanel::SetCount(int count, Models::Game::ItemType type)
{
    ItemCounter* counter = CounterOf(type);
    if (counter == nullptr)
    {
        if (!m_counterTemplate || m_container == nullptr)
            return;
        counter = m_counterTemplate(m_container);
        if (counter == nullptr)
            return;
        m_countersByType[type] = counter;
    }
    counter->SetCount(count, type);
}

ItemCounter* ItemCounterPanel::CounterOf(Models::Game::ItemType type) const
{
    const auto it = m_countersByType.find(type);
    return it != m_countersByType.end() ? it->second : nullptr;
}

void ItemCounterPanel::Clear()
{
    m_countersByType.clear();
    if (m_container == nullptr)
        return;
    // Destroyed nodes drop out of layout and drawing at once, even when they go at the frame's end.
    for (std::size_t i = m_container->ChildCount(); i > 0; --i)
        Engine::Node::DestroyImmediate(m_container->Child(i - 1));
}

} // namespace SW::UI
