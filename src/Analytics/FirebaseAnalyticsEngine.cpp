/*
 * Queues events as finished JSON texts and sends them through the uplink in batches, one batch
 * under way at a time. Setup asks the uplink for its status first; while _isReadyToUse is not set,
 * events and user properties are dropped, not held back. The logging methods end in Enqueue, Pump
 * decides whether a batch is due, SendNext builds it, and OnSent removes its events or schedules
 * another try. Age limits and retries are noticed only when Pump runs, so it has to be called
 * regularly.
 */
#include "Analytics/FirebaseAnalyticsEngine.hpp"

#include "Engine/Core/AppVersion.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"

#include <algorithm>
#include <type_traits>

namespace Keel::Analytics
{
namespace
{
constexpr std::string_view CT_TAG = "[Keel.Analytics]";

// One id for all engines in the process, which can be set before an engine exists. SendNext reads
// it while building a batch, so waiting events go out under the id of that moment, not of the
// moment they were logged.
std::string& StoredUserId()
{
    static std::string userId;
    return userId;
}

// A letter, then letters, digits and underscores: what the backend takes as a name.
bool IsName(std::string_view name)
{
    if (name.empty() || name.size() > FirebaseAnalyticsEngine::CT_MAX_NAME_BYTES)
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// At most `bytes` bytes, cut before a UTF-8 continuation byte so no character is split.
std::string Truncated(std::string text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    // text[end] is the first byte left out; if it continues a character, the cut moves back to
    // that character's start. Cutting "a\xC3\xA9" to 2 bytes finds 0xA9 at index 2, steps back to
    // 0xC3 and keeps "a".
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Numbers stay JSON numbers, with float widened to double, so 0.1f is sent as 0.10000000149011612.
// Booleans and texts both go as text, cut to the value limit.
Engine::OrderedJson Typed(const AnalyticsValue& value)
{
    return std::visit(
        [&](const auto& v) -> Engine::OrderedJson
        {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t>)
                return v;
            else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                return static_cast<double>(v);
            else
                return Truncated(AnalyticsValues::ToText(value), FirebaseAnalyticsEngine::CT_MAX_VALUE_BYTES);
        },
        value);
}

// Decides what OnSent does with a failed batch: for these codes the events stay queued and go
// again later; with another code, such as 400, the batch is given up so that it does not block the
// events behind it.
bool Retriable(std::int64_t code)
{
    return code == 0 || code == 408 || code == 429 || code >= 500;
}
} // namespace

FirebaseAnalyticsEngine::FirebaseAnalyticsEngine(std::shared_ptr<IAnalyticsUplink> uplink)
    : FirebaseAnalyticsEngine(std::move(uplink), Limits{})
{
}

FirebaseAnalyticsEngine::FirebaseAnalyticsEngine(std::shared_ptr<IAnalyticsUplink> uplink, Limits limits)
    : m_uplink(std::move(uplink)), m_limits(limits)
{
}

void FirebaseAnalyticsEngine::SetUserId(std::string userId)
{
    StoredUserId() = std::move(userId);
}

std::string FirebaseAnalyticsEngine::UserId()
{
    return StoredUserId();
}

void FirebaseAnalyticsEngine::Setup(Consent consent, InitializationCallback onInitializationComplete)
{
    m_collectionEnabled = IsCollectionAllowed(consent);
    if (!m_uplink || !m_uplink->IsConfigured())
    {
        // Playing offline is how this build was set up, not a failure.
        Engine::Log::Info(
            Engine::Format("Could not resolve all Firebase dependencies: {0}", "no backend is set"));
        // Returns without calling onInitializationComplete, so whoever waits for this engine's id
        // does not hear from it.
        return;
    }
    // The answer may come after the engine is gone. The lambda holds a bare this, so it checks
    // this pointer before it touches a member.
    std::weak_ptr<bool> alive = m_alive;
    m_uplink->CheckService(
        [this, alive, onInitializationComplete](const IAnalyticsUplink::Answer& answer)
        {
            if (alive.expired())
                return;
            if (!answer.Succeeded)
            {
                Engine::Log::Error(Engine::Format("Could not resolve all Firebase dependencies: {0}",
                                                  Engine::Format("{0} {1}", answer.Code, answer.Message)));
                return;
            }
            AdoptLimits(answer.Body);
            // Set before the callback, which may log events at once; Enqueue would drop them
            // otherwise.
            _isReadyToUse = true;
            if (onInitializationComplete)
                onInitializationComplete(EngineID());
        });
}

// Runs before the engine is marked ready, so the first batch already follows these limits. A body
// that is not a JSON object, or a limit that is missing, zero or negative, leaves our own value in
// place.
void FirebaseAnalyticsEngine::AdoptLimits(const std::string& statusBody)
{
    Engine::Json status;
    if (!Engine::JsonUtil::TryParseBounded(statusBody, status) || !status.is_object())
        return;
    // The smaller of ours and the backend's.
    if (auto events = Engine::JsonUtil::Get<std::int64_t>(status, "maxEvents"); events && *events > 0)
        m_limits.MaxBatchEvents = std::min(m_limits.MaxBatchEvents, static_cast<std::size_t>(*events));
    if (auto bytes = Engine::JsonUtil::Get<std::int64_t>(status, "maxBytes"); bytes && *bytes > 0)
        m_limits.MaxBatchBytes = std::min(m_limits.MaxBatchBytes, static_cast<std::size_t>(*bytes));
}

void FirebaseAnalyticsEngine::SetAnalyticsConsent(Consent consent)
{
    m_collectionEnabled = IsCollectionAllowed(consent);
    // Withdrawn consent also discards what was logged earlier but not yet answered for; a batch
    // already handed to the uplink is not called back.
    if (!m_collectionEnabled && !m_waiting.empty())
    {
        m_waiting.clear();
        // Tells OnSent that the queue is no longer the one its batch came from. If 3 events are
        // under way, the player disagrees, agrees again and 2 new events are logged, the old
        // answer must not remove those 2.
        ++m_generation;
    }
}

void FirebaseAnalyticsEngine::SetUserProperty(const std::string& name, const std::string& property)
{
    if (!_isReadyToUse)
        return;
    if (!IsName(name))
    {
        Engine::Log::Warning(CT_TAG, "user property name '" + name + "' is not a name the backend takes");
        return;
    }
    // Setting a name again replaces its value. Events already queued keep the old one, since
    // Enqueue writes the properties into the event's text.
    m_userProperties[name] = Truncated(property, CT_MAX_VALUE_BYTES);
}

void FirebaseAnalyticsEngine::Enqueue(const std::string& eventName, const AnalyticsParameters& parameters)
{
    if (!_isReadyToUse || !m_collectionEnabled)
        return;
    if (!IsName(eventName))
    {
        Engine::Log::Warning(CT_TAG,
                             "event name '" + eventName + "' is not a name the backend takes; dropped");
        return;
    }
    Engine::OrderedJson event;
    event["name"] = eventName;
    event["loggedAt"] = Engine::Clock::NowUnixPrecise();
    auto values = Engine::OrderedJson::object();
    for (const auto& [name, value] : parameters)
    {
        // Counts accepted parameters, so those left out for their name take no place. The map is
        // sorted by name, so it is the last names in that order that are cut, not the last ones
        // added.
        if (values.size() == CT_MAX_PARAMETERS)
        {
            Engine::Log::Warning(CT_TAG, "event " + eventName +
                                             " has more than 25 parameters; the rest are left out");
            break;
        }
        if (!IsName(name))
        {
            Engine::Log::Warning(
                CT_TAG, Engine::Format("parameter '{0}' of {1} is not a name; left out", name, eventName));
            continue;
        }
        values[name] = Typed(value);
    }
    event["parameters"] = std::move(values);
    auto properties = Engine::OrderedJson::object();
    // std::get throws for another type; SetUserProperty stores only strings here.
    for (const auto& [name, value] : m_userProperties)
        properties[name] = std::get<std::string>(value);
    event["userProperties"] = std::move(properties);
    // Invalid UTF-8 in a text is replaced instead of making dump throw into the game's logging
    // call. The time kept beside the text is for Pump's age check, separate from the loggedAt that
    // is sent.
    m_waiting.push_back(
        {event.dump(-1, ' ', false, Engine::OrderedJson::error_handler_t::replace), Clock::now()});
    if (m_waiting.size() > m_limits.MaxWaitingEvents)
        m_waiting.pop_front();
}

void FirebaseAnalyticsEngine::LogEvent(const std::string& eventName)
{
    Enqueue(eventName, {});
}

void FirebaseAnalyticsEngine::LogEvent(const std::string& eventName, const std::string& parameterName,
                                       const AnalyticsValue& value)
{
    Enqueue(eventName, {{parameterName, value}});
}

void FirebaseAnalyticsEngine::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters)
{
    Enqueue(eventName, parameters);
}

void FirebaseAnalyticsEngine::LogLevelStart(std::int32_t level)
{
    // The number is sent as text, so level_name has the same type as in the overload that takes
    // names.
    Enqueue("level_start", {{"level_name", std::to_string(level)}});
}

// The success flag is not sent by this overload; the one with world and sublevel does send it.
void FirebaseAnalyticsEngine::LogLevelEnd(std::int32_t level, bool)
{
    Enqueue("level_end", {{"level_name", std::to_string(level)}});
}

void FirebaseAnalyticsEngine::LogLevelStart(const std::string& world, const std::string& level,
                                            const std::string& sublevel)
{
    // Empty parts are left out altogether, so the event has no parameter with an empty text.
    AnalyticsParameters parameters;
    if (!world.empty())
        parameters["world"] = world;
    if (!level.empty())
        parameters["level_name"] = level;
    if (!sublevel.empty())
        parameters["sublevel"] = sublevel;
    Enqueue("level_start", parameters);
}

void FirebaseAnalyticsEngine::LogLevelEnd(bool success, const std::string& world, const std::string& level,
                                          const std::string& sublevel, std::optional<std::int32_t> score)
{
    AnalyticsParameters parameters;
    // The explicit std::string matters: under older variant rules a bare character pointer would
    // convert to bool and be stored as true.
    parameters["success"] = std::string(success ? "True" : "False");
    if (!world.empty())
        parameters["world"] = world;
    if (!level.empty())
        parameters["level_name"] = level;
    if (!sublevel.empty())
        parameters["sublevel"] = sublevel;
    if (score)
        parameters["score"] = *score;
    Enqueue("level_end", parameters);
}

void FirebaseAnalyticsEngine::LogLevelUp(std::int32_t level)
{
    Enqueue("level_up", {{"level", level}});
}

void FirebaseAnalyticsEngine::LogEarnVirtualCurrency(const std::string& virtualCurrencyName,
                                                     std::int32_t amount, const std::string&,
                                                     const std::string&)
{
    // The item type and id are not sent for earned currency; for spent currency the id goes out as
    // item_name.
    Enqueue("earn_virtual_currency", {{"virtual_currency_name", virtualCurrencyName}, {"value", amount}});
}

void FirebaseAnalyticsEngine::LogSpendVirtualCurrency(const std::string& virtualCurrencyName,
                                                      std::int32_t amount, const std::string&,
                                                      const std::string& itemId)
{
    Enqueue("spend_virtual_currency",
            {{"item_name", itemId}, {"virtual_currency_name", virtualCurrencyName}, {"value", amount}});
}

void FirebaseAnalyticsEngine::LogTutorialBegin()
{
    Enqueue("tutorial_begin", {});
}

void FirebaseAnalyticsEngine::LogTutorialComplete()
{
    Enqueue("tutorial_complete", {});
}

void FirebaseAnalyticsEngine::Flush()
{
    // Stays set if a batch is under way and Pump returns early; OnSent calls Pump after a success
    // and the flush continues from there.
    m_flushRequested = true;
    // A pause or a quit goes now, not after the back-off of an earlier failure.
    m_retryAt = {};
    Pump();
}

void FirebaseAnalyticsEngine::Pump()
{
    if (!_isReadyToUse || m_sending || m_waiting.empty())
        return;
    const auto now = Clock::now();
    if (now < m_retryAt)
        return;
    // Any one reason is enough: a flush or retry, a full batch, or an oldest event that has waited
    // FlushAfter. The front is the oldest, as events are added at the back.
    const bool due = m_flushRequested || m_waiting.size() >= m_limits.MaxBatchEvents ||
                     now - m_waiting.front().LoggedAt >= m_limits.FlushAfter;
    if (due)
        SendNext();
}

void FirebaseAnalyticsEngine::SendNext()
{
    Engine::OrderedJson envelope;
    envelope["engine"] = CT_ENGINE_ID;
    envelope["userId"] = StoredUserId();
    envelope["appVersion"] = Engine::AppVersion::Text();
    envelope["events"] = Engine::OrderedJson::array();
    // The envelope with an empty array, then each event and its comma.
    std::string head = envelope.dump(-1, ' ', false, Engine::OrderedJson::error_handler_t::replace);
    // Removes the closing "]}" so events can be added inside the array. This needs "events" to be
    // the last key, which the ordered JSON type keeps as it was assigned last.
    head.pop_back();
    head.pop_back();
    std::string body = head;
    std::size_t count = 0;
    for (const auto& event : m_waiting)
    {
        // The size with a comma if one is needed, the event, and the final "]}". The first event
        // is taken whatever its size, so that an oversized one is found below instead of leaving
        // an empty batch.
        const std::size_t grown = body.size() + (count > 0 ? 1 : 0) + event.Json.size() + 2;
        if (count == m_limits.MaxBatchEvents || (count > 0 && grown > m_limits.MaxBatchBytes))
            break;
        if (count > 0)
            body += ',';
        body += event.Json;
        ++count;
    }
    body += "]}";
    if (body.size() > m_limits.MaxBatchBytes)
    {
        // One event alone is larger than a batch may be: it can never be taken.
        Engine::Log::Warning(
            CT_TAG, Engine::Format("an event of {0} bytes is larger than a batch; dropped", body.size()));
        m_waiting.pop_front();
        // Nothing is under way and the flush flag is untouched, so the next Pump goes on with the
        // event behind it.
        return;
    }
    // Set before SendBatch, so that an answer given from within the call finds it set and can
    // clear it.
    m_sending = true;
    // A flush ends only when this batch takes everything. With 60 waiting and 25 per batch it
    // stays on for the batches of 25 and 25, and goes off with the last 10.
    if (m_waiting.size() <= count)
        m_flushRequested = false;
    std::weak_ptr<bool> alive = m_alive;
    const std::uint64_t generation = m_generation;
    m_uplink->SendBatch(body,
                        [this, alive, count, generation](const IAnalyticsUplink::Answer& answer)
                        {
                            if (!alive.expired())
                                OnSent(count, generation, answer);
                        });
}

void FirebaseAnalyticsEngine::OnSent(std::size_t count, std::uint64_t generation,
                                     const IAnalyticsUplink::Answer& answer)
{
    // Cleared first, since the Pump call below returns at once while a batch counts as under way.
    m_sending = false;
    const bool sameEvents = generation == m_generation;
    if (answer.Succeeded || !Retriable(answer.Code))
    {
        if (!answer.Succeeded)
            Engine::Log::Warning(CT_TAG, Engine::Format("the backend refused {0} events: {1} {2}", count,
                                                        answer.Code, answer.Message));
        if (sameEvents)
            m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(
                                                                       std::min(count, m_waiting.size())));
        // A refusal resets the back-off as a success does: the backend answered, so the next batch
        // need not wait.
        m_retryDelay = std::chrono::milliseconds(0);
        m_retryAt = {};
        // What is left of a flush goes on at once.
        Pump();
        return;
    }
    // Doubles up to the limit: with a first wait of 5 s and a longest of 30 s, failures in a row
    // wait 5, 10, 20, 30, 30 s. Flush clears the retry time but not this delay, so a failure after
    // it goes on doubling.
    m_retryDelay = m_retryDelay.count() == 0 ? m_limits.FirstRetryAfter
                                             : std::min(m_retryDelay * 2, m_limits.LongestRetryAfter);
    m_retryAt = Clock::now() + m_retryDelay;
    // The batch was due already: it goes again at the retry time, not after another wait for company.
    m_flushRequested = true;
    Engine::Log::Debug(CT_TAG, Engine::Format("sending {0} events failed ({1} {2}); again in {3} s", count,
                                              answer.Code, answer.Message, m_retryDelay.count() / 1000));
}

} // namespace Keel::Analytics
