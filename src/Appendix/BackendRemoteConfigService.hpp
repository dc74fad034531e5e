#pragma once

#include "Appendix/RemoteConfig.hpp"
#include "Engine/Core/Json.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace SW::Appendix
{

// The remote configuration served by the game's backend (GET /v0/config, {"values": {...}}), as
// RemoteConfig's service. Fetched values become the ones read only when activated; both the fetched
// and the active values are kept in the save, so a later start reads the last active values at once
// and a fetch within the cache time of the last one does not go to the network.
//
//   RemoteConfig::SetService(std::make_shared<BackendRemoteConfigService>());
//
// A key the backend does not serve reads the in-service default, then the empty value. A served value
// of the wrong kind (a text where a number belongs) reads the default too, with one warning. An answer
// that cannot be read fails the fetch and changes nothing.
class BackendRemoteConfigService final : public IRemoteConfigService
{
public:
    // {"fetchedAt": unix seconds, "values": {...}} and {"values": {...}}.
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_FETCHED{"remoteconfig.fetched"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_ACTIVE{"remoteconfig.active"};

    BackendRemoteConfigService();
    ~BackendRemoteConfigService() override;

    void SetDefaults(const RemoteConfigDefaults& defaults) override;
    void Fetch(std::int64_t cacheExpirationMinutes, std::function<void(bool)> onComplete) override;
    void Activate() override;
    std::string GetString(std::string_view key) const override;
    std::int64_t GetLong(std::string_view key) const override;
    bool GetBoolean(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;

    // Fetches that went to the network (tests).
    std::size_t NetworkFetches() const { return m_networkFetches; }

private:
    const Engine::Json* Served(std::string_view key) const;
    const RemoteConfigValue* Default(std::string_view key) const;
    void WarnOnce(std::string_view key, std::string_view kind) const;
    void Complete(bool success);

    RemoteConfigDefaults m_defaults;
    Engine::Json m_fetched = Engine::Json::object();
    std::int64_t m_fetchedAt = 0;
    Engine::Json m_active = Engine::Json::object();
    std::vector<std::function<void(bool)>> m_waiting;
    std::size_t m_networkFetches = 0;
    mutable std::set<std::string, std::less<>> m_warned;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace SW::Appendix
