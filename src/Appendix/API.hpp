#pragma once

#include "Appendix/API/Leaderboard.hpp"
#include "Appendix/API/LeaderboardType.hpp"
#include "Appendix/API/PlayerResponse.hpp"
#include "Appendix/API/Team.hpp"
#include "Appendix/API/TeamAction.hpp"
#include "Engine/Core/Json.hpp"
#include "Features/Localization/Locale.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GameResult.hpp"
#include "Models/Game/Level.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class HttpClient;
struct HttpResponse;
} // namespace Engine

namespace SW::Appendix
{

// The game's one client of its backend. Every operation sends one request and reports exactly once,
// through `_onSuccess` or `_onError(code, message)` (either may be empty); nothing throws to the
// caller and nothing is retried. Callbacks run on the main thread inside Pump(), which the frame loop
// calls once per frame (tools and tests call it in their own loops).
//
//   API::Instance().GetLevel(params, true, [](const Level& l) { ... }, [](std::int64_t code, const
//   std::string& m) { ... }); each frame: API::Instance().Pump();
//
// The address, the token and the checksum key come from Engine::Settings. Without an address the game
// is offline: every operation fails with code 0, as an unreachable backend does.
class API
{
public:
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(std::int64_t _code, const std::string& _message)>;
    template <typename T> using ResultCallback = std::function<void(const T&)>;

    // Seconds allowed per request; the "http_timeout" setting wins when it is set.
    static inline double Timeout = 30.0;
    static constexpr std::string_view Version = "v0";
    static constexpr std::string_view CT_INVALID_LEVEL_DATA = "[API] Invalid level data.";
    static constexpr std::string_view CT_OFFLINE = "[API] No backend address is set: playing offline.";

    // The backend's address without a trailing slash (the "api_url" setting); empty when offline.
    static std::string EndpointBaseURL();
    // EndpointBaseURL + "/" + Version.
    static std::string EndpointURL();
    // No backend address is set: the game plays without a backend.
    static bool IsOffline() { return EndpointBaseURL().empty(); }

    // Created on first use; lives for the rest of the run.
    static API& Instance();
    API();
    ~API();
    API(const API&) = delete;
    API& operator=(const API&) = delete;

    // Runs the callbacks of the requests finished since the last call; answers how many ran.
    std::size_t Pump();
    // Requests sent whose callbacks have not run yet.
    std::size_t PendingRequests() const;

    void GetLevel(const SW::Models::Game::GameParams& _params, bool _useFallback,
                  ResultCallback<SW::Models::Game::Level> _onSuccess, ErrorCallback _onError);
    void Players_CreateOrUpdate(const Norva::Features::Localization::Locale& _locale,
                                const std::string& _userID, const std::string& _username,
                                const std::optional<std::string>& _pushToken, SuccessCallback _onSuccess,
                                ErrorCallback _onError);
    void Players_Get(const std::string& _userID, ResultCallback<PlayerResponse> _onSuccess,
                     ErrorCallback _onError);
    void GetLeaderboard(const Norva::Features::Localization::Locale& _locale, LeaderboardType _type,
                        ResultCallback<Leaderboard> _onSuccess, ErrorCallback _onError);
    void PostScore(const Norva::Features::Localization::Locale& _locale, const std::string& _userID,
                   std::int32_t _score, std::int32_t _level, SuccessCallback _onSuccess,
                   ErrorCallback _onError);
    void Teams_Create(const std::string& _name, const std::string& _leaderID, const std::string& _description,
                      std::optional<std::int32_t> _minimumLevel, const std::string& _avatar,
                      SuccessCallback _onSuccess, ErrorCallback _onError);
    void Teams_Get(const std::string& _teamID, ResultCallback<Team> _onSuccess, ErrorCallback _onError);
    void Teams_List(std::int32_t maxCount, ResultCallback<std::vector<Team>> _onSuccess,
                    ErrorCallback _onError);
    void Teams_Search(const std::string& _searchTerm, ResultCallback<std::vector<Team>> _onSuccess,
                      ErrorCallback _onError);
    void Teams_Action(TeamAction _action, const std::string& _userID, const std::string& _teamID,
                      SuccessCallback _onSuccess, ErrorCallback _onError);
    void Teams_Transfer(const std::string& _userID, const std::string& _previousTeamID,
                        const std::string& _newTeamID, SuccessCallback _onSuccess, ErrorCallback _onError);
    void Lifes_Request(const std::string& _userID, const std::string& _teamID, SuccessCallback _onSuccess,
                       ErrorCallback _onError);
    void Lifes_Send(const std::string& _senderID, const std::string& _recipientID, const std::string& _teamID,
                    SuccessCallback _onSuccess, ErrorCallback _onError);
    void Lifes_Retrieve(const std::string& _userID, const std::string& _teamID, SuccessCallback _onSuccess,
                        ErrorCallback _onError);
    // The same, with the lives the backend handed over: it closes the request as it answers, so
    // the answer is the only record of how many lives were sent.
    void Lifes_Retrieve(const std::string& _userID, const std::string& _teamID,
                        ResultCallback<LifeRequest> _onSuccess, ErrorCallback _onError);
    void Analytics_TrackEvent_EndLevel(const SW::Models::Game::GameResult& _results,
                                       SuccessCallback _onSuccess, ErrorCallback _onError);
    void Analytics_TrackFeedback_Level(const std::string& _levelID, bool _rating, SuccessCallback _onSuccess,
                                       ErrorCallback _onError);
    // Posts a serialized event to the full address `_uri`.
    void Analytics_TrackEvent(const std::string& _uri, const Engine::OrderedJson& _event,
                              SuccessCallback _onSuccess, ErrorCallback _onError);

    // The telemetry endpoints ("analytics/status", "analytics/events", "crashes", "config" under
    // EndpointURL): a body sent as it is given, and the answer's body handed back as it came.
    void Telemetry_Get(const std::string& _path, ResultCallback<std::string> _onSuccess,
                       ErrorCallback _onError);
    void Telemetry_Post(const std::string& _path, const std::string& _body,
                        ResultCallback<std::string> _onSuccess, ErrorCallback _onError);

    // "Exception: {uri}\n--\n{message}\n--\n{stack trace}"; the URI is empty for a failure before sending
    // and the stack trace is empty (not available).
    static std::string GetErrorMessage(const std::optional<std::string>& _uri, const std::exception& _ex);
    // Percent-encoding of a value placed in a path or a query: everything but A-Z a-z 0-9 - _ . ~.
    static std::string EscapeDataString(std::string_view _value);
    // The URL's path without scheme, host or query, for log lines.
    static std::string PathForLog(std::string_view _uri);

    // The answer parsers behind the operations. Each throws std::exception for an answer it cannot read.
    static PlayerResponse ParsePlayerAnswer(std::string_view _body);
    static Leaderboard ParseLeaderboardAnswer(std::string_view _body);
    static Team ParseTeamAnswer(std::string_view _body);
    static std::vector<Team> ParseTeamListAnswer(std::string_view _body);
    static LifeRequest ParseLifeRetrieveAnswer(std::string_view _body);
    // False with `_error` for an answer that is not a level record; otherwise `_level` holds the level,
    // the fallback (when the record is unusable and `_useFallback`), or nothing.
    [[nodiscard]] static bool TryParseLevelAnswer(std::string_view _body,
                                                  const SW::Models::Game::GameParams& _params,
                                                  bool _useFallback,
                                                  std::optional<SW::Models::Game::Level>& _level,
                                                  std::string& _error);

    // Lets Player create and update its backend record through this client (the player layer sits
    // below this one and cannot call it directly). Call once at start-up.
    static void InstallPlayerBackend();

    // The device's advertising id, read once per run; this platform has none, so it is empty.
    static std::string GetGAID();

private:
    using CompletedHandler = std::function<void(std::int64_t status, const std::string& body)>;

    void HandleGETRequest(const std::string& _uri, const std::string& _token, CompletedHandler _onCompleted,
                          ErrorCallback _onError);
    void HandlePOSTRequest(const std::string& _uri, const std::string& _postData, const std::string& _token,
                           CompletedHandler _onCompleted, ErrorCallback _onError);
    void Send(const std::string& method, const std::string& uri, const std::string& body,
              const std::string& token, CompletedHandler onCompleted, ErrorCallback onError);
    // Serializes and posts a body whose answer is ignored.
    void PostBody(const std::string& uri, const std::function<Engine::OrderedJson()>& makeBody,
                  SuccessCallback onSuccess, ErrorCallback onError);
    void FailLater(ErrorCallback onError, std::int64_t code, std::string message);
    void GetTeams(const std::string& uri, ResultCallback<std::vector<Team>> onSuccess, ErrorCallback onError);

    std::unique_ptr<Engine::HttpClient> m_http;
    std::vector<std::function<void()>> m_deferred;
    // The backend takes each score checksum once: two wins within one second (a bot on a virtual
    // clock) carry moments a second apart.
    std::int64_t m_lastScoreMoment = 0;
};

} // namespace SW::Appendix
