/*
 * Checks what the game posts as analytics batches and crash reports, hands accepted ones to the
 * store, and answers the batch limits and the remote configuration. Register ties the handlers to
 * their routes. Both POST handlers take the same path: read the top-level members through
 * JsonBody, ask Ok() once, check the nested values by hand, then make a single store call stamped
 * with the server's time. A failed check leaves by throwing ApiError before that call, so nothing
 * of a refused body is stored. The handlers keep no state between requests beyond the references
 * to the store and the catalog.
 */
#include "Backend/TelemetryService.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/JsonBody.hpp"
#include "Backend/Service.hpp"
#include "Engine/Core/Clock.hpp"

#include <cmath>
#include <httplib.h>
#include <limits>

namespace Backend
{
namespace
{
using Presence = JsonBody::Presence;
constexpr auto Required = Presence::Required;
constexpr auto Optional = Presence::Optional;
// Both POST handlers use this bound, so a user id that fits an event batch also fits a crash
// report.
constexpr std::size_t CT_ID_BYTES = 128;

// Event and parameter names as the analytics services take them: a letter, then letters, digits
// and underscores.
bool IsName(std::string_view name, std::size_t maxBytes)
{
    // The empty test must come first: front() below is undefined on an empty string.
    if (name.empty() || name.size() > maxBytes)
    {
        return false;
    }
    // Plain ASCII ranges do not depend on the locale, and bytes of multi-byte UTF-8 letters fall
    // outside them. Every accepted character is therefore one byte, so maxBytes is also the length
    // in characters.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name.front()))
    {
        return false;
    }
    // "level_2" passes; "2level" and "_level" already failed on the first letter, and "level-2"
    // fails here.
    for (const char c : name)
    {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_')
        {
            return false;
        }
    }
    return true;
}

// An object of named scalar values; the reason it is refused, or empty.
std::string CheckValues(const Engine::Json& object, std::string_view what)
{
    // Arrays have a size and items too, so the type has to be settled before either is used.
    if (!object.is_object())
    {
        return std::string(what) + " must be an object";
    }
    if (object.size() > TelemetryService::CT_MAX_PARAMETERS)
    {
        return std::string(what) + " has more than " + std::to_string(TelemetryService::CT_MAX_PARAMETERS) +
               " entries";
    }
    for (const auto& [key, value] : object.items())
    {
        if (!IsName(key, TelemetryService::CT_MAX_NAME_BYTES))
        {
            return std::string(what) + " name '" + key.substr(0, 64) + "' is not a valid name";
        }
        // is_string() must stay in front: get_ref throws on another type. The size is in bytes, so
        // an accented letter in UTF-8 counts as two or more.
        const bool text = value.is_string() &&
                          value.get_ref<const std::string&>().size() <= TelemetryService::CT_MAX_VALUE_BYTES;
        const bool number = value.is_number() && std::isfinite(value.get<double>());
        if (!text && !number && !value.is_boolean())
        {
            // The key can be quoted whole here because it has passed IsName and is short. Null,
            // arrays and nested objects end up here, being none of the three accepted kinds.
            return std::string(what) + " '" + key + "' must be a text of at most " +
                   std::to_string(TelemetryService::CT_MAX_VALUE_BYTES) + " bytes, a number or true/false";
        }
    }
    return {};
}

// Follows the convention of CheckValues: an empty result means accepted. An empty array passes, as
// does an empty text in it.
std::string CheckTexts(const Engine::Json& value, std::size_t maxCount, std::size_t maxBytes,
                       std::string_view what)
{
    if (!value.is_array() || value.size() > maxCount)
    {
        return std::string(what) + " must be an array of at most " + std::to_string(maxCount) + " texts";
    }
    for (const auto& entry : value)
    {
        if (!entry.is_string() || entry.get_ref<const std::string&>().size() > maxBytes)
        {
            return std::string(what) + " must hold texts of at most " + std::to_string(maxBytes) + " bytes";
        }
    }
    return {};
}
} // namespace

// Only references are kept, so the store and the catalog must outlive this object.
TelemetryService::TelemetryService(Store& store, const RemoteConfigCatalog& config)
    : m_store(store), m_config(config)
{
}

// The routes capture `this`, so the service must stay alive and at the same address for as long as
// the server can call them.
void TelemetryService::Register(httplib::Server& server)
{
    auto bind = [this](void (TelemetryService::*method)(const httplib::Request&, httplib::Response&))
    {
        return Service::GuardedRoute(
            [this, method](const httplib::Request& request, httplib::Response& response)
            { (this->*method)(request, response); });
    };
    // The POST handlers get the body as text instead of the request, hence a second binder around
    // BodyRoute.
    auto bindPost = [this](void (TelemetryService::*method)(const std::string&, httplib::Response&))
    {
        return Service::BodyRoute([this, method](const std::string& text, httplib::Response& response)
                                  { (this->*method)(text, response); });
    };
    server.Get("/v0/analytics/status", bind(&TelemetryService::GetAnalyticsStatus));
    server.Post("/v0/analytics/events", bindPost(&TelemetryService::PostAnalyticsEvents));
    server.Post("/v0/crashes", bindPost(&TelemetryService::PostCrash));
    server.Get("/v0/config", bind(&TelemetryService::GetConfig));
}

// Reports the same constants that PostAnalyticsEvents enforces, so the two cannot drift apart.
void TelemetryService::GetAnalyticsStatus(const httplib::Request&, httplib::Response& response)
{
    Engine::OrderedJson status;
    status["maxEvents"] = CT_MAX_EVENTS_PER_BATCH;
    status["maxBytes"] = CT_MAX_BATCH_BYTES;
    Service::SendJsonAnswer(response, 200, status);
}

void TelemetryService::PostAnalyticsEvents(const std::string& text, httplib::Response& response)
{
    // Checked before parsing, so an oversized body costs no parse: 61440 bytes pass, 61441 are
    // answered with 413.
    if (text.size() > CT_MAX_BATCH_BYTES)
    {
        throw ApiError(413, "batch larger than " + std::to_string(CT_MAX_BATCH_BYTES) + " bytes");
    }
    JsonBody body(text);
    AnalyticsBatch batch;
    batch.Engine = body.Text("engine", Required, 32, true);
    batch.UserId = body.Text("userId", Optional, CT_ID_BYTES);
    batch.AppVersion = body.Text("appVersion", Optional, 32);
    // Dereference `events` only after the Ok() check below, which covers all the reads above at
    // once.
    const auto* events = body.Array("events", Required, CT_MAX_EVENTS_PER_BATCH);
    if (!body.Ok())
    {
        throw ApiError::BadRequest(body.Reason());
    }
    if (!IsName(batch.Engine, 32))
    {
        throw ApiError::BadRequest("member 'engine' is not a valid engine id");
    }
    if (events->empty())
    {
        throw ApiError::BadRequest("member 'events' is empty");
    }
    for (std::size_t i = 0; i < events->size(); ++i)
    {
        const auto& event = (*events)[i];
        const std::string at = "event " + std::to_string(i) + ": ";
        if (!event.is_object())
        {
            throw ApiError::BadRequest(at + "must be an object");
        }
        AnalyticsEventRecord record;
        const auto name = event.find("name");
        if (name == event.end() || !name->is_string() ||
            !IsName(name->get_ref<const std::string&>(), CT_MAX_NAME_BYTES))
        {
            throw ApiError::BadRequest(at + "'name' must be a letter, then letters, digits or _, at most " +
                                       std::to_string(CT_MAX_NAME_BYTES) + " in all");
        }
        record.Name = name->get<std::string>();
        // Zero and fractions pass, negative values do not. The value comes from the game's clock,
        // so it is not compared with the server's.
        const auto loggedAt = event.find("loggedAt");
        if (loggedAt == event.end() || !loggedAt->is_number() || !std::isfinite(loggedAt->get<double>()) ||
            loggedAt->get<double>() < 0.0)
        {
            throw ApiError::BadRequest(at + "'loggedAt' must be Unix seconds");
        }
        record.LoggedAt = loggedAt->get<double>();
        // Pairs each optional member with the field it fills. An absent member leaves the field's
        // default "{}", so the store gets an object text either way; an explicit null is present
        // and is refused by CheckValues.
        for (const auto& [member, out] :
             {std::pair<const char*, std::string*>{"parameters", &record.Parameters},
              std::pair<const char*, std::string*>{"userProperties", &record.UserProperties}})
        {
            const auto found = event.find(member);
            if (found == event.end())
            {
                continue;
            }
            if (const auto reason = CheckValues(*found, member); !reason.empty())
            {
                throw ApiError::BadRequest(at + reason);
            }
            *out = found->dump();
        }
        // The move has to follow the loop above, which writes into the record through pointers.
        batch.Events.push_back(std::move(record));
    }
    m_store.AddAnalyticsEvents(batch, Engine::Clock::NowUnix());
    Engine::OrderedJson answer;
    answer["accepted"] = batch.Events.size();
    Service::SendJsonAnswer(response, 201, answer);
}

void TelemetryService::PostCrash(const std::string& text, httplib::Response& response)
{
    JsonBody body(text);
    CrashReportRecord report;
    report.ReportId = body.Text("reportId", Required, 64, true);
    report.UserId = body.Text("userId", Optional, CT_ID_BYTES);
    report.AppVersion = body.Text("appVersion", Optional, 32);
    report.Kind = body.Text("kind", Required, 16, true);
    report.Reason = body.Text("reason", Optional, 256);
    report.CrashedAt = body.Int("crashedAt", Required, 0, std::numeric_limits<std::int64_t>::max());
    // The result is dropped on purpose: the read only checks type and size, and the text itself is
    // stored as part of Body.
    body.Text("stackTrace", Optional, CT_MAX_STACK_BYTES);
    if (!body.Ok())
    {
        throw ApiError::BadRequest(body.Reason());
    }
    if (report.Kind != "signal" && report.Kind != "exception")
    {
        throw ApiError::BadRequest("member 'kind' must be \"signal\" or \"exception\"");
    }
    const auto& root = body.Root();
    if (const auto log = root.find("log"); log != root.end())
    {
        if (const auto reason = CheckTexts(*log, CT_MAX_LOG_LINES, CT_MAX_LOG_LINE_BYTES, "member 'log'");
            !reason.empty())
        {
            throw ApiError::BadRequest(reason);
        }
    }
    if (const auto keys = root.find("customKeys"); keys != root.end())
    {
        bool ok = keys->is_object() && keys->size() <= CT_MAX_CUSTOM_KEYS;
        // When the type or count is already wrong the loop starts at the end and never runs;
        // otherwise it stops at the first bad entry. One message covers every case.
        for (auto it = ok ? keys->begin() : keys->end(); ok && it != keys->end(); ++it)
        {
            ok = IsName(it.key(), CT_MAX_NAME_BYTES) && it->is_string() &&
                 it->get_ref<const std::string&>().size() <= CT_MAX_CUSTOM_VALUE_BYTES;
        }
        if (!ok)
        {
            throw ApiError::BadRequest("member 'customKeys' must map at most " +
                                       std::to_string(CT_MAX_CUSTOM_KEYS) + " names to texts of at most " +
                                       std::to_string(CT_MAX_CUSTOM_VALUE_BYTES) + " bytes");
        }
    }
    report.Body = root.dump();
    // A repeated report id is a success too, so a client that sends again after a lost answer sees
    // a 2xx either way.
    const bool added = m_store.AddCrashReport(report, Engine::Clock::NowUnix());
    Service::SendJsonAnswer(response, added ? 201 : 200, Engine::OrderedJson::object());
}

void TelemetryService::GetConfig(const httplib::Request&, httplib::Response& response)
{
    response.status = 200;
    response.set_content(m_config.Answer(), "application/json");
}

} // namespace Backend
