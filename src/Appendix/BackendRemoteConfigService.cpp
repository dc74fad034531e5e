/*
 * Holds three layers of configuration: values fetched from the backend, the active values that
 * reads use, and in-service defaults. Fetch fills only the first layer and saves it; Activate
 * copies it over the second, so values do not change under a reader in between. The typed getters
 * look in the active values, try to convert what they find, and fall back to the default. Callers
 * that fetch during a running request share its result through one waiting list, which Complete
 * empties.
 */
#include "Appendix/BackendRemoteConfigService.hpp"

#include "Appendix/API.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Storage/PrefStorage.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace SW::Appendix
{
using Keel::Storage::PrefStorage;

namespace
{
constexpr std::string_view CT_TAG = "[RC]";

// The values of an answer or a saved record: an object of texts, numbers and true/false.
bool TryReadValues(const Engine::Json& record, Engine::Json& values, std::string& error)
{
    if (!record.is_object() || !record.contains("values") || !record["values"].is_object())
    {
        error = "no \"values\" object";
        return false;
    }
    // One entry of another kind rejects the whole record: {"a": 1, "b": null} fails although "a"
    // is fine. The output is assigned only after the loop, so a rejected record leaves it
    // untouched.
    for (const auto& [key, value] : record["values"].items())
    {
        if (!value.is_string() && !value.is_number() && !value.is_boolean())
        {
            error = "the value of " + key + " is not a text, a number or true/false";
            return false;
        }
    }
    values = record["values"];
    return true;
}

Engine::Json ReadSaved(const Keel::Storage::PrefStorageKey<std::string>& key, std::int64_t* fetchedAt)
{
    const auto text = PrefStorage::GetString(key);
    Engine::Json record;
    Engine::Json values = Engine::Json::object();
    std::string error;
    // A missing, unreadable or malformed record counts as empty, and fetchedAt keeps the caller's
    // value.
    if (!text || !Engine::JsonUtil::TryParseBounded(*text, record) || !TryReadValues(record, values, error))
        return Engine::Json::object();
    // Without a stored time this gives 0, which Fetch takes as no earlier fetch.
    if (fetchedAt)
        *fetchedAt = Engine::JsonUtil::Get<std::int64_t>(record, "fetchedAt").value_or(0);
    return values;
}

std::optional<std::int64_t> WholeNumber(const Engine::Json& value)
{
    // Tested first because the JSON library also reports unsigned numbers as integers, and a value
    // above the signed maximum would wrap in the plain conversion below.
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
    {
        const double d = value.get<double>();
        // 3.0 gives 3, while 3.5 gives nothing. The bound lies below the 64-bit limit, so the cast
        // stays defined; it also turns away infinity, and NaN fails the equality.
        if (std::trunc(d) == d && std::abs(d) < 9.0e18)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (value.is_string())
    {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be consumed: "12" gives 12, but "12a", "1.5" and " 12" give nothing.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size())
            return parsed;
    }
    return std::nullopt;
}

std::optional<double> Number(const Engine::Json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
    {
        const auto& text = value.get_ref<const std::string&>();
        double parsed = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The parser accepts "inf" and "nan" as numbers, hence the extra check for a finite
        // result.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size() &&
            std::isfinite(parsed))
            return parsed;
    }
    return std::nullopt;
}

std::optional<bool> Boolean(const Engine::Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Only the integers 0 and 1 count as flags; 2 or 1.0 gives nothing, and the texts below must
    // match in exact lower case.
    if (value.is_number_integer() && (value.get<std::int64_t>() == 0 || value.get<std::int64_t>() == 1))
        return value.get<std::int64_t>() == 1;
    if (value.is_string())
    {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "true" || text == "1")
            return true;
        if (text == "false" || text == "0")
            return false;
    }
    return std::nullopt;
}

// Converts a default to the type asked for. Numbers and flags are cast, so true reads as 1, but a
// text default is not parsed: "5" read as a number gives nothing, and the getter returns its zero
// value.
template <typename T> std::optional<T> DefaultAs(const RemoteConfigValue* value)
{
    if (value == nullptr)
        return std::nullopt;
    return std::visit(
        [](const auto& v) -> std::optional<T>
        {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
            {
                if constexpr (std::is_same_v<V, std::string>)
                    return v;
                else if constexpr (std::is_same_v<V, bool>)
                    return std::string(v ? "true" : "false");
                else
                    return Engine::Detail::ToText(v);
            }
            else if constexpr (std::is_same_v<V, std::string>)
            {
                return std::nullopt;
            }
            else
            {
                return static_cast<T>(v);
            }
        },
        *value);
}
} // namespace

BackendRemoteConfigService::BackendRemoteConfigService()
{
    m_fetched = ReadSaved(PF_FETCHED, &m_fetchedAt);
    m_active = ReadSaved(PF_ACTIVE, nullptr);
}

BackendRemoteConfigService::~BackendRemoteConfigService() = default;

void BackendRemoteConfigService::SetDefaults(const RemoteConfigDefaults& defaults)
{
    m_defaults = defaults;
}

void BackendRemoteConfigService::Fetch(std::int64_t cacheExpirationMinutes,
                                       std::function<void(bool)> onComplete)
{
    const std::int64_t now = Engine::Clock::NowUnix();
    // With 60 minutes, an age of 3599 seconds is served from the save and 3600 goes to the
    // network. A fetch time in the future, after the clock was set back, does not count as young;
    // otherwise it would block fetching until the clock caught up.
    if (m_fetchedAt > 0 && now >= m_fetchedAt && now - m_fetchedAt < cacheExpirationMinutes * 60)
    {
        // Young enough: the values fetched last time stand.
        if (onComplete)
            onComplete(true);
        return;
    }
    // Queued even when empty, because a non-empty list is also the mark that a request is running.
    // A later caller joins that request and starts none of its own.
    m_waiting.push_back(std::move(onComplete));
    if (m_waiting.size() > 1)
        return;
    ++m_networkFetches;
    // The answer may arrive after this object is gone. The weak pointer expires with it, so both
    // handlers must test it before touching any member.
    std::weak_ptr<bool> alive = m_alive;
    API::Instance().Telemetry_Get(
        "config",
        [this, alive](const std::string& body)
        {
            if (alive.expired())
                return;
            Engine::Json answer;
            Engine::Json values;
            // Stands when parsing fails, as TryReadValues, which would replace it, is then not
            // reached.
            std::string error = "not JSON";
            if (!Engine::JsonUtil::TryParseBounded(body, answer) || !TryReadValues(answer, values, error))
            {
                Engine::Log::Warning(CT_TAG, "the backend's remote configuration cannot be read (" + error +
                                                 "); the values in use stay");
                Complete(false);
                return;
            }
            m_fetched = std::move(values);
            m_fetchedAt = Engine::Clock::NowUnix();
            PrefStorage::SetString(PF_FETCHED,
                                   Engine::Json{{"fetchedAt", m_fetchedAt}, {"values", m_fetched}}.dump());
            Complete(true);
        },
        [this, alive](std::int64_t code, const std::string& message)
        {
            if (alive.expired())
                return;
            Engine::Log::Debug(CT_TAG, Engine::Format("fetch failed: {0} {1}", code, message));
            // The fetch time stays as it was, so a failure does not start a new cache period and
            // the next Fetch can try again.
            Complete(false);
        });
}

void BackendRemoteConfigService::Complete(bool success)
{
    // The list is emptied before any callback runs, so a callback that calls Fetch can start a new
    // request and does not alter the list being walked.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& callback : waiting)
    {
        if (callback)
            callback(success);
    }
}

void BackendRemoteConfigService::Activate()
{
    if (m_active == m_fetched)
        return;
    m_active = m_fetched;
    // New values may be wrong in new ways, so each key may warn again.
    m_warned.clear();
    PrefStorage::SetString(PF_ACTIVE, Engine::Json{{"values", m_active}}.dump());
}

const Engine::Json* BackendRemoteConfigService::Served(std::string_view key) const
{
    // The pointer leads into m_active and holds only until Activate replaces it, so the getters
    // use it at once and return copies.
    const auto it = m_active.find(key);
    return it == m_active.end() ? nullptr : &*it;
}

const RemoteConfigValue* BackendRemoteConfigService::Default(std::string_view key) const
{
    const auto it = m_defaults.find(key);
    return it == m_defaults.end() ? nullptr : &it->second;
}

void BackendRemoteConfigService::WarnOnce(std::string_view key, std::string_view kind) const
{
    // Keyed by name alone: after a warning from GetLong, GetDouble stays silent for the same key
    // until Activate brings changed values.
    if (m_warned.insert(std::string(key)).second)
        Engine::Log::Warning(CT_TAG,
                             Engine::Format("{0} as served is not {1}; the default is read", key, kind));
}

std::string BackendRemoteConfigService::GetString(std::string_view key) const
{
    if (const Engine::Json* value = Served(key))
    {
        if (value->is_string())
            return value->get<std::string>();
        // Any other served kind is given as its JSON text, 5 as "5" and true as "true", so this
        // getter has no wrong kind to warn about.
        return value->dump();
    }
    return DefaultAs<std::string>(Default(key)).value_or(std::string());
}

std::int64_t BackendRemoteConfigService::GetLong(std::string_view key) const
{
    if (const Engine::Json* value = Served(key))
    {
        if (const auto number = WholeNumber(*value))
            return *number;
        // Reached only for a served value that does not convert; a key that is not served goes to
        // the default without a warning.
        WarnOnce(key, "a whole number");
    }
    return DefaultAs<std::int64_t>(Default(key)).value_or(0);
}

bool BackendRemoteConfigService::GetBoolean(std::string_view key) const
{
    if (const Engine::Json* value = Served(key))
    {
        if (const auto flag = Boolean(*value))
            return *flag;
        WarnOnce(key, "true or false");
    }
    return DefaultAs<bool>(Default(key)).value_or(false);
}

double BackendRemoteConfigService::GetDouble(std::string_view key) const
{
    if (const Engine::Json* value = Served(key))
    {
        // Accepts numbers written as text too: a served "0.5" reads as 0.5.
        if (const auto number = Number(*value))
            return *number;
        WarnOnce(key, "a number");
    }
    return DefaultAs<double>(Default(key)).value_or(0.0);
}

} // namespace SW::Appendix
