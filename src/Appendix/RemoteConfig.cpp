/*
 * Answers typed lookups by key from one of two sources: the attached service once Initialize has
 * run, otherwise a local table of defaults. All of it shares one State, and both the flag and the
 * service pointer must be set before a read leaves the table. The expected order is SetService,
 * then Initialize, which passes the defaults on and may start a fetch. A fetch that succeeds
 * activates its values and then raises OnRemoteConfigFetched. Reset returns to the table and makes
 * fetches still in flight count as stale.
 */
#include "Appendix/RemoteConfig.hpp"

#include "Engine/Core/Log.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace SW::Appendix
{
namespace
{
struct State
{
    bool m_firebaseInitialized = false;
    // Filled from the start, so reads made before Initialize already get the built-in values.
    std::optional<RemoteConfigDefaults> m_defaultsRemoteConfig = RemoteConfig::DefaultsRemoteConfig();
    std::shared_ptr<IRemoteConfigService> m_service;
    // Bumped by Reset so that a fetch answering after it is ignored.
    std::uint64_t m_generation = 0;
};

State& S()
{
    // Built on the first call, so code running during another file's static initialisation still
    // finds it constructed.
    static State state;
    return state;
}

std::string Setting(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset and gives the fallback.
    return (value && *value) ? std::string(value) : std::string(fallback);
}

const RemoteConfigValue* FindDefault(std::string_view key)
{
    const auto& defaults = S().m_defaultsRemoteConfig;
    if (!defaults)
        return nullptr;
    auto it = defaults->find(key);
    return it == defaults->end() ? nullptr : &it->second;
}

template <typename T> std::optional<T> DefaultAs(std::string_view key)
{
    const RemoteConfigValue* value = FindDefault(key);
    if (value)
    {
        // The stored type must match exactly; numbers are not converted. A default held as
        // std::int32_t 15 answers GetInt, while GetLong on the same key warns and returns 0.
        if (const T* typed = std::get_if<T>(value))
            return *typed;
    }
    return std::nullopt;
}

template <typename T> T WarnNot(std::string_view key, std::string_view kind)
{
    Engine::Log::Warning(Engine::Format("[RC] {0} is not {1}.", key, kind));
    return T{};
}

std::string TextForm(const RemoteConfigValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string
        {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else
                return Engine::Detail::ToText(v);
        },
        value);
}
} // namespace

Engine::Event<>& RemoteConfig::OnRemoteConfigFetched()
{
    static Engine::Event<> event;
    return event;
}

RemoteConfigDefaults RemoteConfig::DefaultsRemoteConfig()
{
    // The value types are spelled out because typed reads match them exactly: content_version_id
    // holds the text "1", so GetInt on it finds no integer and gives 0.
    return RemoteConfigDefaults{
        {"misc_support_email", Setting("TUMBLE_SUPPORT_EMAIL", "support@tumble.example")},
        {"misc_apprating_level_threshold", std::int32_t{15}},
        {"legal_tos_url", Setting("TUMBLE_LEGAL_TOS_URL", "https://tumble.example/terms")},
        {"legal_privacy_url", Setting("TUMBLE_LEGAL_PRIVACY_URL", "https://tumble.example/privacy")},
        {"content_version_id", std::string("1")},
        {"game_tutorial_level_threshold", std::int32_t{1}},
        {"debug_debugger_enable", false},
    };
}

void RemoteConfig::SetDefaultsRemoteConfig(std::optional<RemoteConfigDefaults> _defaultsRemoteConfig)
{
    // Table reads change at once, but an attached service receives the new defaults at the next
    // Initialize.
    S().m_defaultsRemoteConfig = std::move(_defaultsRemoteConfig);
}

void RemoteConfig::SetService(std::shared_ptr<IRemoteConfigService> service)
{
    S().m_service = std::move(service);
}

void RemoteConfig::Initialize(bool _refresh)
{
    State& s = S();
    // Set before the refresh below, which returns early while this flag is false.
    s.m_firebaseInitialized = true;
    // From here on reads go to the service, so it gets the defaults before any fetch is started.
    if (s.m_service && s.m_defaultsRemoteConfig)
        s.m_service->SetDefaults(*s.m_defaultsRemoteConfig);
    if (_refresh)
        RefreshRemoteConfig(FetchCacheExpiration);
}

void RemoteConfig::RefreshRemoteConfig(std::int64_t _cacheExpirationMinutes)
{
    State& s = S();
    if (!s.m_firebaseInitialized || !s.m_service)
        return;
    const std::uint64_t generation = s.m_generation;
    // The callback holds a weak reference so that a pending fetch does not keep a replaced or
    // reset service alive.
    std::weak_ptr<IRemoteConfigService> weak = s.m_service;
    s.m_service->Fetch(_cacheExpirationMinutes,
                       [generation, weak](bool success)
                       {
                           State& now = S();
                           auto service = weak.lock();
                           // Example: a fetch starts at generation 0, Reset makes it 1, and the
                           // same service is attached and initialised again. The late answer still
                           // carries 0 and is dropped, although the service is alive and the flag
                           // is true.
                           if (!success || !service || !now.m_firebaseInitialized ||
                               now.m_generation != generation)
                               return;
                           // Activation comes first so that listeners of the event read the new
                           // values.
                           service->Activate();
                           OnRemoteConfigFetched().Invoke();
                       });
}

bool RemoteConfig::IsServiceAvailable()
{
    // True after Initialize even when no service is attached; reads then still come from the
    // table.
    return S().m_firebaseInitialized;
}

// Without an attached service the defaults table answers, usable or not.
std::string RemoteConfig::GetString(std::string_view key)
{
    State& s = S();
    if (s.m_firebaseInitialized && s.m_service)
        return s.m_service->GetString(key);
    const RemoteConfigValue* value = FindDefault(key);
    // Any stored type can be read as text, so false gives "false". A missing key gives empty text
    // without the warning the typed reads log.
    return value ? TextForm(*value) : std::string();
}

std::int32_t RemoteConfig::GetInt(std::string_view key)
{
    State& s = S();
    if (s.m_firebaseInitialized && s.m_service)
    {
        // A served number beyond 32 bits reads as the nearest one that fits, not as its low bits.
        const std::int64_t value = s.m_service->GetLong(key);
        // Example: a served 3000000000 returns 2147483647.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    if (auto v = DefaultAs<std::int32_t>(key))
        return *v;
    return WarnNot<std::int32_t>(key, "int");
}

std::int64_t RemoteConfig::GetLong(std::string_view key)
{
    State& s = S();
    if (s.m_firebaseInitialized && s.m_service)
        return s.m_service->GetLong(key);
    if (auto v = DefaultAs<std::int64_t>(key))
        return *v;
    return WarnNot<std::int64_t>(key, "long");
}

bool RemoteConfig::GetBoolean(std::string_view key)
{
    State& s = S();
    if (s.m_firebaseInitialized && s.m_service)
        return s.m_service->GetBoolean(key);
    if (auto v = DefaultAs<bool>(key))
        return *v;
    return WarnNot<bool>(key, "bool");
}

double RemoteConfig::GetDouble(std::string_view key)
{
    State& s = S();
    if (s.m_firebaseInitialized && s.m_service)
        return s.m_service->GetDouble(key);
    if (auto v = DefaultAs<double>(key))
        return *v;
    return WarnNot<double>(key, "double");
}

float RemoteConfig::GetFloat(std::string_view key)
{
    State& s = S();
    if (s.m_firebaseInitialized && s.m_service)
        return static_cast<float>(s.m_service->GetDouble(key));
    // The table must hold a float here; a default stored as double does not match, although the
    // service path narrows a double.
    if (auto v = DefaultAs<float>(key))
        return *v;
    return WarnNot<float>(key, "float");
}

void RemoteConfig::Reset()
{
    State& s = S();
    s.m_firebaseInitialized = false;
    s.m_defaultsRemoteConfig = DefaultsRemoteConfig();
    s.m_service.reset();
    // Counts on instead of returning to its initial value, because a repeated number would let an
    // old fetch pass the check. Subscribers of OnRemoteConfigFetched stay registered.
    ++s.m_generation;
}

} // namespace SW::Appendix
