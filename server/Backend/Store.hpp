#pragma once

#include "Backend/TelemetryRecords.hpp"
#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace Backend
{

struct PlayerFields
{
    std::string UserId;
    std::string Lang;
    std::string Country;
    std::string Name;
    std::string Idfa;
    std::string Idfv;
    std::string Gaid;
    std::string RegistrationToken;
};

struct TeamFields
{
    std::string Name;
    std::string LeaderId;
    std::string Description;
    std::int64_t MinimumLevel = 1;
    std::string Avatar;
};

struct LevelStatistics
{
    std::string LevelId;
    std::int64_t Rank = 0;
    std::string UserId;
    std::string Version;
    std::int64_t Status = 0;
    std::int64_t Points = 0;
    double PlayTime = 0.0;
    bool Fallback = false;
    std::string Body;
};

// Players, monthly scores, teams and their life exchange, statistics and feedback. Every operation
// is one transaction; rule violations are thrown as ApiError with the status to answer, storage
// failures as DatabaseError. Every rule holds in the database itself, so that several server
// processes may share one store.
class Store
{
public:
    static constexpr std::int64_t CT_MAX_PLAYERS_PER_TEAM = 50;
    // Scores per row of the coarse tier of a ranking's score counts (as the schema's triggers count).
    static constexpr std::int64_t CT_SCORE_BLOCK = 1024;

    struct DemoWorld
    {
        std::int64_t Players = 0;
        std::int64_t Teams = 0;
    };

    Store() = default;
    virtual ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // "YYYY-MM" of the UTC month holding `unixSeconds`.
    static std::string MonthOf(std::int64_t unixSeconds);
    static std::string Trim(std::string_view text);
    // The key team names are compared and searched by: trimmed, ASCII letters lower-cased.
    static std::string NameKey(std::string_view name);

    struct UpsertedPlayer
    {
        bool Created = false;
        // As GetPlayer answers it.
        Engine::OrderedJson Player;
    };
    virtual UpsertedPlayer UpsertPlayer(const PlayerFields& fields, std::int64_t now) = 0;
    virtual std::optional<Engine::OrderedJson> GetPlayer(const std::string& userId) = 0;

    // A player unknown so far is created from the score. The same checksum moment twice for one
    // player is a replay (409).
    virtual void AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                          std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now) = 0;

    // `country` empty: the world. The player's own rank is present when the player scored this month.
    virtual Engine::OrderedJson PlayerLeaderboard(const std::string& month, const std::string& country,
                                                  const std::string& userId, std::int64_t rows) = 0;
    virtual Engine::OrderedJson TeamLeaderboard(const std::string& month, const std::string& teamId,
                                                std::int64_t rows) = 0;

    virtual Engine::OrderedJson CreateTeam(const TeamFields& fields, std::int64_t now) = 0;
    virtual std::optional<Engine::OrderedJson> GetTeam(const std::string& teamId) = 0;
    // Teams a player can join, fullest first.
    virtual Engine::OrderedJson ListTeams(std::int64_t maxCount) = 0;
    virtual Engine::OrderedJson SearchTeams(const std::string& term, std::int64_t maxCount) = 0;

    virtual void JoinTeam(const std::string& userId, const std::string& teamId) = 0;
    virtual void LeaveTeam(const std::string& userId, const std::string& teamId) = 0;
    virtual void TransferTeam(const std::string& userId, const std::string& oldTeamId,
                              const std::string& newTeamId) = 0;

    // True when a new request was opened; false when one was already open.
    virtual bool RequestLife(const std::string& userId, const std::string& teamId, std::int64_t now) = 0;
    virtual void SendLife(const std::string& senderId, const std::string& recipientId,
                          const std::string& teamId, std::int64_t now) = 0;
    // Closes the player's open request and answers what it collected.
    virtual Engine::OrderedJson RetrieveLifes(const std::string& userId, const std::string& teamId) = 0;

    virtual void AddLevelStatistics(const LevelStatistics& statistics, std::int64_t now) = 0;
    virtual void AddLevelFeedback(const std::string& levelId, const std::string& userId, bool rating,
                                  std::int64_t now) = 0;

    // Fills an empty database with `players` generated players, their teams and this month's
    // scores, every row marked as demo data; refused (409) when the database holds any player.
    virtual DemoWorld FillDemoWorld(std::int64_t players, std::int64_t now) = 0;

    // Every event of the batch, or none when the batch is refused.
    virtual void AddAnalyticsEvents(const AnalyticsBatch& batch, std::int64_t now) = 0;
    // False when a report with this id was kept before (an upload sent again).
    virtual bool AddCrashReport(const CrashReportRecord& report, std::int64_t now) = 0;

    // Sums are kept in 64 bits; the game reads 32-bit ints and refuses a whole answer holding a
    // larger number, so answers carry the nearest one it can read.
    static std::int64_t Saturated(std::int64_t value);
    static Engine::OrderedJson RankJson(std::int64_t rank, std::int64_t score);
    // `text` as a LIKE pattern matching itself, with backslash as the escape.
    static std::string EscapeLike(std::string_view text);
};

} // namespace Backend
