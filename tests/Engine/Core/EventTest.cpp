/*
 * Fixes the rules of Event: the order of listeners, how long a subscription lasts, and what
 * happens when a listener changes the event during a raise. A subscription ends with its token, so
 * the tests hold tokens in variables or a vector for as long as a listener should run.
 */
#include "Engine/Core/Event.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Engine::Event;
using Engine::EventToken;

TEST(Event, ListenersRunInSubscriptionOrder)
{
    Event<int> event;
    std::vector<int> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    auto b = event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    auto c = event.Subscribe([&](int v) { calls.push_back(v * 10 + 3); });
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<int>{41, 42, 43}));
}

TEST(Event, TokenUnsubscribesOnDestructionAndReset)
{
    Event<> event;
    int count = 0;
    {
        auto token = event.Subscribe([&] { ++count; });
        event.Invoke();
    }
    // The token went out of scope with the block, so this raise reaches nobody and the count stays
    // 1.
    event.Invoke();
    EXPECT_EQ(count, 1);

    auto token = event.Subscribe([&] { ++count; });
    token.Reset();
    event.Invoke();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ListenerMayUnsubscribeItselfAndOthersWhileCalled)
{
    Event<> event;
    std::vector<int> calls;
    // Declared ahead of the listeners, so the first one can reset tokens that are assigned after
    // it is subscribed.
    EventToken first, second, third;
    first = event.Subscribe(
        [&]
        {
            calls.push_back(1);
            first.Reset(); // itself
            third.Reset(); // a later one: must not run in this raise
        });
    second = event.Subscribe([&] { calls.push_back(2); });
    third = event.Subscribe([&] { calls.push_back(3); });
    event.Invoke();
    event.Invoke();
    // The first raise gives 1 and 2, with 3 removed before its turn; the second gives only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(Event, ListenerAddedWhileRaisingRunsFromTheNextRaise)
{
    Event<> event;
    std::vector<int> calls;
    std::vector<EventToken> tokens;
    tokens.push_back(event.Subscribe(
        [&]
        {
            calls.push_back(1);
            if (tokens.size() < 2)
            {
                // Growing the vector relocates the first token while its own listener runs; that
                // listener must stay subscribed, as the 1 from the second raise shows.
                tokens.push_back(event.Subscribe([&] { calls.push_back(2); }));
            }
        }));
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(Event, TokenOutlivingEventIsHarmless)
{
    EventToken token;
    {
        Event<int> event;
        token = event.Subscribe([](int) {});
    }
    // The event is already gone, so Reset must not reach into it.
    token.Reset();
    SUCCEED();
}

TEST(Event, OwnerDestroyedByListenerDuringRaise)
{
    auto event = std::make_unique<Event<>>();
    int later = 0;
    // Destroys the event in the middle of its own raise. The second listener must still be called,
    // so the raise cannot depend on the Event object surviving.
    auto a = event->Subscribe([&] { event.reset(); });
    auto b = event->Subscribe([&] { ++later; });
    event->Invoke();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(event, nullptr);
}
