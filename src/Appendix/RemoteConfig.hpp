#pragma once

#include "Engine/Core/Event.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace SW::Appendix
{

using RemoteConfigValue = std::variant<std::string, std::int32_t, std::int64_t, bool, double, float>;
using RemoteConfigDefaults = std::map<std::string, RemoteConfigValue, std::less<>>;

// The hosted remote-configuration service, attached by the platform layer once it exists. Values it
// neither fetched nor received as defaults read as the empty value (empty text, 0, false).
class IRemoteConfigService
{
public:
    virtual ~IRemoteConfigService() = default;
    // Hands the defaults over; does not wait for the service.
    virtual void SetDefaults(const RemoteConfigDefaults& defaults) = 0;
    // Fetches values, accepting cached ones younger than `cacheExpirationMinutes`; `onComplete(success)`
    // runs on the main thread.
    virtual void Fetch(std::int64_t cacheExpirationMinutes, std::function<void(bool)> onComplete) = 0;
    // Makes the fetched values the ones read.
    virtual void Activate() = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    virtual bool GetBoolean(std::string_view key) const = 0;
    virtual double GetDouble(std::string_view key) const = 0;
};

// The one place that reads the tunable values. Until the service is usable every read comes from the
// defaults table; afterwards from the service.
class RemoteConfig
{
public:
    // Minutes.
    static constexpr std::int64_t FetchCacheExpiration = 60;

    static Engine::Event<>& OnRemoteConfigFetched();

    // The built-in table. The support address and legal links are settings read from the environment
    // (TUMBLE_SUPPORT_EMAIL, TUMBLE_LEGAL_TOS_URL, TUMBLE_LEGAL_PRIVACY_URL).
    static RemoteConfigDefaults DefaultsRemoteConfig();
    // Replaces the defaults table; none makes every typed read fall back to its zero value.
    static void SetDefaultsRemoteConfig(std::optional<RemoteConfigDefaults> _defaultsRemoteConfig);

    // The platform attaches the service before calling Initialize.
    static void SetService(std::shared_ptr<IRemoteConfigService> service);
    static void Initialize(bool _refresh);
    static void RefreshRemoteConfig(std::int64_t _cacheExpirationMinutes);
    static bool IsServiceAvailable();

    static std::string GetString(std::string_view key);
    static std::int32_t GetInt(std::string_view key);
    static std::int64_t GetLong(std::string_view key);
    static bool GetBoolean(std::string_view key);
    static double GetDouble(std::string_view key);
    static float GetFloat(std::string_view key);

    // Back to the state of a fresh start (not usable, built-in defaults, no service). For tests and tools.
    static void Reset();
};

} // namespace SW::Appendix
