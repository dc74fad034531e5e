/*
 * Keeps attribution events in a queue inside one static state and sends them to the backend one by
 * one. Startup opens the queue, Enqueue stamps an event and appends it, and Pump posts the front
 * event and removes it once the backend has accepted or finally refused it. RefreshPrivacy can
 * empty the queue while a post is under way, so a generation number tells the answer handlers
 * whether the front is still the event they sent. Startup has to succeed first: until then Enqueue
 * drops what it is given.
 */
#include "Appendix/AttributionManager.hpp"

#include "Appendix/API.hpp"
#include "Appendix/Privacy.hpp"
#include "Engine/Core/AppVersion.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Settings.hpp"

#include <deque>
#include <memory>

namespace SW::Appendix
{
using Keel::Analytics::Consent;

namespace
{
constexpr std::string_view CT_TAG = "[QT4]";
constexpr std::chrono::milliseconds CT_FIRST_RETRY{5000};
constexpr std::chrono::milliseconds CT_LONGEST_RETRY{300000};

struct State
{
    bool Started = false;
    bool Measurement = true;
    bool PartnerSharing = true;
    bool Paused = false;
    // True from the post until its answer; it holds Pump to one event in flight.
    bool Sending = false;
    std::string AppToken;
    std::string UserId;
    std::string Country;
    // Oldest first. The event being sent stays at the front until its answer arrives, so a failed
    // attempt loses nothing.
    std::deque<Engine::OrderedJson> Waiting;
    std::int64_t PausedAt = 0;
    std::chrono::steady_clock::time_point RetryAt{};
    std::chrono::milliseconds RetryDelay{0};
    std::function<Consent()> ConsentSource;
    // Grows whenever the queue is emptied from outside the answer handlers, which compare it with
    // the number they captured at sending.
    std::uint64_t Generation = 0;
};

State& S()
{
    static State state;
    return state;
}

Consent StoredConsent()
{
    // The cast checks nothing: a stored number that is neither Agree nor Disagree leaves
    // RefreshPrivacy's switches as they were.
    return static_cast<Consent>(Privacy::GetRawAnalyticsConsent());
}

void Enqueue(std::string_view name, Engine::OrderedJson parameters)
{
    State& s = S();
    // Events raised before Startup or with measurement off are dropped here, not kept for later.
    if (!s.Started || !s.Measurement)
        return;
    parameters["app_token"] = s.AppToken;
    parameters["environment"] = AttributionManager::CT_ENVIRONMENT;
    if (!s.Country.empty())
        parameters["country"] = s.Country;
    // The session callback and partner parameter every event carries.
    if (!s.UserId.empty())
        parameters["user_id"] = s.UserId;
    parameters["partner_sharing"] = s.PartnerSharing;
    Engine::OrderedJson event;
    event["name"] = name;
    // Stamped on queueing, so time spent paused or waiting for a retry does not shift the event's
    // moment.
    event["loggedAt"] = Engine::Clock::NowUnixPrecise();
    event["parameters"] = std::move(parameters);
    s.Waiting.push_back(std::move(event));
}

bool Retriable(std::int64_t code)
{
    // Timeouts (408), throttling (429), server errors and code 0 may pass, so the event is kept.
    // Another code, such as 400 or 404, would likely come back the same for the same body, so the
    // event is given up and cannot block those behind it.
    return code == 0 || code == 408 || code == 429 || code >= 500;
}
} // namespace

void AttributionManager::Startup(const std::string& _countryCode, const std::string& _userID)
{
    State& s = S();
    s.AppToken = Engine::Settings::Current().AttributionAppToken;
    if (s.AppToken.empty())
    {
        Engine::Log::Debug(CT_TAG, "attribution stays off: no app token is set");
        return;
    }
    if (API::IsOffline())
    {
        Engine::Log::Debug(CT_TAG, "attribution stays off: the game plays offline");
        return;
    }
    s.Country = _countryCode;
    s.UserId = _userID;
    // Has to precede the Enqueue below, which ignores events while Started is false; the country
    // and user id are set earlier for the same reason, as they are copied into the event.
    s.Started = true;
    Enqueue(CT_SESSION_EVENT, Engine::OrderedJson::object());
    // Before anything is sent: a refused consent drops the first session too.
    RefreshPrivacy();
}

void AttributionManager::RefreshPrivacy()
{
    State& s = S();
    // A source set through SetConsentSource takes the place of the stored answer entirely.
    const Consent consent = s.ConsentSource ? s.ConsentSource() : StoredConsent();
    if (consent == Consent::Disagree)
    {
        s.Measurement = false;
        s.PartnerSharing = false;
        s.Waiting.clear();
        // An event may be in flight while the queue is cleared. The new number stops its answer
        // from popping an unrelated event queued after a later Agree.
        ++s.Generation;
    }
    else if (consent == Consent::Agree)
    {
        s.Measurement = true;
        s.PartnerSharing = true;
    }
}

void AttributionManager::RequestTrackingAuthorization(const std::function<void()>& _completeCallback)
{
    if (_completeCallback)
        _completeCallback();
}

void AttributionManager::SetupUninstallTracking(const std::string& _deviceToken)
{
    if (_deviceToken.empty())
        return;
    Enqueue(CT_PUSH_TOKEN_EVENT, Engine::OrderedJson{{"push_token", _deviceToken}});
}

void AttributionManager::TrackEvent_Level_Complete(const std::string& _gameplay, const std::string& _level,
                                                   const std::string& _version)
{
    const std::string& token = Engine::Settings::Current().AttributionLevelCompleteToken;
    if (token.empty())
    {
        Engine::Log::Debug(CT_TAG, "attribution: no level-complete event token is set");
        return;
    }
    Enqueue(CT_LEVEL_COMPLETE_EVENT,
            Engine::OrderedJson{
                {"event_token", token}, {"gameplay", _gameplay}, {"level", _level}, {"version", _version}});
}

void AttributionManager::OnApplicationPause(bool _paused)
{
    State& s = S();
    // A repeated notification is ignored, so a second pause in a row does not move PausedAt and
    // shorten the measured absence.
    if (_paused == s.Paused)
        return;
    s.Paused = _paused;
    const std::int64_t now = Engine::Clock::NowUnix();
    if (_paused)
    {
        s.PausedAt = now;
        return;
    }
    // Paused at 1000 and resumed at 2800 gives 1800 seconds, exactly the interval, so a new
    // session is queued; at 2799 the old one goes on. A clock set back gives a negative difference
    // and no session.
    if (s.PausedAt > 0 && now - s.PausedAt >= CT_SESSION_INTERVAL.count())
        Enqueue(CT_SESSION_EVENT, Engine::OrderedJson::object());
}

void AttributionManager::Pump()
{
    State& s = S();
    // Safe to call every frame: it returns unless an event is waiting, none is in flight and the
    // retry time has come.
    if (!s.Started || !s.Measurement || s.Paused || s.Sending || s.Waiting.empty() ||
        std::chrono::steady_clock::now() < s.RetryAt)
        return;
    Engine::OrderedJson batch;
    batch["engine"] = CT_ENGINE_ID;
    batch["userId"] = s.UserId;
    batch["appVersion"] = Engine::AppVersion::Text();
    batch["events"] = Engine::OrderedJson::array({s.Waiting.front()});
    // Set before the post, so that a handler run during the call itself would not have its false
    // overwritten.
    s.Sending = true;
    const std::uint64_t generation = s.Generation;
    // The replace handler puts a substitute character where a text holds invalid UTF-8; the
    // default handler would throw.
    API::Instance().Telemetry_Post(
        "analytics/events", batch.dump(-1, ' ', false, Engine::OrderedJson::error_handler_t::replace),
        [generation](const std::string&)
        {
            State& now = S();
            now.Sending = false;
            now.RetryDelay = std::chrono::milliseconds(0);
            // With an unchanged generation the front is still the event that was sent, since
            // Enqueue only appends at the back.
            if (now.Generation == generation && !now.Waiting.empty())
                now.Waiting.pop_front();
            // Sends the next event straight away, so a backlog drains at the pace of the answers,
            // not of the frames.
            Pump();
        },
        [generation](std::int64_t code, const std::string& message)
        {
            State& now = S();
            now.Sending = false;
            if (!Retriable(code))
            {
                Engine::Log::Warning(
                    CT_TAG,
                    Engine::Format("attribution: the backend refused an event: {0} {1}", code, message));
                if (now.Generation == generation && !now.Waiting.empty())
                    now.Waiting.pop_front();
                return;
            }
            // The wait doubles with each failure in a row: 5, 10, 20, 40, 80, 160 seconds, then
            // 300, since 320 is over the cap. A success sets it back to zero.
            now.RetryDelay =
                now.RetryDelay.count() == 0 ? CT_FIRST_RETRY : std::min(now.RetryDelay * 2, CT_LONGEST_RETRY);
            now.RetryAt = std::chrono::steady_clock::now() + now.RetryDelay;
        });
}

std::size_t AttributionManager::PendingSends()
{
    return S().Sending ? 1 : 0;
}

void AttributionManager::SetConsentSource(std::function<Consent()> _source)
{
    S().ConsentSource = std::move(_source);
}

bool AttributionManager::IsStarted()
{
    return S().Started;
}

bool AttributionManager::IsMeasurementEnabled()
{
    return S().Measurement;
}

bool AttributionManager::IsPartnerSharingEnabled()
{
    return S().PartnerSharing;
}

std::size_t AttributionManager::WaitingEvents()
{
    return S().Waiting.size();
}

void AttributionManager::Reset()
{
    State& s = S();
    // A fresh State would start again at generation 0 and could match a handler from before the
    // reset. Going from 3 to 4 instead keeps such a late answer from popping a new event.
    const std::uint64_t generation = s.Generation + 1;
    s = State{};
    s.Generation = generation;
}

} // namespace SW::Appendix
