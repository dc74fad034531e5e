#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

// Keeps one subscription alive; unsubscribes when destroyed or reset.
class EventToken
{
public:
    EventToken() = default;
    explicit EventToken(std::function<void()> unsubscribe) : m_unsubscribe(std::move(unsubscribe)) {}
    EventToken(const EventToken&) = delete;
    EventToken& operator=(const EventToken&) = delete;
    EventToken(EventToken&& other) noexcept : m_unsubscribe(std::exchange(other.m_unsubscribe, nullptr)) {}
    EventToken& operator=(EventToken&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_unsubscribe = std::exchange(other.m_unsubscribe, nullptr);
        }
        return *this;
    }
    ~EventToken() { Reset(); }

    // Unsubscribes now.
    void Reset()
    {
        if (auto unsubscribe = std::exchange(m_unsubscribe, nullptr))
        {
            unsubscribe();
        }
    }
    // Keeps the subscription for the event's lifetime and forgets it.
    void Release() { m_unsubscribe = nullptr; }
    bool IsActive() const { return static_cast<bool>(m_unsubscribe); }

private:
    std::function<void()> m_unsubscribe;
};

// Synchronous multicast event. Listeners run in subscription order; a listener may subscribe or
// unsubscribe (itself or others) while the event is being raised. Listeners added during a raise
// are first called by the next raise; listeners removed during a raise are not called again.
template <typename... Args> class Event
{
public:
    using Listener = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    [[nodiscard]] EventToken Subscribe(Listener listener)
    {
        const std::uint64_t id = m_state->nextId++;
        m_state->slots.push_back(Slot{id, std::make_shared<Listener>(std::move(listener))});
        std::weak_ptr<State> weak = m_state;
        return EventToken(
            [weak, id]()
            {
                if (auto state = weak.lock())
                {
                    state->Remove(id);
                }
            });
    }

    void Invoke(Args... args) const
    {
        std::shared_ptr<State> state = m_state; // survives the owner being destroyed by a listener
        const std::size_t count = state->slots.size();
        ++state->depth;
        for (std::size_t i = 0; i < count && i < state->slots.size(); ++i)
        {
            std::shared_ptr<Listener> listener = state->slots[i].listener;
            if (listener)
            {
                (*listener)(args...);
            }
        }
        if (--state->depth == 0)
        {
            state->Compact();
        }
    }

    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    std::size_t ListenerCount() const
    {
        std::size_t n = 0;
        for (const auto& slot : m_state->slots)
        {
            n += slot.listener ? 1 : 0;
        }
        return n;
    }

    void Clear()
    {
        for (auto& slot : m_state->slots)
        {
            slot.listener.reset();
        }
        m_state->Compact();
    }

private:
    struct Slot
    {
        std::uint64_t id;
        std::shared_ptr<Listener> listener;
    };
    struct State
    {
        std::vector<Slot> slots;
        std::uint64_t nextId = 1;
        int depth = 0;

        void Remove(std::uint64_t id)
        {
            for (auto& slot : slots)
            {
                if (slot.id == id)
                {
                    slot.listener.reset();
                }
            }
            Compact();
        }
        void Compact()
        {
            if (depth > 0)
            {
                return;
            }
            std::erase_if(slots, [](const Slot& s) { return !s.listener; });
        }
    };

    std::shared_ptr<State> m_state;
};

} // namespace Engine
