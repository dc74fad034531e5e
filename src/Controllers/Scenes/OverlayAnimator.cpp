/*
 * Turns reward requests into particle flights over the interface. While enabled, the component
 * listens to the star, currency and interface-currency broadcasts and to booster credits; currency
 * requests meet in Fly, stars take AnimateStars. Both choose a start and a landing point and hand
 * a capped number of particles to an emitter. World points are projected onto the overlay first,
 * interface points are taken as they come. The landing point is searched from the specific to the
 * general: a given destination, a tagged receiver, a tagged node, then fixed fallbacks.
 */
#include "Controllers/Scenes/OverlayAnimator.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/BoosterManager.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Widget.hpp"
#include "Models/Game/BoosterExtensions.hpp"
#include "UI/IParticleReceiver.hpp"
#include "UI/ISimulatedBounce.hpp"
#include "UI/ParticleTargetEffector.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SW::Controllers::Scenes
{

using Norva::Features::Economy::Currency;

void OverlayAnimator::OnEnable()
{
    // The handlers capture this, so their tokens are kept as members and reset in OnDisable; a
    // disabled animator handles no requests.
    m_starsToken = SW::Appendix::AnimationBroadcaster::OnStarsAnimationRequested.Subscribe(
        [this](std::int32_t count, std::optional<float> duration, std::optional<Engine::Vector3> source,
               std::optional<Engine::Vector3> destination, std::optional<float> startSize,
               Callback onComplete)
        { AnimateStars(count, duration, source, destination, startSize, std::move(onComplete)); });
    m_currencyToken = SW::Appendix::AnimationBroadcaster::OnCurrencyAnimationRequested.Subscribe(
        [this](std::int32_t count, Currency currency, std::optional<float> duration,
               std::optional<Engine::Vector3> source, std::optional<Engine::Vector3> destination,
               std::optional<float> startSize, Callback onComplete) {
            AnimateCurrency(count, currency, duration, source, destination, startSize, std::move(onComplete));
        });
    m_interfaceCurrencyToken =
        SW::Appendix::AnimationBroadcaster::OnInterfaceCurrencyAnimationRequested.Subscribe(
            [this](std::int32_t count, Currency currency, std::optional<float> duration,
                   Engine::Vector3 source, Callback onComplete)
            { AnimateCurrencyFromInterface(count, currency, duration, source, std::move(onComplete)); });
    // The booster service sits below the presentation: its credits fly from here.
    m_boosterCreditToken = SW::Appendix::BoosterManager::OnCredited.Subscribe(
        [](SW::Models::Game::Booster booster, std::int32_t count)
        {
            // Boosters without a currency of their own are passed over. For the others the request
            // goes out as a broadcast and comes back through the currency subscription above.
            if (const auto currency = SW::Models::Game::BoosterExtensions::GetCurrency(booster))
                SW::Appendix::AnimationBroadcaster::AnimateCurrency(
                    count, *currency, SW::Appendix::BoosterManager::CT_CreditFlightDuration);
        });
}

void OverlayAnimator::OnDisable()
{
    m_starsToken.Reset();
    m_currencyToken.Reset();
    m_interfaceCurrencyToken.Reset();
    m_boosterCreditToken.Reset();
}

// The tag links a currency to the interface node its particles fly to. Lives and FreeLives share
// one tag, as they share one emitter. A value outside the switch gives an empty string, which
// TryGetReceiverNode answers with null.
std::string OverlayAnimator::ReceiverTag(Currency currency)
{
    switch (currency)
    {
    case Currency::Coins:
        return "Receiver_Coins";
    case Currency::Jokers_A:
        return "Receiver_Jokers_A";
    case Currency::Jokers_B:
        return "Receiver_Jokers_B";
    case Currency::Jokers_C:
        return "Receiver_Jokers_C";
    case Currency::Jokers_D:
        return "Receiver_Jokers_D";
    case Currency::Boosters_A:
        return "Receiver_Boosters_A";
    case Currency::Boosters_B:
        return "Receiver_Boosters_B";
    case Currency::Lives:
    case Currency::FreeLives:
        return "Receiver_Lives";
    }
    return {};
}

SW::UI::ParticleTargetEffector* OverlayAnimator::EmitterOf(Currency currency) const
{
    switch (currency)
    {
    case Currency::Coins:
        return m_coinsVFX;
    case Currency::Jokers_A:
        return m_jokers_A_VFX;
    case Currency::Jokers_B:
        return m_jokers_B_VFX;
    case Currency::Jokers_C:
        return m_jokers_C_VFX;
    case Currency::Jokers_D:
        return m_jokers_D_VFX;
    case Currency::Boosters_A:
        return m_boosters_A_VFX;
    case Currency::Boosters_B:
        return m_boosters_B_VFX;
    case Currency::Lives:
    case Currency::FreeLives:
        return m_lives_VFX;
    }
    return nullptr;
}

// Several nodes may carry the same tag, so the one with the greatest absolute draw depth wins;
// nodes without a Widget have no depth and are skipped. The comparison is strict, so a tie keeps
// the first one found: depths -3, 2 and 3 count as 3, 2 and 3, and the node at -3 stays.
Engine::Node* OverlayAnimator::TryGetReceiverNode(std::string_view _tag)
{
    if (_tag.empty())
        return nullptr;
    std::vector<Engine::Node*> tagged;
    Engine::SceneManager::FindNodesWithTag(_tag, tagged);
    Engine::Node* best = nullptr;
    int bestDepth = -1;
    for (Engine::Node* node : tagged)
    {
        const auto* widget = node->GetComponent<Engine::UI::Widget>();
        if (widget == nullptr)
            continue;
        const int depth = std::abs(widget->DrawDepth());
        if (best == nullptr || depth > bestDepth)
        {
            best = node;
            bestDepth = depth;
        }
    }
    return best;
}

SW::UI::IParticleReceiver* OverlayAnimator::TryGetReceiver(std::string_view _tag)
{
    Engine::Node* node = TryGetReceiverNode(_tag);
    if (node == nullptr)
        return nullptr;
    // A receiver is known by the interface it implements, so each component is tried with
    // dynamic_cast. One already marked destroyed is skipped and the search goes on.
    for (std::size_t i = 0; i < node->ComponentCount(); ++i)
        if (auto* receiver = dynamic_cast<SW::UI::IParticleReceiver*>(node->ComponentAt(i)))
            if (!node->ComponentAt(i)->IsDestroyed())
                return receiver;
    return nullptr;
}

std::optional<Engine::Vector3> OverlayAnimator::TryGetReceiverPosition(std::string_view _tag)
{
    Engine::Node* node = TryGetReceiverNode(_tag);
    if (node == nullptr)
        return std::nullopt;
    return node->Position();
}

// A positive count is cut to m_maxParticlesPerVFX, and zero or less still sends one particle. With
// a maximum of 20, 250 coins fly as 20 particles and 3 coins as 3.
int OverlayAnimator::ParticleCount(int _count) const
{
    return _count <= 0 ? 1 : std::min(_count, m_maxParticlesPerVFX);
}

std::optional<Engine::Vector3> OverlayAnimator::Projected(std::optional<Engine::Vector3> world) const
{
    // An empty point stays empty, so the fallbacks still apply afterwards; without a projection
    // the point is used as it is.
    if (!world || !m_worldToOverlay)
        return world;
    return m_worldToOverlay(*world);
}

Engine::Vector3 OverlayAnimator::SourceOr(std::optional<Engine::Vector3> source) const
{
    if (source)
        return *source;
    return m_defaultParticlesSource != nullptr ? m_defaultParticlesSource->Position() : GetNode()->Position();
}

void OverlayAnimator::AnimateCurrency(int _count, Currency _currency, std::optional<float> _duration,
                                      std::optional<Engine::Vector3> _source,
                                      std::optional<Engine::Vector3> _destination,
                                      std::optional<float> _startSize, Callback _onComplete)
{
    Fly(_count, _currency, _duration, Projected(_source), Projected(_destination), _startSize,
        std::move(_onComplete));
}

// The source is in overlay space already, so it skips Projected, which would treat it as a world
// point and move it. No destination is passed, so the landing point is always searched for.
void OverlayAnimator::AnimateCurrencyFromInterface(int _count, Currency _currency,
                                                   std::optional<float> _duration, Engine::Vector3 _source,
                                                   Callback _onComplete)
{
    Fly(_count, _currency, _duration, _source, std::nullopt, std::nullopt, std::move(_onComplete));
}

void OverlayAnimator::Fly(int _count, Currency _currency, std::optional<float> _duration,
                          std::optional<Engine::Vector3> _source, std::optional<Engine::Vector3> _destination,
                          std::optional<float> _startSize, Callback _onComplete)
{
    SW::UI::ParticleTargetEffector* emitter = EmitterOf(_currency);
    if (emitter == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("the overlay animator has no flight for {0}",
                                                              ReceiverTag(_currency)));
        return;
    }
    const float duration = _duration.value_or(m_defaultDuration);
    const Engine::Vector3 start = SourceOr(_source);
    const std::string tag = ReceiverTag(_currency);
    const bool lives = _currency == Currency::Lives || _currency == Currency::FreeLives;

    // Filled only when no destination is given and a tagged receiver is found. Otherwise it stays
    // null, and the end of the flight refreshes only the fixed counters.
    SW::UI::IParticleReceiver* receiver = nullptr;
    Engine::Vector3 target;
    if (_destination)
    {
        target = *_destination;
    }
    else if ((receiver = TryGetReceiver(tag)) != nullptr)
    {
        target = receiver->ParticleReceiverPosition();
    }
    else if (auto tagged = TryGetReceiverPosition(tag))
    {
        target = *tagged;
    }
    else if (_currency == Currency::Coins && m_coinsCounter != nullptr)
    {
        target = m_coinsCounter->ParticleReceiverPosition();
    }
    else if (lives && m_livesCounter != nullptr)
    {
        target = m_livesCounter->ParticleReceiverPosition();
    }
    else
    {
        target = m_homeDestination != nullptr ? m_homeDestination->Position() : GetNode()->Position();
    }

    const int particles = ParticleCount(_count);
    // Coins sent to a given destination do not head for a counter, so there is no bounce.
    // Otherwise the receiver is tried first and the fixed counter second; dynamic_cast on a null
    // pointer gives null, so neither needs a check. The bounce gets the full count beside the
    // particle count: 250 coins as 20 particles with a duration of 1.5 pass 250, 20, 1.2 and 1.5.
    if (_currency == Currency::Coins && !_destination)
    {
        auto* bouncing = dynamic_cast<SW::UI::ISimulatedBounce*>(receiver);
        if (bouncing == nullptr)
            bouncing = dynamic_cast<SW::UI::ISimulatedBounce*>(m_coinsCounter);
        if (bouncing != nullptr)
            bouncing->SimulateBounce(_count, particles, 0.8f * duration, duration);
    }

    const bool coins = _currency == Currency::Coins;
    // Copied to locals so that the completion lambda captures the two pointers and not the
    // animator.
    SW::UI::IParticleReceiver* coinsCounter = m_coinsCounter;
    SW::UI::IParticleReceiver* livesCounter = m_livesCounter;
    emitter->Emit(
        particles, true, start, target, duration, _startSize,
        [coins, lives, coinsCounter, livesCounter, receiver, onComplete = std::move(_onComplete)]
        {
            // The refreshes come before onComplete, so the caller's code runs after them. The
            // receiver and the fixed counter may be the same object, which is then refreshed
            // twice.
            if (coins && coinsCounter != nullptr)
                coinsCounter->Refresh();
            if (lives && livesCounter != nullptr)
                livesCounter->Refresh();
            if (receiver != nullptr)
                receiver->Refresh();
            if (onComplete)
                onComplete();
        },
        [coins]
        {
            if (coins)
                SW::Appendix::Feedbacks::ParticleCoin();
            else
                SW::Appendix::Feedbacks::ParticlePop();
        });
}

// Stars are not a Currency, so this follows Fly's search order without the coin and life counters,
// the bounce, the refreshes or the feedback callback.
void OverlayAnimator::AnimateStars(int _count, std::optional<float> _duration,
                                   std::optional<Engine::Vector3> _source,
                                   std::optional<Engine::Vector3> _destination,
                                   std::optional<float> _startSize, Callback _onComplete)
{
    if (m_stars_VFX == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, "the overlay animator has no flight for stars");
        return;
    }
    // Projection comes before SourceOr, whose fallbacks are node positions and must not pass
    // through the world projection.
    _source = Projected(_source);
    _destination = Projected(_destination);
    const float duration = _duration.value_or(m_defaultDuration);
    const Engine::Vector3 start = SourceOr(_source);
    Engine::Vector3 target;
    if (_destination)
        target = *_destination;
    else if (auto* receiver = TryGetReceiver(CT_STARS_RECEIVER_TAG))
        target = receiver->ParticleReceiverPosition();
    else if (auto tagged = TryGetReceiverPosition(CT_STARS_RECEIVER_TAG))
        target = *tagged;
    else
        target = m_homeDestination != nullptr ? m_homeDestination->Position() : GetNode()->Position();
    m_stars_VFX->Emit(ParticleCount(_count), true, start, target, duration, _startSize,
                      std::move(_onComplete));
}

} // namespace SW::Controllers::Scenes
