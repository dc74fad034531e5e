#pragma once

#include "Backend/RemoteConfigCatalog.hpp"
#include "Backend/Store.hpp"

#include <cstddef>
#include <string>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Backend
{

// The game's telemetry under "/v0": batches of analytics and attribution events, crash reports and
// the remote configuration. Registered after Service::Register, whose token check covers it.
//
//   GET  /v0/analytics/status  the batch limits; the game's analytics engine starts once it answers
//   POST /v0/analytics/events  {"engine", "userId", "appVersion", "events": [{"name", "loggedAt",
//                              "parameters", "userProperties"}]}: 201, or 400 and none kept
//   POST /v0/crashes           one crash report: 201 when kept, 200 when that report id was kept before
//   GET  /v0/config            {"values": {...}} from the --config file
class TelemetryService
{
public:
    // One batch must fit the protocol's 64 KiB body limit.
    static constexpr std::size_t CT_MAX_EVENTS_PER_BATCH = 100;
    static constexpr std::size_t CT_MAX_BATCH_BYTES = 60 * 1024;
    static constexpr std::size_t CT_MAX_NAME_BYTES = 40;
    static constexpr std::size_t CT_MAX_PARAMETERS = 25;
    static constexpr std::size_t CT_MAX_VALUE_BYTES = 100;
    static constexpr std::size_t CT_MAX_STACK_BYTES = 32 * 1024;
    static constexpr std::size_t CT_MAX_LOG_LINES = 64;
    static constexpr std::size_t CT_MAX_LOG_LINE_BYTES = 512;
    static constexpr std::size_t CT_MAX_CUSTOM_KEYS = 32;
    static constexpr std::size_t CT_MAX_CUSTOM_VALUE_BYTES = 256;

    TelemetryService(Store& store, const RemoteConfigCatalog& config);

    void Register(httplib::Server& server);

private:
    void GetAnalyticsStatus(const httplib::Request& request, httplib::Response& response);
    void PostAnalyticsEvents(const std::string& body, httplib::Response& response);
    void PostCrash(const std::string& body, httplib::Response& response);
    void GetConfig(const httplib::Request& request, httplib::Response& response);

    Store& m_store;
    const RemoteConfigCatalog& m_config;
};

} // namespace Backend
