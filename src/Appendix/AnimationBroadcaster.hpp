#pragma once

// Lets any code ask for stars or currency units to fly to their counters without knowing who draws
// them. The reward-flight layer subscribes; requests made while nobody listens are dropped (and their
// onComplete is never called).
//
//   SW::Appendix::AnimationBroadcaster::AnimateStars(3, 0.75f, mergePosition, std::nullopt, 2.5f);
//   auto token = AnimationBroadcaster::OnStarsAnimationRequested.Subscribe(
//       [](int count, std::optional<float> duration, std::optional<Engine::Vector3> source,
//          std::optional<Engine::Vector3> destination, std::optional<float> startSize,
//          std::function<void()> onComplete) { ... });

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Features/Economy/Currency.hpp"
#include "Features/Economy/Payout.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine
{
class Node;
}

namespace SW::Appendix
{

class AnimationBroadcaster
{
public:
    using Currency = Norva::Features::Economy::Currency;
    using Callback = std::function<void()>;

    static inline Engine::Event<std::int32_t, std::optional<float>, std::optional<Engine::Vector3>,
                                std::optional<Engine::Vector3>, std::optional<float>, Callback>
        OnStarsAnimationRequested;
    static inline Engine::Event<std::int32_t, Currency, std::optional<float>, std::optional<Engine::Vector3>,
                                std::optional<Engine::Vector3>, std::optional<float>, Callback>
        OnCurrencyAnimationRequested;
    // A currency flight from a point of the interface (a reward's counter on an overlay): its source
    // is where the flights are drawn already, not a point of the play field.
    static inline Engine::Event<std::int32_t, Currency, std::optional<float>, Engine::Vector3, Callback>
        OnInterfaceCurrencyAnimationRequested;

    static void AnimateStars(std::int32_t count, std::optional<float> duration = std::nullopt,
                             std::optional<Engine::Vector3> source = std::nullopt,
                             std::optional<Engine::Vector3> destination = std::nullopt,
                             std::optional<float> startSize = std::nullopt, Callback onComplete = {});
    static void AnimateCurrency(std::int32_t count, Currency currency,
                                std::optional<float> duration = std::nullopt,
                                std::optional<Engine::Vector3> source = std::nullopt,
                                std::optional<Engine::Vector3> destination = std::nullopt,
                                std::optional<float> startSize = std::nullopt, Callback onComplete = {});
    static void AnimateCurrencyFromInterface(std::int32_t count, Currency currency,
                                             std::optional<float> duration, Engine::Vector3 interfaceSource,
                                             Callback onComplete = {});
    // Flies a payout from the position of a counter on the interface; payout types without a
    // currency play nothing.
    static void AnimatePayout(const Norva::Features::Economy::Payout& payout, Engine::Node* counter,
                              float duration);
};

} // namespace SW::Appendix
