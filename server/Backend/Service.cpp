/*
 * Serves the game's HTTP API over a Store, a level catalog and a score checksum. Register installs
 * the token check, error bodies, logging and routes. A request passes the token check first; a
 * POST body is then read up to a limit, and the handler runs inside RunGuarded, which turns
 * exceptions into JSON error answers. Handlers share one pattern: read the members, call Check,
 * then call the store, so that no malformed input reaches it. The start time kept per thread links
 * the token check with the log line.
 */
#include "Backend/Service.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/DatabaseError.hpp"
#include "Backend/HttpServer.hpp"
#include "Backend/JsonBody.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"

#include <charconv>
#include <chrono>
#include <httplib.h>
#include <openssl/crypto.h>

namespace Backend
{
namespace
{
constexpr std::string_view CT_LOG_TAG = "[Server]";
constexpr const char* CT_JSON = "application/json";

using Presence = JsonBody::Presence;
constexpr auto Required = Presence::Required;
constexpr auto Optional = Presence::Optional;
constexpr std::size_t CT_ID_BYTES = 128;
constexpr std::int64_t CT_INT32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t CT_INT32_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t CT_MAX_LEVEL = 100000;

// Start of the request being served by this worker thread, for the log line.
thread_local std::chrono::steady_clock::time_point t_requestStart{};

void SendJson(httplib::Response& response, int status, const Engine::OrderedJson& body)
{
    response.status = status;
    response.set_content(body.dump(), CT_JSON);
}

// Errors leave as {"error": reason}. The text goes to the client as it stands, so callers pass
// fixed wording for internal failures and log the details instead.
void SendError(httplib::Response& response, int status, const std::string& reason)
{
    Engine::OrderedJson body;
    body["error"] = reason;
    SendJson(response, status, body);
}

// Sends {} rather than no bytes, so the client can parse the answer as JSON.
void SendEmpty(httplib::Response& response, int status)
{
    SendJson(response, status, Engine::OrderedJson::object());
}

// Throws when the text cannot be used as a body at all; faults in single members are found by the
// later reads and thrown by Check. Call it inside RunGuarded, which turns the exception into a
// 400.
JsonBody ReadBody(const std::string& text)
{
    JsonBody body(text);
    if (!body.Ok())
    {
        throw ApiError::BadRequest(body.Reason());
    }
    return body;
}

// Reads the body into `text`, stopping as soon as it passes the limit. False, with the answer
// set, when the body is too large or did not arrive in time.
bool ReadLimitedBody(const httplib::Request& request, const httplib::ContentReader& reader,
                     httplib::Response& response, std::string& text)
{
    constexpr std::size_t limit = Service::CT_MAX_BODY_BYTES;
    // The declared length serves only to refuse early and to reserve memory. The count kept while
    // reading is what enforces the limit, since a chunked body declares no length.
    if (request.has_header("Content-Length"))
    {
        const std::string length = request.get_header_value("Content-Length");
        std::uint64_t declared = 0;
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), declared);
        // The whole value must be an unsigned number: "12x", "-1" and an empty value all get 400.
        if (error != std::errc() || end != length.data() + length.size())
        {
            SendError(response, 400, "bad Content-Length");
            return false;
        }
        if (declared > limit)
        {
            SendError(response, 413, "body too large");
            return false;
        }
        text.reserve(static_cast<std::size_t>(declared));
    }
    bool tooLarge = false;
    const bool complete = reader(
        [&](const char* data, std::size_t size)
        {
            // text never grows past limit, so the subtraction cannot wrap, as adding the two sizes
            // might. With a limit of 65536 and 60000 bytes held, 5536 more fit and a piece of 6000
            // stops the read.
            if (size > limit - text.size())
            {
                tooLarge = true;
                return false;
            }
            text.append(data, size);
            return true;
        });
    // Returning false from the receiver also makes the read incomplete, so this test must come
    // before the one for complete, or an oversized body would be answered 400. The status can
    // already be 413 when the library applied the payload limit set in Register.
    if (tooLarge || response.status == 413)
    {
        SendError(response, 413, "body too large");
        return false;
    }
    if (!complete)
    {
        SendError(response, 400, "body incomplete or sent too slowly");
        return false;
    }
    return true;
}

// Must run after the last member is read and before any value is used: a failed read marks the
// body and does its harm only if this call is left out.
void Check(const JsonBody& body)
{
    if (!body.Ok())
    {
        throw ApiError::BadRequest(body.Reason());
    }
}

// Group 0 is the whole matched path, so index counts from 1. A group the route lacks reads as
// empty and is answered 400 like an empty one. The length is in bytes, and 128 still passes.
std::string PathValue(const httplib::Request& request, std::size_t index, std::string_view what)
{
    std::string value = index < request.matches.size() ? request.matches[index].str() : std::string();
    if (value.empty() || value.size() > CT_ID_BYTES)
    {
        throw ApiError::BadRequest(std::string(what) + " is missing or too long");
    }
    return value;
}

// Both ends of the range are allowed, and the whole segment must be the number: "12abc" and a
// value too big for 64 bits are refused. The empty text is tested too, because some routes match
// an empty segment.
std::int64_t PathInt(const httplib::Request& request, std::size_t index, std::string_view what,
                     std::int64_t min, std::int64_t max)
{
    const std::string text = index < request.matches.size() ? request.matches[index].str() : std::string();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
    {
        throw ApiError::BadRequest(std::string(what) + " must be an integer from " + std::to_string(min) +
                                   " to " + std::to_string(max));
    }
    return value;
}

// Changes ASCII letters only, whatever the locale, so "de" becomes "DE" and other bytes stay.
// PostScore and GetPlayerLeaderboard both use it, so a score sent under "de" is found when asking
// for "DE"; keep the two in step.
std::string UpperCountry(std::string country)
{
    for (char& c : country)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return country;
}

// Marks the body as failed at the first entry without an integer ts and type, and leaves the
// throwing to Check. ts may take 64 bits, type 32. The entries themselves are not copied out.
void CheckTimedActions(JsonBody& body, const char* key)
{
    const auto* actions = body.Array(key, Required, 1000);
    if (!actions)
    {
        // Without an array there is nothing to walk; the caller still has to call Check.
        return;
    }
    for (const auto& action : *actions)
    {
        const auto ts = Engine::JsonUtil::Get<std::int64_t>(action, "ts");
        const auto type = Engine::JsonUtil::Get<std::int32_t>(action, "type");
        if (!ts || !type)
        {
            body.Fail(std::string("member '") + key + "' must hold {\"ts\", \"type\"} integer pairs");
            return;
        }
    }
}
} // namespace

// Hashes the token once here, so IsAuthorized compares digests and needs no plain token.
Service::Service(Store& store, const LevelCatalog& levels, const ScoreChecksum& checksum, std::string token)
    : m_store(store), m_levels(levels), m_checksum(checksum), m_tokenDigest(Engine::Crypto::Sha256(token))
{
}

// The scheme is matched without regard to case, its one space included, and everything after those
// 7 characters is hashed: "BEARER abc" gives the digest of "abc". A further space would count as
// part of the token. A missing header reads as empty and fails the length test.
bool Service::IsAuthorized(const httplib::Request& request) const
{
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() < scheme.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i)
    {
        // tolower needs a value in the range of unsigned char; a plain char above 127 may be
        // negative, which is undefined behaviour.
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i])
        {
            return false;
        }
    }
    // Digests have one length whatever was sent, so the comparison takes the same time for every guess.
    const auto digest = Engine::Crypto::Sha256(std::string_view(header).substr(scheme.size()));
    return CRYPTO_memcmp(digest.data(), m_tokenDigest.data(), digest.size()) == 0;
}

// Runs one handler and makes the answer for whatever it throws. An ApiError supplies its own
// status and text; storage and other failures are logged in detail, while the client sees only a
// fixed text. Handlers may therefore throw at any point before they set their answer.
void Service::RunGuarded(const httplib::Request& request, httplib::Response& response,
                         const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (const ApiError& e)
    {
        SendError(response, e.Status(), e.what());
    }
    catch (const DatabaseError& e)
    {
        if (e.IsUnavailable())
        {
            // The database is away or busy: the client may try again; the next request reconnects.
            Engine::Log::Warning(CT_LOG_TAG,
                                 Engine::Format("storage unavailable on {0}: {1}", request.path, e.what()));
            response.set_header("Retry-After", "1");
            SendError(response, 503, "storage unavailable");
            return;
        }
        Engine::Log::Error(CT_LOG_TAG, Engine::Format("storage failure on {0}: {1}", request.path, e.what()));
        SendError(response, 500, "storage failure");
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error(CT_LOG_TAG, Engine::Format("failure on {0}: {1}", request.path, e.what()));
        SendError(response, 500, "internal error");
    }
}

// The returned callable owns the handler, and several worker threads may call it at once, so a
// handler must keep no unguarded state. The inner lambda can borrow request and response because
// RunGuarded finishes before the call returns.
Service::Handler Service::Guarded(Handler handler)
{
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response)
    { RunGuarded(request, response, [&] { handler(request, response); }); };
}

// The installed callbacks hold this, so the service must outlive the server's use of them. Call it
// before the server starts to listen, as the routes and hooks are not guarded against requests in
// progress.
void Service::Register(httplib::Server& server)
{
    server.set_payload_max_length(CT_MAX_BODY_BYTES);
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response)
        {
            t_requestStart = std::chrono::steady_clock::now();
            // Runs before a route is chosen, so a request without the token gets 401 even for a
            // path that does not exist, and its body is not read.
            if (!IsAuthorized(request))
            {
                response.set_header("WWW-Authenticate", "Bearer");
                SendError(response, 401, "missing or wrong access token");
                // Whatever body came with it stays unread, so the connection cannot carry another request.
                HttpServer::CloseAfterAnswer();
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response)
        {
            // Answers made by SendError already have a body and pass unchanged. Only refusals the
            // library makes itself, such as 404 for an unmatched path, arrive empty and get the
            // same JSON form here.
            if (response.body.empty())
            {
                SendError(response, response.status,
                          response.status == 404   ? "no such endpoint"
                          : response.status == 413 ? "body too large"
                                                   : "request refused");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Only the method, the path without its query, the status and the time: never headers or bodies.
    server.set_logger(
        [](const httplib::Request& request, const httplib::Response& response)
        {
            double ms = 0.0;
            // A request refused before the token check never sets the start. Since the value is
            // cleared after each use, such a request logs 0.00 ms instead of a time counted from
            // an earlier request on the same thread.
            if (t_requestStart != std::chrono::steady_clock::time_point{})
            {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               t_requestStart)
                         .count();
                t_requestStart = {};
            }
            char elapsed[32];
            std::snprintf(elapsed, sizeof(elapsed), "%.2f", ms);
            Engine::Log::Info(CT_LOG_TAG, Engine::Format("{0} {1} {2} {3} ms", request.method, request.path,
                                                         response.status, elapsed));
        });

    // Turns a member function into a guarded route handler, so the methods below can throw
    // ApiError freely.
    auto bind = [this](void (Service::*method)(const httplib::Request&, httplib::Response&))
    {
        return Guarded([this, method](const httplib::Request& request, httplib::Response& response)
                       { (this->*method)(request, response); });
    };
    // Bodies are read here rather than by the library, so that every body, chunked or not, stops
    // at the limit as it arrives.
    auto post = [](BodyHandler handler)
    {
        return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                              const httplib::ContentReader& reader)
        {
            std::string text;
            // ReadLimitedBody has already set the error answer. The rest of the body may still be
            // on its way, and on a kept connection it would be taken for the start of the next
            // request, so the connection is closed.
            if (!ReadLimitedBody(request, reader, response, text))
            {
                HttpServer::CloseAfterAnswer();
                return;
            }
            RunGuarded(request, response, [&] { handler(text, response); });
        };
    };
    // Copies post instead of referring to it, because post is a local of Register.
    auto bindPost = [this, post](void (Service::*method)(const std::string&, httplib::Response&))
    {
        return post([this, method](const std::string& text, httplib::Response& response)
                    { (this->*method)(text, response); });
    };

    // The * lets an empty rank through to PathInt, which answers 400 with the allowed range; with
    // + the path would match no route and give 404.
    server.Get(R"(/v0/levels/rank/([^/]*))", bind(&Service::GetLevel));
    server.Post("/v0/players", bindPost(&Service::PostPlayer));
    server.Get(R"(/v0/players/([^/]+))", bind(&Service::GetPlayer));
    server.Post("/v0/scores", bindPost(&Service::PostScore));
    server.Get(R"(/v0/scores/([^/]+)/monthly/player/([^/]+))", bind(&Service::GetPlayerLeaderboard));
    server.Get(R"(/v0/scores/monthly/teams/([^/]*))", bind(&Service::GetTeamLeaderboard));
    server.Post("/v0/teams", bindPost(&Service::PostTeam));
    server.Get(R"(/v0/teams/list/([^/]*))", bind(&Service::ListTeams));
    // Must stay ahead of the /v0/teams/([^/]+) route: patterns are tried in the order they are
    // added, and that one would take "search" for a team id. The list route has one more slash and
    // cannot clash.
    server.Get("/v0/teams/search", bind(&Service::SearchTeams));
    server.Get(R"(/v0/teams/([^/]+))", bind(&Service::GetTeam));
    // Join and leave take the same two ids, so one method serves both and the flag picks the
    // action.
    server.Post("/v0/teams/join", post([this](const std::string& text, httplib::Response& response)
                                       { PostTeamAction(text, response, true); }));
    server.Post("/v0/teams/leave", post([this](const std::string& text, httplib::Response& response)
                                        { PostTeamAction(text, response, false); }));
    server.Post("/v0/teams/transfer", bindPost(&Service::PostTeamTransfer));
    server.Post("/v0/teams/lifes/request", bindPost(&Service::PostLifeRequest));
    server.Post("/v0/teams/lifes/send", bindPost(&Service::PostLifeSend));
    server.Post("/v0/teams/lifes/retrieve", bindPost(&Service::PostLifeRetrieve));
    server.Post("/v0/statistics/level", bindPost(&Service::PostLevelStatistics));
    server.Post("/v0/feedbacks/level", bindPost(&Service::PostLevelFeedback));
}

// An unusable rank or a missing version gives 400, while a level the catalog does not find gives
// 204, which is no error.
void Service::GetLevel(const httplib::Request& request, httplib::Response& response)
{
    const auto rank = PathInt(request, 1, "rank", 1, CT_INT32_MAX);
    if (!request.has_param("version") || request.get_param_value("version").empty())
    {
        throw ApiError::BadRequest("missing query value 'version'");
    }
    const auto* level = m_levels.Find(request.get_param_value("version"), rank);
    if (!level)
    {
        // Past the last level of that content version.
        response.status = 204;
        return;
    }
    response.status = 200;
    // The catalog holds the level as finished JSON text, so it goes out without being parsed or
    // written again.
    response.set_content(*level, CT_JSON);
}

// Creates or updates a player in one call and tells the two apart by status: 201 for a new player,
// 200 for a known one. The player the store returns is the body either way.
void Service::PostPlayer(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    PlayerFields fields;
    fields.UserId = body.Text("userId", Required, CT_ID_BYTES, true);
    fields.Lang = body.Text("lang", Optional, 16);
    fields.Country = body.Text("country", Optional, 16);
    fields.Name = body.Text("name", Optional, 128);
    fields.Idfa = body.Text("idfa", Optional, CT_ID_BYTES);
    fields.Idfv = body.Text("idfv", Optional, CT_ID_BYTES);
    fields.Gaid = body.Text("gaid", Optional, CT_ID_BYTES);
    fields.RegistrationToken = body.Text("registrationToken", Optional, 4096);
    Check(body);
    const auto upserted = m_store.UpsertPlayer(fields, Engine::Clock::NowUnix());
    SendJson(response, upserted.Created ? 201 : 200, upserted.Player);
}

// Throws for an unknown id, so the 404 goes through RunGuarded like other errors.
void Service::GetPlayer(const httplib::Request& request, httplib::Response& response)
{
    auto player = m_store.GetPlayer(PathValue(request, 1, "user id"));
    if (!player)
    {
        throw ApiError::NotFound("unknown player");
    }
    SendJson(response, 200, *player);
}

// Checks in order of cost and meaning: the members first (400), then the checksum (403), then the
// score against what the level can yield (400). Only a score that passes all three reaches the
// store.
void Service::PostScore(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    const auto userId = body.Text("userId", Required, CT_ID_BYTES, true);
    const auto country = UpperCountry(body.Text("country", Optional, 16));
    const auto score = body.Int("score", Required, 0, CT_INT32_MAX);
    const auto level = body.Int("level", Required, 1, CT_MAX_LEVEL);
    const auto checksum = body.Text("checksum", Required, 256, true);
    Check(body);
    // Read once, so the clock test and the stored receive time use the same moment.
    const auto now = Engine::Clock::NowUnix();
    std::string reason;
    // With the allowed skew of 300 seconds, a moment 400 seconds behind or ahead of now is
    // refused, and reason becomes the text of the 403.
    const auto timestamp = m_checksum.TryVerify(checksum, now, reason);
    if (!timestamp)
    {
        throw ApiError::Forbidden(reason);
    }
    // One forged score would otherwise top every board for the month.
    if (const auto most = m_levels.MostStars(level); score > most)
    {
        throw ApiError::BadRequest("member 'score' is above the " + std::to_string(most) + " stars level " +
                                   std::to_string(level) + " can yield");
    }
    // The sender's moment goes along with now because the store uses it to refuse a second score
    // with the same moment for the same player.
    m_store.AddScore(userId, country, score, level, *timestamp, now);
    SendEmpty(response, 201);
}

// Ranks the player in the current month by the server's clock, either worldwide or within one
// country.
void Service::GetPlayerLeaderboard(const httplib::Request& request, httplib::Response& response)
{
    const auto scope = PathValue(request, 1, "country");
    const auto userId = PathValue(request, 2, "user id");
    // PathValue allows 128 bytes; a country is held to the 16 that PostScore accepts, as no longer
    // one can have scores.
    if (scope != "World" && scope.size() > 16)
    {
        throw ApiError::BadRequest("country code is too long");
    }
    // An empty country stands for the whole world in the store call. Only the exact spelling
    // "World" selects it; "world" is upper-cased and looked up as a country.
    const std::string country = scope == "World" ? std::string() : UpperCountry(scope);
    SendJson(response, 200,
             m_store.PlayerLeaderboard(Store::MonthOf(Engine::Clock::NowUnix()), country, userId,
                                       CT_LEADERBOARD_ROWS));
}

void Service::GetTeamLeaderboard(const httplib::Request& request, httplib::Response& response)
{
    // A player without a team asks with an empty id and gets the table without a team rank.
    const std::string teamId = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    // PathValue cannot be used here because it refuses an empty id, so the length limit is applied
    // by hand.
    if (teamId.size() > CT_ID_BYTES)
    {
        throw ApiError::BadRequest("team id is too long");
    }
    SendJson(response, 200,
             m_store.TeamLeaderboard(Store::MonthOf(Engine::Clock::NowUnix()), teamId, CT_LEADERBOARD_ROWS));
}

// Creates a team and answers 201 with what the store returns. A missing minimumLevel becomes 1,
// the lowest level allowed.
void Service::PostTeam(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    TeamFields fields;
    fields.Name = body.Text("name", Required, 64, true);
    fields.LeaderId = body.Text("leaderId", Required, CT_ID_BYTES, true);
    fields.Description = body.Text("description", Optional, 512);
    fields.MinimumLevel = body.Int("minimumLevel", Optional, 1, CT_MAX_LEVEL, 1);
    fields.Avatar = body.Text("avatar", Optional, CT_ID_BYTES);
    Check(body);
    // A name of spaces alone counts as text for the required check above, so it has to be trimmed
    // to be recognised as blank. The trimmed copy is only tested; fields.Name stays as sent.
    if (Store::Trim(fields.Name).empty())
    {
        throw ApiError::BadRequest("member 'name' must not be blank");
    }
    SendJson(response, 201, m_store.CreateTeam(fields, Engine::Clock::NowUnix()));
}

void Service::GetTeam(const httplib::Request& request, httplib::Response& response)
{
    auto team = m_store.GetTeam(PathValue(request, 1, "team id"));
    if (!team)
    {
        throw ApiError::NotFound("unknown team");
    }
    SendJson(response, 200, *team);
}

void Service::ListTeams(const httplib::Request& request, httplib::Response& response)
{
    const auto maxCount = PathInt(request, 1, "count", 1, CT_INT32_MAX);
    // A count above the cap is lowered, not refused, so a client may ask for a huge number and get
    // a shorter list. Zero and negative counts are already refused by PathInt.
    SendJson(response, 200, m_store.ListTeams(std::min(maxCount, CT_MAX_TEAMS_PER_LIST)));
}

// A missing name reads as empty and fails the same test as a blank one. The limit of 64 counts
// bytes of the untrimmed term, which is also what the store receives.
void Service::SearchTeams(const httplib::Request& request, httplib::Response& response)
{
    const std::string term = request.has_param("name") ? request.get_param_value("name") : std::string();
    if (Store::Trim(term).empty() || term.size() > 64)
    {
        throw ApiError::BadRequest("query value 'name' must hold 1 to 64 characters");
    }
    SendJson(response, 200, m_store.SearchTeams(term, CT_MAX_TEAMS_PER_LIST));
}

void Service::PostTeamAction(const std::string& text, httplib::Response& response, bool join)
{
    auto body = ReadBody(text);
    const auto userId = body.Text("userId", Required, CT_ID_BYTES, true);
    const auto teamId = body.Text("teamId", Required, CT_ID_BYTES, true);
    Check(body);
    if (join)
    {
        m_store.JoinTeam(userId, teamId);
        // The team is read in a second call, so it shows the new member and any change made since.
        // Should the team be gone by then, the answer is {} with 200, because the join itself
        // succeeded.
        SendJson(response, 200, m_store.GetTeam(teamId).value_or(Engine::OrderedJson::object()));
    }
    else
    {
        m_store.LeaveTeam(userId, teamId);
        SendEmpty(response, 200);
    }
}

// Moves a player with one store call instead of a leave followed by a join, so a refused join
// cannot leave this handler with a player who has already left. The answer is the new team, or {}
// if it cannot be read any more.
void Service::PostTeamTransfer(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    const auto userId = body.Text("userId", Required, CT_ID_BYTES, true);
    const auto oldTeamId = body.Text("oldTeamId", Required, CT_ID_BYTES, true);
    const auto newTeamId = body.Text("newTeamId", Required, CT_ID_BYTES, true);
    Check(body);
    m_store.TransferTeam(userId, oldTeamId, newTeamId);
    SendJson(response, 200, m_store.GetTeam(newTeamId).value_or(Engine::OrderedJson::object()));
}

void Service::PostLifeRequest(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    const auto userId = body.Text("userId", Required, CT_ID_BYTES, true);
    const auto teamId = body.Text("teamId", Required, CT_ID_BYTES, true);
    Check(body);
    const bool created = m_store.RequestLife(userId, teamId, Engine::Clock::NowUnix());
    // 201 means a new request was recorded; 200 means the store accepted the call without creating
    // one, so a client may repeat it without treating that as an error.
    SendEmpty(response, created ? 201 : 200);
}

void Service::PostLifeSend(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    const auto senderId = body.Text("senderId", Required, CT_ID_BYTES, true);
    const auto recipientId = body.Text("recipientId", Required, CT_ID_BYTES, true);
    const auto teamId = body.Text("teamId", Required, CT_ID_BYTES, true);
    Check(body);
    // Who may send to whom is not checked here; a refusal has to come from the store as an
    // exception, otherwise the answer is 201.
    m_store.SendLife(senderId, recipientId, teamId, Engine::Clock::NowUnix());
    SendEmpty(response, 201);
}

// Hands the store's own JSON to the client. It is a POST with the ids in the body, like the other
// life calls, so it goes through the same body limit and checks.
void Service::PostLifeRetrieve(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    const auto userId = body.Text("userId", Required, CT_ID_BYTES, true);
    const auto teamId = body.Text("teamId", Required, CT_ID_BYTES, true);
    Check(body);
    SendJson(response, 200, m_store.RetrieveLifes(userId, teamId));
}

// Validates the whole report but copies only some members into fields of their own. The reads
// whose results are dropped, such as time and seed, are there for their checks; those values are
// kept through s.Body.
void Service::PostLevelStatistics(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    LevelStatistics s;
    s.LevelId = body.Text("levelId", Required, CT_ID_BYTES, true);
    s.Rank = body.Int("rank", Required, 1, CT_INT32_MAX);
    body.Int("time", Required, CT_INT32_MIN, CT_INT32_MAX);
    body.Int("seed", Required, CT_INT32_MIN, CT_INT32_MAX);
    body.IntArray("tuples", Required, 170);
    body.IntArray("specialItems", Required, 1000);
    s.Fallback = body.Bool("fallback", Required);
    s.UserId = body.Text("userId", Required, CT_ID_BYTES, true);
    body.Text("country", Optional, 16);
    s.Version = body.Text("version", Optional, 32);
    body.Bool("megaslot", Required);
    s.Status = body.Int("status", Required, 0, 3);
    s.Points = body.Int("points", Required, 0, CT_INT32_MAX);
    body.Int("maxCombo", Required, CT_INT32_MIN, CT_INT32_MAX);
    s.PlayTime = body.Number("playTime", Required, 0.0, 1.0e7);
    body.IntArray("boosters", Required, 100);
    // These mark the body as failed instead of throwing, so they have to stay above Check.
    CheckTimedActions(body, "jokers");
    CheckTimedActions(body, "powerballs");
    CheckTimedActions(body, "catchups");
    Check(body);
    // Written from the parsed JSON, so members this method does not know are kept too, while the
    // sender's spacing is not.
    s.Body = body.Root().dump();
    m_store.AddLevelStatistics(s, Engine::Clock::NowUnix());
    SendEmpty(response, 201);
}

void Service::PostLevelFeedback(const std::string& text, httplib::Response& response)
{
    auto body = ReadBody(text);
    const auto levelId = body.Text("levelId", Required, CT_ID_BYTES, true);
    const auto userId = body.Text("userId", Required, CT_ID_BYTES, true);
    const auto rating = body.Bool("rating", Required);
    Check(body);
    m_store.AddLevelFeedback(levelId, userId, rating, Engine::Clock::NowUnix());
    SendEmpty(response, 201);
}

// Makes the guard used by bind in Register available to routes defined elsewhere. It checks no
// token: the pre-routing hook does that, so such routes belong on a server that Register has set
// up.
Service::RouteHandler Service::GuardedRoute(RouteHandler handler)
{
    return Guarded(std::move(handler));
}

// Follows the same steps as post in Register: read up to the limit, close the connection on
// failure, else run the handler guarded. A change to one usually belongs in the other, or the
// routes will treat bodies differently.
Service::ReaderRouteHandler Service::BodyRoute(BodyRouteHandler handler)
{
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                          const httplib::ContentReader& reader)
    {
        std::string text;
        if (!ReadLimitedBody(request, reader, response, text))
        {
            HttpServer::CloseAfterAnswer();
            return;
        }
        RunGuarded(request, response, [&] { handler(text, response); });
    };
}

// Gives routes outside this unit the same JSON form and content type, as SendJson is visible only
// here.
void Service::SendJsonAnswer(httplib::Response& response, int status, const Engine::OrderedJson& body)
{
    SendJson(response, status, body);
}

} // namespace Backend
