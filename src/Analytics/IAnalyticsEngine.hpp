#pragma once

#include "Analytics/AnalyticsConsent.hpp"
#include "Analytics/AnalyticsValue.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Keel::Analytics
{

// One analytics service behind the Analytics facade. Every call comes on the main thread.
class IAnalyticsEngine
{
public:
    // Called once, on the main thread, with the engine's id when it is ready.
    using InitializationCallback = std::function<void(const std::string& _engineID)>;

    virtual ~IAnalyticsEngine() = default;

    virtual std::string EngineID() const = 0;

    virtual void Setup(Consent consent, InitializationCallback onInitializationComplete) = 0;
    virtual void OnResume() = 0;
    virtual void SetAnalyticsConsent(Consent consent) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& parameterName,
                          const AnalyticsValue& value) = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void LogLevelStart(std::int32_t level) = 0;
    virtual void LogLevelEnd(std::int32_t level, bool success) = 0;
    virtual void LogLevelStart(const std::string& world, const std::string& level,
                               const std::string& sublevel) = 0;
    virtual void LogLevelEnd(bool success, const std::string& world, const std::string& level,
                             const std::string& sublevel, std::optional<std::int32_t> score) = 0;
    virtual void LogLevelUp(std::int32_t level) = 0;
    virtual void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                        const std::string& itemType, const std::string& itemId) = 0;
    virtual void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                         const std::string& itemType, const std::string& itemId) = 0;
    virtual void LogTutorialBegin() = 0;
    virtual void LogTutorialComplete() = 0;

    // The hosted services send in the background on their own; ours are driven by the frame loop:
    // Pump once per frame sends what is due, Flush sends whatever waits without waiting for its time
    // (the app goes to the background or quits).
    virtual void Pump() {}
    virtual void Flush() {}
    // Requests sent and not answered yet.
    virtual std::size_t PendingSends() const { return 0; }
};

} // namespace Keel::Analytics
