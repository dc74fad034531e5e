/*
 * Forwards requests for reward flights to the subscribers of three static events: stars, currency,
 * and currency from a point of the interface. Each of the three direct methods checks for
 * listeners and then passes its arguments on unchanged, leaving unset optionals for the listener
 * to resolve. AnimatePayout sits on top of them: it turns a payout into a currency and a count,
 * then picks one of the two currency methods.
 */
#include "Appendix/AnimationBroadcaster.hpp"

#include "Engine/Scene/Node.hpp"

namespace SW::Appendix
{

using Norva::Features::Economy::Currency;
using Norva::Features::Economy::PayoutType;

void AnimationBroadcaster::AnimateStars(std::int32_t count, std::optional<float> duration,
                                        std::optional<Engine::Vector3> source,
                                        std::optional<Engine::Vector3> destination,
                                        std::optional<float> startSize, Callback onComplete)
{
    // onComplete is discarded on this path, so work that has to happen must not depend on the
    // callback alone.
    if (OnStarsAnimationRequested.ListenerCount() == 0)
        return;
    OnStarsAnimationRequested.Invoke(count, duration, source, destination, startSize, std::move(onComplete));
}

void AnimationBroadcaster::AnimateCurrency(std::int32_t count, Currency currency,
                                           std::optional<float> duration,
                                           std::optional<Engine::Vector3> source,
                                           std::optional<Engine::Vector3> destination,
                                           std::optional<float> startSize, Callback onComplete)
{
    if (OnCurrencyAnimationRequested.ListenerCount() == 0)
        return;
    OnCurrencyAnimationRequested.Invoke(count, currency, duration, source, destination, startSize,
                                        std::move(onComplete));
}

void AnimationBroadcaster::AnimateCurrencyFromInterface(std::int32_t count, Currency currency,
                                                        std::optional<float> duration,
                                                        Engine::Vector3 interfaceSource, Callback onComplete)
{
    if (OnInterfaceCurrencyAnimationRequested.ListenerCount() == 0)
        return;
    OnInterfaceCurrencyAnimationRequested.Invoke(count, currency, duration, interfaceSource,
                                                 std::move(onComplete));
}

void AnimationBroadcaster::AnimatePayout(const Norva::Features::Economy::Payout& payout,
                                         Engine::Node* counter, float duration)
{
    // Stays unset for a payout type the switch does not map, and that is what ends the method
    // without a flight. A new payout type needs its own case to be drawn.
    std::optional<Currency> currency;
    std::int32_t count = payout.Count;
    switch (payout.Type)
    {
    case PayoutType::Coins:
        currency = Currency::Coins;
        break;
    case PayoutType::Jokers_A:
        currency = Currency::Jokers_A;
        break;
    case PayoutType::Jokers_B:
        currency = Currency::Jokers_B;
        break;
    case PayoutType::Jokers_C:
        currency = Currency::Jokers_C;
        break;
    case PayoutType::Jokers_D:
        currency = Currency::Jokers_D;
        break;
    case PayoutType::Boosters_A:
        currency = Currency::Boosters_A;
        break;
    case PayoutType::Boosters_B:
        currency = Currency::Boosters_B;
        break;
    case PayoutType::Lives:
        currency = Currency::Lives;
        break;
    // The timed types fly the units of the currency they make infinite, and their count is fixed:
    // a payout with a Count of 30 still asks for 100 units. Only the animation request is
    // affected, as the payout itself is const.
    case PayoutType::LimitedTimeInfiniteLives:
        currency = Currency::Lives;
        count = 100;
        break;
    case PayoutType::LimitedTimeInfiniteBoosters_A:
        currency = Currency::Boosters_A;
        count = 100;
        break;
    case PayoutType::LimitedTimeInfiniteBoosters_B:
        currency = Currency::Boosters_B;
        count = 100;
        break;
    default:
        break;
    }
    if (!currency)
        return;
    // The counter's position is read once, now, so the flight starts from there even if the
    // counter moves or goes away later. Without a counter the source, destination and start size
    // are all left unset.
    if (counter != nullptr)
        AnimateCurrencyFromInterface(count, *currency, duration, counter->Position());
    else
        AnimateCurrency(count, *currency, duration);
}

} // namespace SW::Appendix
