#pragma once

#include "Backend/LevelCatalog.hpp"
#include "Backend/ScoreChecksum.hpp"
#include "Backend/Store.hpp"

#include <functional>
#include <string>

namespace httplib
{
// References to these types are enough for the declarations below, so forward declarations keep
// the httplib header out of every file that includes this one.
class Server;
class ContentReader;
struct Request;
struct Response;
} // namespace httplib

namespace Backend
{

// The game's REST protocol under "/v0": routes, the access check, body checks and answer shapes.
class Service
{
public:
    // 64 * 1024 is 65536 bytes.
    static constexpr std::size_t CT_MAX_BODY_BYTES = 64 * 1024;
    static constexpr std::int64_t CT_LEADERBOARD_ROWS = 100;
    static constexpr std::int64_t CT_MAX_TEAMS_PER_LIST = 100;

    Service(Store& store, const LevelCatalog& levels, const ScoreChecksum& checksum, std::string token);

    // Adds the routes, the token check in front of them and the request log line.
    void Register(httplib::Server& server);

    // Constant-time comparison of the bearer token.
    bool IsAuthorized(const httplib::Request& request) const;

    // For routes registered beside these ones (after Register, so the token check covers them):
    // refusals and storage failures become answers as here, and bodies stop at the same limit.
    using RouteHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using BodyRouteHandler = std::function<void(const std::string&, httplib::Response&)>;
    using ReaderRouteHandler =
        std::function<void(const httplib::Request&, httplib::Response&, const httplib::ContentReader&)>;
    static RouteHandler GuardedRoute(RouteHandler handler);
    static ReaderRouteHandler BodyRoute(BodyRouteHandler handler);
    static void SendJsonAnswer(httplib::Response& response, int status, const Engine::OrderedJson& body);

private:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using BodyHandler = std::function<void(const std::string&, httplib::Response&)>;
    // Static, so it works from its arguments alone and cannot reach the store or the token digest.
    static void RunGuarded(const httplib::Request& request, httplib::Response& response,
                           const std::function<void()>& work);
    static Handler Guarded(Handler handler);

    void GetLevel(const httplib::Request& request, httplib::Response& response);
    void PostPlayer(const std::string& body, httplib::Response& response);
    void GetPlayer(const httplib::Request& request, httplib::Response& response);
    void PostScore(const std::string& body, httplib::Response& response);
    void GetPlayerLeaderboard(const httplib::Request& request, httplib::Response& response);
    void GetTeamLeaderboard(const httplib::Request& request, httplib::Response& response);
    void PostTeam(const std::string& body, httplib::Response& response);
    void GetTeam(const httplib::Request& request, httplib::Response& response);
    void ListTeams(const httplib::Request& request, httplib::Response& response);
    void SearchTeams(const httplib::Request& request, httplib::Response& response);
    void PostTeamAction(const std::string& body, httplib::Response& response, bool join);
    void PostTeamTransfer(const std::string& body, httplib::Response& response);
    void PostLifeRequest(const std::string& body, httplib::Response& response);
    void PostLifeSend(const std::string& body, httplib::Response& response);
    void PostLifeRetrieve(const std::string& body, httplib::Response& response);
    void PostLevelStatistics(const std::string& body, httplib::Response& response);
    void PostLevelFeedback(const std::string& body, httplib::Response& response);

    // These three are references, not copies: the objects passed to the constructor must outlive
    // the service.
    Store& m_store;
    const LevelCatalog& m_levels;
    const ScoreChecksum& m_checksum;
    Engine::Bytes m_tokenDigest;
};

} // namespace Backend
