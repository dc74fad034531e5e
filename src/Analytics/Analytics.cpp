/*
 * Keeps one process-wide list of engines plus the consent in force, and passes calls on to the
 * engines in that list. Setup fills the list and gives the engines a callback for when they are
 * ready; the forwarding methods go through ForEach, so a call made before Setup reaches nobody and
 * is not kept for later. An engine is listed before it reports ready, so it receives calls from
 * then on and decides itself what to do with them.
 */
#include "Analytics/Analytics.hpp"

namespace Keel::Analytics
{
namespace
{
struct State
{
    Analytics::EngineList Engines;
    Consent CurrentConsent = Consent::Unknown;
    // Bumped by Reset, so that an engine set up before it reports ready to nobody.
    std::uint64_t Generation = 0;
};

// Built on first use, so code running during the static initialization of another source file can
// already call in.
State& S()
{
    static State state;
    return state;
}

template <typename F> void ForEach(F&& call)
{
    // A copy: an engine's call may set up more engines.
    const Analytics::EngineList engines = S().Engines;
    // The copied pointers also keep the engines alive if a call runs Reset halfway; the remaining
    // ones still get this call.
    for (const auto& engine : engines)
        call(*engine);
}
} // namespace

void Analytics::Setup(Consent consent, const EngineList& engines,
                      const EngineInitializationCallback& onEngineInitializationComplete)
{
    State& s = S();
    s.CurrentConsent = consent;
    // The callbacks below compare this with the count at the time they run: an engine set up at 0
    // that reports ready after one Reset finds 1, and is ignored even if something still holds it.
    const std::uint64_t generation = s.Generation;
    for (const auto& engine : engines)
    {
        if (!engine)
            continue;
        // Listed before its own Setup runs, so an engine that reports ready straight away is
        // already reached by whatever the completion callback logs.
        s.Engines.push_back(engine);
        // The engine may store the callback; a shared_ptr captured in it would then make the
        // engine own itself and never be freed.
        std::weak_ptr<IAnalyticsEngine> weak = engine;
        engine->Setup(consent,
                      [weak, generation, onEngineInitializationComplete](const std::string& engineID)
                      {
                          auto ready = weak.lock();
                          if (!ready || S().Generation != generation)
                              return;
                          // The consent may have changed while this engine was getting ready.
                          ready->SetAnalyticsConsent(S().CurrentConsent);
                          if (onEngineInitializationComplete)
                              onEngineInitializationComplete(engineID);
                      });
    }
}

void Analytics::OnResume()
{
    ForEach([](IAnalyticsEngine& e) { e.OnResume(); });
}

void Analytics::SetAnalyticsConsent(Consent consent)
{
    // Stored before it is forwarded, because Setup's callback reads it for engines that are still
    // getting ready.
    S().CurrentConsent = consent;
    ForEach([consent](IAnalyticsEngine& e) { e.SetAnalyticsConsent(consent); });
}

void Analytics::SetUserProperty(const std::string& name, const std::string& property)
{
    // Capturing by reference is enough here and below, as ForEach runs the lambda before it
    // returns and does not keep it.
    ForEach([&](IAnalyticsEngine& e) { e.SetUserProperty(name, property); });
}

void Analytics::LogEvent(const std::string& eventName)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogEvent(eventName); });
}

void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName,
                         const AnalyticsValue& value)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogEvent(eventName, parameterName, value); });
}

void Analytics::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogEvent(eventName, parameters); });
}

void Analytics::LogLevelStart(std::int32_t level)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogLevelStart(level); });
}

void Analytics::LogLevelEnd(std::int32_t level, bool success)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogLevelEnd(level, success); });
}

void Analytics::LogLevelStart(const std::string& world, const std::string& level, const std::string& sublevel)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogLevelStart(world, level, sublevel); });
}

void Analytics::LogLevelEnd(bool success, const std::string& world, const std::string& level,
                            const std::string& sublevel, std::optional<std::int32_t> score)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogLevelEnd(success, world, level, sublevel, score); });
}

void Analytics::LogLevelUp(std::int32_t level)
{
    ForEach([&](IAnalyticsEngine& e) { e.LogLevelUp(level); });
}

void Analytics::LogEarnVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                       const std::string& itemType, const std::string& itemId)
{
    ForEach([&](IAnalyticsEngine& e)
            { e.LogEarnVirtualCurrency(virtualCurrencyName, amount, itemType, itemId); });
}

void Analytics::LogSpendVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                        const std::string& itemType, const std::string& itemId)
{
    ForEach([&](IAnalyticsEngine& e)
            { e.LogSpendVirtualCurrency(virtualCurrencyName, amount, itemType, itemId); });
}

void Analytics::LogTutorialBegin()
{
    ForEach([](IAnalyticsEngine& e) { e.LogTutorialBegin(); });
}

void Analytics::LogTutorialComplete()
{
    ForEach([](IAnalyticsEngine& e) { e.LogTutorialComplete(); });
}

void Analytics::Pump()
{
    ForEach([](IAnalyticsEngine& e) { e.Pump(); });
}

void Analytics::Flush()
{
    ForEach([](IAnalyticsEngine& e) { e.Flush(); });
}

std::size_t Analytics::PendingSends()
{
    std::size_t pending = 0;
    ForEach([&pending](IAnalyticsEngine& e) { pending += e.PendingSends(); });
    return pending;
}

const Analytics::EngineList& Analytics::Engines()
{
    // The live list, not a copy: a later Setup or Reset changes it and can invalidate iterators
    // into it.
    return S().Engines;
}

Analytics::Consent Analytics::CurrentConsent()
{
    return S().CurrentConsent;
}

void Analytics::Reset()
{
    State& s = S();
    s.Engines.clear();
    s.CurrentConsent = Consent::Unknown;
    // Counted up rather than put back to 0, or a callback from before the Reset could match again.
    ++s.Generation;
}

} // namespace Keel::Analytics
