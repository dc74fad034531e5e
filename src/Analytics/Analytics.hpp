#pragma once

#include "Analytics/AnalyticsConsent.hpp"
#include "Analytics/AnalyticsValue.hpp"
#include "Analytics/IAnalyticsEngine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Keel::Analytics
{

// The one way the game reports what players do: every call goes to each engine in list order (an
// exception thrown by one stops the forwarding and reaches the caller). Static; main thread only.
//
//   Analytics::Setup(consent, {std::make_shared<GameAnalyticsEngine>(folder),
//                              std::make_shared<FirebaseAnalyticsEngine>(uplink)},
//                    [](const std::string& engineID) { ... });
//   Analytics::LogLevelStart("1", "3", "");
//   Analytics::SetAnalyticsConsent(Consent::Disagree);   // every engine stops collecting at once
class Analytics
{
public:
    using Consent = Keel::Analytics::Consent;
    using EngineList = std::vector<std::shared_ptr<IAnalyticsEngine>>;
    using EngineInitializationCallback = std::function<void(const std::string& _engineID)>;

    // Adds the engines after those already set up and sets each up. When one is ready it first gets
    // the consent in force at that moment (Setup's, or a later SetAnalyticsConsent's), then
    // onEngineInitializationComplete runs with its id.
    static void Setup(Consent consent, const EngineList& engines,
                      const EngineInitializationCallback& onEngineInitializationComplete);

    static void OnResume();
    static void SetAnalyticsConsent(Consent consent);
    static void SetUserProperty(const std::string& name, const std::string& property);
    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::string& parameterName,
                         const AnalyticsValue& value);
    static void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters);
    static void LogLevelStart(std::int32_t level);
    static void LogLevelEnd(std::int32_t level, bool success);
    static void LogLevelStart(const std::string& world, const std::string& level,
                              const std::string& sublevel);
    static void LogLevelEnd(bool success, const std::string& world, const std::string& level,
                            const std::string& sublevel, std::optional<std::int32_t> score = std::nullopt);
    static void LogLevelUp(std::int32_t level);
    static void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                       const std::string& itemType, const std::string& itemId);
    static void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                        const std::string& itemType, const std::string& itemId);
    static void LogTutorialBegin();
    static void LogTutorialComplete();

    // Once per frame: the engines send what is due.
    static void Pump();
    // Everything waiting goes now (the app pauses or quits).
    static void Flush();
    static std::size_t PendingSends();

    static const EngineList& Engines();
    static Consent CurrentConsent();
    // No engines, consent Unknown (tests and tools).
    static void Reset();
};

} // namespace Keel::Analytics
