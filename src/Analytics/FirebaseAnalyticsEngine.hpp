#pragma once

#include "Analytics/IAnalyticsEngine.hpp"
#include "Analytics/IAnalyticsUplink.hpp"

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace Keel::Analytics
{

// Events with named parameters, sent in batches to the game's backend. It becomes ready once the
// backend answers its start-up check, and drops every call made before that (the consent alone
// applies at once). While the consent is Disagree it keeps and sends nothing, and what was waiting
// is dropped.
//
// A batch: {"engine": "firebase_analytics", "userId", "appVersion", "events": [{"name", "loggedAt",
// "parameters", "userProperties"}]}, at most as many events and bytes as the backend takes. Integers
// go as integers, floats as numbers, anything else as its text. A batch the backend did not answer
// (or answered 408, 429 or 5xx) is sent again later; one it refused is dropped with a warning.
class FirebaseAnalyticsEngine final : public IAnalyticsEngine
{
public:
    static constexpr std::string_view CT_ENGINE_ID = "firebase_analytics";
    // The service's own limits on names and values.
    static constexpr std::size_t CT_MAX_NAME_BYTES = 40;
    static constexpr std::size_t CT_MAX_PARAMETERS = 25;
    static constexpr std::size_t CT_MAX_VALUE_BYTES = 100;

    struct Limits
    {
        std::size_t MaxBatchEvents = 50;
        std::size_t MaxBatchBytes = 32 * 1024;
        // Beyond this the oldest waiting events go first (a long time offline).
        std::size_t MaxWaitingEvents = 2000;
        // How long an event may wait for others before its batch goes.
        std::chrono::milliseconds FlushAfter{5000};
        std::chrono::milliseconds FirstRetryAfter{5000};
        std::chrono::milliseconds LongestRetryAfter{300000};
    };

    explicit FirebaseAnalyticsEngine(std::shared_ptr<IAnalyticsUplink> uplink);
    FirebaseAnalyticsEngine(std::shared_ptr<IAnalyticsUplink> uplink, Limits limits);

    // The service's user id, set before the engine is built (start-up).
    static void SetUserId(std::string userId);
    static std::string UserId();

    bool IsReadyToUse() const { return _isReadyToUse; }
    bool IsCollectionEnabled() const { return m_collectionEnabled; }
    std::size_t WaitingEvents() const { return m_waiting.size(); }
    const Limits& CurrentLimits() const { return m_limits; }

    std::string EngineID() const override { return std::string(CT_ENGINE_ID); }
    void Setup(Consent consent, InitializationCallback onInitializationComplete) override;
    void OnResume() override {}
    void SetAnalyticsConsent(Consent consent) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const AnalyticsValue& value) override;
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void LogLevelStart(std::int32_t level) override;
    void LogLevelEnd(std::int32_t level, bool success) override;
    void LogLevelStart(const std::string& world, const std::string& level,
                       const std::string& sublevel) override;
    void LogLevelEnd(bool success, const std::string& world, const std::string& level,
                     const std::string& sublevel, std::optional<std::int32_t> score) override;
    void LogLevelUp(std::int32_t level) override;
    void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                const std::string& itemType, const std::string& itemId) override;
    void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                 const std::string& itemType, const std::string& itemId) override;
    void LogTutorialBegin() override;
    void LogTutorialComplete() override;

    void Pump() override;
    void Flush() override;
    std::size_t PendingSends() const override { return m_sending ? 1 : 0; }

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting
    {
        std::string Json;
        Clock::time_point LoggedAt;
    };

    void Enqueue(const std::string& eventName, const AnalyticsParameters& parameters);
    void SendNext();
    void OnSent(std::size_t count, std::uint64_t generation, const IAnalyticsUplink::Answer& answer);
    void AdoptLimits(const std::string& statusBody);

    std::shared_ptr<IAnalyticsUplink> m_uplink;
    Limits m_limits;
    bool _isReadyToUse = false;
    bool m_collectionEnabled = true;
    AnalyticsParameters m_userProperties;
    std::deque<Waiting> m_waiting;
    bool m_sending = false;
    bool m_flushRequested = false;
    Clock::time_point m_retryAt{};
    std::chrono::milliseconds m_retryDelay{0};
    // Bumped when the consent drops what waits, so that the answer of a batch sent before does not
    // take events logged after it.
    std::uint64_t m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Keel::Analytics
