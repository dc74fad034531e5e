/*
 * Declares the store that keeps players, scores, teams, life requests and telemetry in one SQLite
 * database. The object's only state of its own is a reference to that database, so what one call
 * leaves for the next lies in the tables. Calls that depend on the time take it as `now` from the
 * caller.
 */
#pragma once

#include "Backend/Database.hpp"
#include "Backend/Store.hpp"

namespace Backend
{

// The store on one SQLite file: the default for a single server process.
class SqliteStore final : public Store
{
public:
    // Keeps a reference and does not own the database, which must outlive the store.
    explicit SqliteStore(Database& database);

    bool UpsertPlayer(const PlayerFields& fields, std::int64_t now) override;
    std::optional<Engine::OrderedJson> GetPlayer(const std::string& userId) override;

    // Adds the score to the player's total, the month's ranking and the current team's in one
    // transaction, so these sums cannot drift apart when a step fails. The month comes from `now`,
    // not from `checksumTimestamp`, which serves to recognise a replay.
    void AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                  std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now) override;

    Engine::OrderedJson PlayerLeaderboard(const std::string& month, const std::string& country,
                                          const std::string& userId, std::int64_t rows) override;
    Engine::OrderedJson TeamLeaderboard(const std::string& month, const std::string& teamId,
                                        std::int64_t rows) override;

    Engine::OrderedJson CreateTeam(const TeamFields& fields, std::int64_t now) override;
    std::optional<Engine::OrderedJson> GetTeam(const std::string& teamId) override;
    Engine::OrderedJson ListTeams(std::int64_t maxCount) override;
    Engine::OrderedJson SearchTeams(const std::string& term, std::int64_t maxCount) override;

    void JoinTeam(const std::string& userId, const std::string& teamId) override;
    void LeaveTeam(const std::string& userId, const std::string& teamId) override;
    void TransferTeam(const std::string& userId, const std::string& oldTeamId,
                      const std::string& newTeamId) override;

    bool RequestLife(const std::string& userId, const std::string& teamId, std::int64_t now) override;
    void SendLife(const std::string& senderId, const std::string& recipientId, const std::string& teamId,
                  std::int64_t now) override;
    Engine::OrderedJson RetrieveLifes(const std::string& userId, const std::string& teamId) override;

    void AddLevelStatistics(const LevelStatistics& statistics, std::int64_t now) override;
    void AddLevelFeedback(const std::string& levelId, const std::string& userId, bool rating,
                          std::int64_t now) override;

    // The game's analytics and crash reports (SqliteStoreTelemetry.cpp).
    void AddAnalyticsEvents(const AnalyticsBatch& batch, std::int64_t now) override;
    // The first report stored under an id wins: sending the id again changes nothing, even with
    // another body.
    bool AddCrashReport(const CrashReportRecord& report, std::int64_t now) override;

private:
    Database& m_database;
};

} // namespace Backend
