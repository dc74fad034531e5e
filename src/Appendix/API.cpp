/*
 * Builds the game's backend requests, sends them through one HTTP client and turns the answers
 * into typed results or error callbacks. Posts built from a body object mostly pass through
 * PostBody, which serialises them; reads go through HandleGETRequest; both end in Send. Failures
 * found before sending are queued in m_deferred, and Pump runs that queue and then dispatches the
 * client's completions, so it has to be called regularly. Typed answers are parsed by the Parse
 * functions inside Deliver, which reports an exception as code 500; levels have their own path
 * because they can fall back to another level.
 */
#include "Appendix/API.hpp"

#include "Appendix/API/EndLevelEvent.hpp"
#include "Appendix/API/FeedbackLevelEvent.hpp"
#include "Appendix/API/LifeRequestBody.hpp"
#include "Appendix/API/LifeRetrieveBody.hpp"
#include "Appendix/API/LifeSendBody.hpp"
#include "Appendix/API/PlayerBody.hpp"
#include "Appendix/API/ResponseReader.hpp"
#include "Appendix/API/ScoreBody.hpp"
#include "Appendix/API/TeamActionBody.hpp"
#include "Appendix/API/TeamCreationBody.hpp"
#include "Appendix/API/TeamTransferBody.hpp"
#include "Appendix/Kiwi.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/HttpClient.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Framework/Tools/Toolkit.hpp"
#include "Models/Game/API/LevelResponse.hpp"

#include <algorithm>
#include <stdexcept>

namespace SW::Appendix
{
using SW::Models::Game::GameParams;
using SW::Models::Game::Level;

namespace
{
constexpr std::string_view CT_TAG = "[API]";

std::string Dump(const Engine::OrderedJson& json)
{
    // Invalid UTF-8 in a text throws here, before anything is sent.
    return json.dump();
}
} // namespace

// Trailing slashes are cut so that joining with "/" does not double them: "host/api//" becomes
// "host/api". A setting made of slashes alone ends up empty, which Send treats as offline. The
// setting is read on each call, so a change reaches the next request.
std::string API::EndpointBaseURL()
{
    std::string url = Engine::Settings::Current().ApiUrl;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

std::string API::EndpointURL()
{
    return EndpointBaseURL() + "/" + std::string(Version);
}

// Built on first use; the language guarantees a single construction even if several threads arrive
// at once.
API& API::Instance()
{
    static API instance;
    return instance;
}

API::API() : m_http(std::make_unique<Engine::HttpClient>()) {}

// Defined here, where HttpClient is a complete type, because destroying the unique_ptr needs its
// destructor.
API::~API() = default;

// Runs the queued local failures first, then the HTTP completions, and returns the number of
// deferred calls run plus what DispatchCompletions reports.
std::size_t API::Pump()
{
    std::size_t ran = 0;
    if (!m_deferred.empty())
    {
        // The queue is moved out before it is run, because a callback may start another request
        // that fails at once and appends to m_deferred. Growing the list being iterated would
        // invalidate the loop; this way the new entry waits for the next Pump.
        auto deferred = std::move(m_deferred);
        // A moved-from container is valid but its content is unspecified, so it is emptied
        // explicitly before callbacks can append to it.
        m_deferred.clear();
        for (auto& call : deferred)
        {
            ++ran;
            call();
        }
    }
    return ran + m_http->DispatchCompletions();
}

// Queued failures count as pending too, since their callbacks are still owed although nothing is
// on the wire. Those that Pump has already taken out are no longer counted while it runs them.
std::size_t API::PendingRequests() const
{
    return m_http->PendingCount() + m_deferred.size();
}

// Without an address the first part is blank. The third part is filled with an empty text, so the
// message ends right after the last separator line.
std::string API::GetErrorMessage(const std::optional<std::string>& _uri, const std::exception& _ex)
{
    return Engine::Format("Exception: {0}\n--\n{1}\n--\n{2}", _uri.value_or(std::string()), _ex.what(), "");
}

// Percent-encodes byte by byte, leaving only letters, digits and "-", "_", "." and "~" as they
// are. A space becomes "%20", "/" becomes "%2F" and a two-byte UTF-8 character such as é becomes
// "%C3%A9". An id or search term therefore cannot add a path segment or a query parameter of its
// own.
std::string API::EscapeDataString(std::string_view _value)
{
    static constexpr char CT_HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(_value.size());
    for (const char c : _value)
    {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and the
        // shift below would index outside CT_HEX.
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '-' || u == '_' || u == '.' || u == '~';
        if (unreserved)
        {
            out += c;
        }
        else
        {
            out += '%';
            // The high four bits give the first digit and the low four the second: 0x2F gives "2"
            // and "F".
            out += CT_HEX[u >> 4];
            out += CT_HEX[u & 0x0F];
        }
    }
    return out;
}

std::string API::PathForLog(std::string_view _uri)
{
    std::string_view path = _uri;
    if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos)
    {
        path.remove_prefix(scheme + 3);
        // An address with nothing after the host has no slash to start from, so it is logged as
        // "/".
        const std::size_t slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
    }
    if (const std::size_t query = path.find_first_of("?#"); query != std::string_view::npos)
        path = path.substr(0, query);
    return std::string(path);
}

std::string API::GetGAID()
{
    // Read once per run, as a platform lookup would be; a desktop has no advertising id service.
    static const std::string gaid;
    return gaid;
}

// Queues the error for a later Pump, so the callback does not run inside the call that failed and
// the caller can finish its own work first. An empty callback is accepted; its entry still runs
// and is counted.
void API::FailLater(ErrorCallback onError, std::int64_t code, std::string message)
{
    m_deferred.push_back(
        [onError = std::move(onError), code, message = std::move(message)]
        {
            if (onError)
                onError(code, message);
        });
}

// The common end of GET and POST. For one request either onCompleted or onError is called, not
// both, and an empty one is skipped.
void API::Send(const std::string& method, const std::string& uri, const std::string& body,
               const std::string& token, CompletedHandler onCompleted, ErrorCallback onError)
{
    // The base is tested rather than the full address, because callers have already appended a
    // version and a path, so uri is not empty even when no backend is set. Code 0 tells this case
    // from an HTTP status.
    if (EndpointBaseURL().empty())
    {
        FailLater(std::move(onError), 0, std::string(CT_OFFLINE));
        return;
    }
    Engine::HttpRequest request;
    request.Method = method;
    request.Url = uri;
    const auto& settings = Engine::Settings::Current();
    // A value in the settings wins; the built-in timeout applies only when none is given. The
    // answer size limit below follows the same rule.
    request.TimeoutSeconds = settings.HttpTimeoutSeconds.value_or(Timeout);
    request.CaFile = settings.CaFile;
    request.MaxAnswerBytes =
        settings.HttpMaxAnswerBytes.value_or(Engine::HttpClient::CT_DEFAULT_MAX_ANSWER_BYTES);
    request.CaBundle = settings.CaBundle;
    // A GET leaves out the Authorization header when the token is empty and ignores body. Other
    // methods send the header in either case, along with the body.
    if (method == "GET")
    {
        request.Headers.emplace_back("Content-Type", "application/json");
        if (!token.empty())
            request.Headers.emplace_back("Authorization", "Bearer " + token);
    }
    else
    {
        request.Headers.emplace_back("Authorization", "Bearer " + token);
        request.Headers.emplace_back("Content-Type", "application/json");
        request.Body = body;
    }
    // Copied into the completion handler, which can run after this call has returned and its
    // reference arguments are gone.
    const std::string logPath = PathForLog(uri);
    Engine::Log::Debug(CT_TAG, method + " " + logPath);
    m_http->Send(std::move(request),
                 [method, logPath, onCompleted = std::move(onCompleted),
                  onError = std::move(onError)](const Engine::HttpResponse& response)
                 {
                     // On failure the code and error text go to the caller, while the answer's
                     // body is not passed on.
                     if (!response.Succeeded)
                     {
                         Engine::Log::Warning(CT_TAG, Engine::Format("{0} {1} failed: {2} {3}", method,
                                                                     logPath, response.Code, response.Error));
                         if (onError)
                             onError(response.Code, response.Error);
                         return;
                     }
                     if (onCompleted)
                         onCompleted(response.Code, response.Body);
                 });
}

void API::HandleGETRequest(const std::string& _uri, const std::string& _token, CompletedHandler _onCompleted,
                           ErrorCallback _onError)
{
    Send("GET", _uri, std::string(), _token, std::move(_onCompleted), std::move(_onError));
}

void API::HandlePOSTRequest(const std::string& _uri, const std::string& _postData, const std::string& _token,
                            CompletedHandler _onCompleted, ErrorCallback _onError)
{
    Send("POST", _uri, _postData, _token, std::move(_onCompleted), std::move(_onError));
}

// Serialises the body, posts it and reports bare success; the answer's text is ignored. makeBody
// runs before this method returns, which is why callers may capture their arguments by reference.
// It must not be stored for later use.
void API::PostBody(const std::string& uri, const std::function<Engine::OrderedJson()>& makeBody,
                   SuccessCallback onSuccess, ErrorCallback onError)
{
    std::string body;
    // Building and dumping both sit inside the try, so a body that cannot be made reaches the
    // caller through onError like any other failure and no request goes out.
    try
    {
        body = Dump(makeBody());
    }
    catch (const std::exception& ex)
    {
        // This 500 is produced locally; the backend has not been contacted.
        FailLater(std::move(onError), 500, GetErrorMessage(std::nullopt, ex));
        return;
    }
    HandlePOSTRequest(
        uri, body, Kiwi::GetFruit(),
        [onSuccess = std::move(onSuccess)](std::int64_t, const std::string&)
        {
            if (onSuccess)
                onSuccess();
        },
        std::move(onError));
}

// Ends in one of four ways: a level, 204 when the backend has none, 500 for an unreadable or
// unusable answer, or the code of a failed request. With _useFallback a fallback level counts as
// success.
void API::GetLevel(const GameParams& _params, bool _useFallback, ResultCallback<Level> _onSuccess,
                   ErrorCallback _onError)
{
    const std::string uri = Engine::Format("{0}/levels/rank/{1}?version={2}", EndpointURL(),
                                           EscapeDataString(std::to_string(_params.Rank)),
                                           EscapeDataString(Player::GetContentVersion()));
    // _onError is copied twice on purpose: the handler uses one copy for answers it cannot accept,
    // and Send uses the other for failed requests. Moving it into either place would leave the
    // other with nothing to call.
    HandleGETRequest(
        uri, Kiwi::GetFruit(),
        [uri, _params, _useFallback, _onSuccess, _onError](std::int64_t status, const std::string& body)
        {
            // Tested before parsing because a 204 has no body, which would otherwise be reported
            // as a malformed answer. The caller can tell it apart by its code.
            if (status == 204)
            {
                if (_onError)
                    _onError(204, std::string());
                return;
            }
            std::optional<Level> level;
            std::string error;
            bool parsed = false;
            try
            {
                // A false return and an exception lead to the same report below; parsed stays
                // false when the call throws.
                parsed = TryParseLevelAnswer(body, _params, _useFallback, level, error);
            }
            catch (const std::exception& ex)
            {
                error = ex.what();
            }
            if (!parsed)
            {
                if (_onError)
                    _onError(500, GetErrorMessage(uri, std::runtime_error(error)));
                return;
            }
            // Parsing can succeed without yielding a level, so the optional is checked separately
            // before it is dereferenced.
            if (level)
            {
                if (_onSuccess)
                    _onSuccess(*level);
            }
            else if (_onError)
            {
                _onError(500, std::string(CT_INVALID_LEVEL_DATA));
            }
        },
        _onError);
}

// The return value says whether the answer could be read, not whether a level came out of it.
// Unreadable text gives false and an error; a readable answer whose level cannot be built still
// gives true, and _level then holds the fallback or nothing. Callers have to check both.
bool API::TryParseLevelAnswer(std::string_view _body, const GameParams& _params, bool _useFallback,
                              std::optional<Level>& _level, std::string& _error)
{
    // Clears what the caller passed in, so an early return cannot leave an older level looking
    // like the result.
    _level.reset();
    std::optional<SW::Models::Game::API::LevelResponse> response;
    if (!SW::Models::Game::API::LevelResponse::TryParse(_body, response, &_error))
    {
        _error = "[API] " + _error;
        return false;
    }
    std::string failure;
    if (!Level::TryCreate(response, _params, _level, &failure))
    {
        Engine::Log::Warning(CT_TAG,
                             Engine::Format("Level of rank {0} not usable: {1}", _params.Rank, failure));
        // Discards whatever the failed attempt may have left, so that without a fallback the
        // caller sees an empty result.
        _level.reset();
        // The fallback is tried only when asked for, and its failure is logged rather than
        // returned as an error.
        if (_useFallback && !Level::TryCreateFallback(_params, _level, &failure))
            Engine::Log::Warning(CT_TAG,
                                 Engine::Format("No fallback level of rank {0}: {1}", _params.Rank, failure));
    }
    return true;
}

// This parser and the ones below let exceptions pass. Deliver catches them, so a direct caller
// needs its own handling.
PlayerResponse API::ParsePlayerAnswer(std::string_view _body)
{
    return PlayerResponse::FromJson(ResponseReader::Parse(_body));
}

Leaderboard API::ParseLeaderboardAnswer(std::string_view _body)
{
    return Leaderboard::FromResponse(LeaderboardResponse::FromJson(ResponseReader::Parse(_body)));
}

Team API::ParseTeamAnswer(std::string_view _body)
{
    return Team::FromResponse(TeamResponse::FromJson(ResponseReader::Parse(_body)));
}

std::vector<Team> API::ParseTeamListAnswer(std::string_view _body)
{
    // Rows keep the order of the answer. No rows give an empty list, which is delivered as a
    // success.
    std::vector<Team> teams;
    for (const auto& row : TeamListResponse::FromJson(ResponseReader::Parse(_body)).rows)
        teams.push_back(Team::FromResponse(row));
    return teams;
}

LifeRequest API::ParseLifeRetrieveAnswer(std::string_view _body)
{
    return LifeRequest::FromResponse(TeamLifeRequestResponse::FromJson(ResponseReader::Parse(_body)));
}

void API::Players_CreateOrUpdate(const Norva::Features::Localization::Locale& _locale,
                                 const std::string& _userID, const std::string& _username,
                                 const std::optional<std::string>& _pushToken, SuccessCallback _onSuccess,
                                 ErrorCallback _onError)
{
    PostBody(
        EndpointURL() + "/players",
        [&]
        {
            PlayerBody body;
            body.userId = _userID;
            body.lang = _locale.LanguageCode();
            body.country = _locale.CountryCode();
            body.name = _username;
            body.gaid = GetGAID();
            // A missing token is sent as an empty text, so the backend cannot tell the two apart.
            body.registrationToken = _pushToken.value_or(std::string());
            return body.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

namespace
{
// Parses a successful answer into a result, or reports why it could not be as a 500.
template <typename T, typename Convert>
void Deliver(const std::string& uri, const std::string& body, const API::ResultCallback<T>& onSuccess,
             const API::ErrorCallback& onError, Convert convert)
{
    // The optional lets T be filled in inside the try and used after it, without needing a default
    // constructor.
    std::optional<T> result;
    try
    {
        result = convert(body);
    }
    catch (const std::exception& ex)
    {
        Engine::Log::Warning(CT_TAG, API::PathForLog(uri) + ": " + ex.what());
        if (onError)
            onError(500, API::GetErrorMessage(uri, ex));
        return;
    }
    // Called outside the try, so an exception thrown by the caller's own callback is not mistaken
    // for a parse failure and reported through onError as well.
    if (onSuccess)
        onSuccess(*result);
}
} // namespace

void API::Players_Get(const std::string& _userID, ResultCallback<PlayerResponse> _onSuccess,
                      ErrorCallback _onError)
{
    const std::string uri = Engine::Format("{0}/players/{1}", EndpointURL(), EscapeDataString(_userID));
    HandleGETRequest(
        uri, Kiwi::GetFruit(),
        [uri, _onSuccess, _onError](std::int64_t, const std::string& body)
        { Deliver<PlayerResponse>(uri, body, _onSuccess, _onError, &API::ParsePlayerAnswer); },
        _onError);
}

// The address depends on the type: the world and local boards take a scope and the player's id,
// while the team board takes the team's id and has "monthly" before "teams". The locale matters
// only for the local board.
void API::GetLeaderboard(const Norva::Features::Localization::Locale& _locale, LeaderboardType _type,
                         ResultCallback<Leaderboard> _onSuccess, ErrorCallback _onError)
{
    std::string uri;
    switch (_type)
    {
    case LeaderboardType::World_Monthly:
        uri = Engine::Format("{0}/scores/World/monthly/player/{1}", EndpointURL(),
                             EscapeDataString(Player::GetUserID()));
        break;
    case LeaderboardType::Local_Monthly:
        uri = Engine::Format("{0}/scores/{1}/monthly/player/{2}", EndpointURL(),
                             EscapeDataString(_locale.CountryCode()), EscapeDataString(Player::GetUserID()));
        break;
    case LeaderboardType::Teams_Monthly:
        // A player without a team has no id to send, so the address then ends in "/teams/".
        uri = Engine::Format("{0}/scores/monthly/teams/{1}", EndpointURL(),
                             EscapeDataString(Player::GetTeamID().value_or(std::string())));
        break;
    // Reached by a value outside the listed types, such as one cast from an integer. It fails
    // through the queue without sending a request.
    default:
        FailLater(std::move(_onError), 500,
                  GetErrorMessage(std::nullopt, std::invalid_argument("[API] Unknown leaderboard type.")));
        return;
    }
    HandleGETRequest(
        uri, Kiwi::GetFruit(),
        [uri, _onSuccess, _onError](std::int64_t, const std::string& body)
        { Deliver<Leaderboard>(uri, body, _onSuccess, _onError, &API::ParseLeaderboardAnswer); },
        _onError);
}

void API::PostScore(const Norva::Features::Localization::Locale& _locale, const std::string& _userID,
                    std::int32_t _score, std::int32_t _level, SuccessCallback _onSuccess,
                    ErrorCallback _onError)
{
    // Keeps the moments strictly rising, even when two scores fall on the same timestamp or the
    // clock steps back. With 1000 stored, a post at 1000 uses 1001; if the clock then says 990 the
    // next uses 1002, and at 1005 the clock's own value is taken again. The moment is used up even
    // if the post fails.
    m_lastScoreMoment = std::max(SW::Tools::Toolkit::TimestampNow(), m_lastScoreMoment + 1);
    PostBody(
        EndpointURL() + "/scores",
        [&]
        {
            ScoreBody body;
            body.userId = _userID;
            body.country = _locale.CountryCode();
            body.score = _score;
            body.level = _level;
            // ECB takes no initialisation vector, so equal text under an equal key gives an equal
            // result. The checksum differs between posts because the moment does.
            body.checksum = SW::Tools::Toolkit::Encrypt(std::to_string(m_lastScoreMoment), Kiwi::GetDNA(),
                                                        Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7);
            return body.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

void API::Teams_Create(const std::string& _name, const std::string& _leaderID,
                       const std::string& _description, std::optional<std::int32_t> _minimumLevel,
                       const std::string& _avatar, SuccessCallback _onSuccess, ErrorCallback _onError)
{
    PostBody(
        EndpointURL() + "/teams",
        [&]
        {
            TeamCreationBody body;
            body.name = _name;
            body.leaderId = _leaderID;
            body.description = _description;
            // A team created without a minimum level gets 1.
            body.minimumLevel = _minimumLevel.value_or(1);
            body.avatar = _avatar;
            return body.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

void API::Teams_Get(const std::string& _teamID, ResultCallback<Team> _onSuccess, ErrorCallback _onError)
{
    const std::string uri = Engine::Format("{0}/teams/{1}", EndpointURL(), EscapeDataString(_teamID));
    HandleGETRequest(
        uri, Kiwi::GetFruit(),
        [uri, _onSuccess, _onError](std::int64_t, const std::string& body)
        { Deliver<Team>(uri, body, _onSuccess, _onError, &API::ParseTeamAnswer); },
        _onError);
}

// Shared by the list and the search, which differ only in their address. The address is kept in
// the handler for its log line and error text.
void API::GetTeams(const std::string& uri, ResultCallback<std::vector<Team>> onSuccess, ErrorCallback onError)
{
    HandleGETRequest(
        uri, Kiwi::GetFruit(),
        [uri, onSuccess, onError](std::int64_t, const std::string& body)
        { Deliver<std::vector<Team>>(uri, body, onSuccess, onError, &API::ParseTeamListAnswer); },
        onError);
}

void API::Teams_List(std::int32_t maxCount, ResultCallback<std::vector<Team>> _onSuccess,
                     ErrorCallback _onError)
{
    GetTeams(Engine::Format("{0}/teams/list/{1}", EndpointURL(), EscapeDataString(std::to_string(maxCount))),
             std::move(_onSuccess), std::move(_onError));
}

void API::Teams_Search(const std::string& _searchTerm, ResultCallback<std::vector<Team>> _onSuccess,
                       ErrorCallback _onError)
{
    // The term needs escaping because it sits in the query: "red & blue" becomes
    // "red%20%26%20blue", where a bare "&" would start another parameter.
    GetTeams(Engine::Format("{0}/teams/search?name={1}", EndpointURL(), EscapeDataString(_searchTerm)),
             std::move(_onSuccess), std::move(_onError));
}

void API::Teams_Action(TeamAction _action, const std::string& _userID, const std::string& _teamID,
                       SuccessCallback _onSuccess, ErrorCallback _onError)
{
    // Join is the only value tested; any other action is sent to "leave". An added action would
    // need its own branch here.
    const std::string uri = EndpointURL() + "/teams/" + (_action == TeamAction::Join ? "join" : "leave");
    PostBody(
        uri,
        [&] {
            return TeamActionBody{_userID, _teamID}.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

void API::Teams_Transfer(const std::string& _userID, const std::string& _previousTeamID,
                         const std::string& _newTeamID, SuccessCallback _onSuccess, ErrorCallback _onError)
{
    PostBody(
        EndpointURL() + "/teams/transfer",
        [&] {
            // The three ids are passed by position and share one type, so swapping the previous
            // and the new team would still compile.
            return TeamTransferBody{_userID, _previousTeamID, _newTeamID}.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

void API::Lifes_Request(const std::string& _userID, const std::string& _teamID, SuccessCallback _onSuccess,
                        ErrorCallback _onError)
{
    PostBody(
        EndpointURL() + "/teams/lifes/request",
        [&] {
            return LifeRequestBody{_userID, _teamID}.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

void API::Lifes_Send(const std::string& _senderID, const std::string& _recipientID,
                     const std::string& _teamID, SuccessCallback _onSuccess, ErrorCallback _onError)
{
    PostBody(
        EndpointURL() + "/teams/lifes/send",
        [&] {
            // Here too the order carries the meaning: sender, recipient, then team.
            return LifeSendBody{_senderID, _recipientID, _teamID}.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

// This overload reports only that the request succeeded and ignores the answer. The one below
// takes a result callback and parses it; the callback's type is what selects between them.
void API::Lifes_Retrieve(const std::string& _userID, const std::string& _teamID, SuccessCallback _onSuccess,
                         ErrorCallback _onError)
{
    PostBody(
        EndpointURL() + "/teams/lifes/retrieve",
        [&] {
            return LifeRetrieveBody{_userID, _teamID}.ToJson();
        },
        std::move(_onSuccess), std::move(_onError));
}

void API::Lifes_Retrieve(const std::string& _userID, const std::string& _teamID,
                         ResultCallback<LifeRequest> _onSuccess, ErrorCallback _onError)
{
    const std::string uri = EndpointURL() + "/teams/lifes/retrieve";
    std::string body;
    // PostBody would throw the answer away, so its guard is repeated here and the post is made
    // directly, with a handler that reads the body.
    try
    {
        body = Dump(LifeRetrieveBody{_userID, _teamID}.ToJson());
    }
    catch (const std::exception& ex)
    {
        FailLater(std::move(_onError), 500, GetErrorMessage(std::nullopt, ex));
        return;
    }
    HandlePOSTRequest(
        uri, body, Kiwi::GetFruit(),
        [uri, _onSuccess, _onError](std::int64_t, const std::string& answer)
        { Deliver<LifeRequest>(uri, answer, _onSuccess, _onError, &API::ParseLifeRetrieveAnswer); },
        _onError);
}

// Takes a complete address, unlike the telemetry calls, which take a path. The event is serialised
// before this returns, so the caller need not keep it; text with invalid UTF-8 ends in _onError.
void API::Analytics_TrackEvent(const std::string& _uri, const Engine::OrderedJson& _event,
                               SuccessCallback _onSuccess, ErrorCallback _onError)
{
    PostBody(
        _uri, [&] { return _event; }, std::move(_onSuccess), std::move(_onError));
}

void API::Analytics_TrackEvent_EndLevel(const SW::Models::Game::GameResult& _results,
                                        SuccessCallback _onSuccess, ErrorCallback _onError)
{
    Engine::OrderedJson event;
    // The event is built before PostBody is entered, outside the reach of its try, so exceptions
    // from the player's data or the conversion are caught here and queued as a 500.
    try
    {
        event =
            EndLevelEvent::FromResult(_results, Player::GetUserID(), Player::GetContentVersion()).ToJson();
    }
    catch (const std::exception& ex)
    {
        FailLater(std::move(_onError), 500, GetErrorMessage(std::nullopt, ex));
        return;
    }
    Analytics_TrackEvent(EndpointURL() + "/statistics/level", event, std::move(_onSuccess),
                         std::move(_onError));
}

void API::Analytics_TrackFeedback_Level(const std::string& _levelID, bool _rating, SuccessCallback _onSuccess,
                                        ErrorCallback _onError)
{
    // Starts with a blank user id so that the lookup can happen inside the try, where a throw
    // becomes a queued error.
    FeedbackLevelEvent event{_levelID, std::string(), _rating};
    try
    {
        event.userId = Player::GetUserID();
    }
    catch (const std::exception& ex)
    {
        FailLater(std::move(_onError), 500, GetErrorMessage(std::nullopt, ex));
        return;
    }
    Analytics_TrackEvent(EndpointURL() + "/feedbacks/level", event.ToJson(), std::move(_onSuccess),
                         std::move(_onError));
}

// The path is joined as given: it should have no leading slash, since one is added, and any ids or
// query values in it must already be escaped. The answer's text is handed over unparsed.
void API::Telemetry_Get(const std::string& _path, ResultCallback<std::string> _onSuccess,
                        ErrorCallback _onError)
{
    HandleGETRequest(
        EndpointURL() + "/" + _path, Kiwi::GetFruit(),
        [_onSuccess = std::move(_onSuccess)](std::int64_t, const std::string& body)
        {
            if (_onSuccess)
                _onSuccess(body);
        },
        std::move(_onError));
}

// The body is sent exactly as given, without parsing or a UTF-8 check, although the request
// declares it as JSON. The caller is responsible for its form.
void API::Telemetry_Post(const std::string& _path, const std::string& _body,
                         ResultCallback<std::string> _onSuccess, ErrorCallback _onError)
{
    HandlePOSTRequest(
        EndpointURL() + "/" + _path, _body, Kiwi::GetFruit(),
        [_onSuccess = std::move(_onSuccess)](std::int64_t, const std::string& body)
        {
            if (_onSuccess)
                _onSuccess(body);
        },
        std::move(_onError));
}

// Registers the call through which Player reaches the backend. The handler captures nothing and
// looks up Instance() when it runs, so installing it does not itself create the API or its HTTP
// client.
void API::InstallPlayerBackend()
{
    Player::SetRemoteUserCall(
        [](const Norva::Features::Localization::Locale& _locale, const std::string& _userID,
           const std::string& _username, const std::optional<std::string>& _pushToken,
           Player::SuccessCallback _onSuccess, Player::ErrorCallback _onError)
        {
            Instance().Players_CreateOrUpdate(_locale, _userID, _username, _pushToken, std::move(_onSuccess),
                                              std::move(_onError));
        });
}

} // namespace SW::Appendix
