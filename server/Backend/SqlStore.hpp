#pragma once

#include "Backend/SqlConnection.hpp"
#include "Backend/Store.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Backend
{

// The request logic the SQLite and PostgreSQL stores share: one set of statements (values
// numbered $1, $2, ...) run through SqlConnection, with the few spellings that differ between the
// two databases given by a Dialect. Each store adds its transactions and what it does its own way
// (the score post, the hottest path, is one round trip on PostgreSQL). A new operation is written
// here once, in SQL both databases understand.
class SqlStore : public Store
{
public:
    struct Dialect
    {
        // Ends a SELECT whose rows must stay as read until the transaction ends; empty where one
        // writer at a time holds the whole database.
        std::string LockRows;
        // The column that keeps the order in which teams and donations were made.
        std::string Insertion;
        // Makes an ORDER BY on text compare bytes whatever the database's locale.
        std::string ByteOrder;
        // A FROM item of the numbers 1 to $1 as column `i`.
        std::string Numbers;
        // Run first in a transaction that writes many rows at once (a demo world).
        std::vector<std::string> BulkWriteSetup;
    };

    std::optional<Engine::OrderedJson> GetPlayer(const std::string& userId) override;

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

    DemoWorld FillDemoWorld(std::int64_t players, std::int64_t now) override;

    void AddAnalyticsEvents(const AnalyticsBatch& batch, std::int64_t now) override;
    bool AddCrashReport(const CrashReportRecord& report, std::int64_t now) override;

protected:
    using Work = std::function<void(SqlConnection&)>;

    // The columns a player's answer is made of, in the order PlayerJson reads them.
    static const std::string CT_PLAYER_COLUMNS;
    static Engine::OrderedJson PlayerJson(const SqlRows& row);
    // Creates or updates a player from $1 user id, $2 a new public id, $3 to $9 the fields in
    // PlayerFields' order and $10 the time, returning the player's columns.
    static const std::string CT_UPSERT_PLAYER;

    explicit SqlStore(Dialect dialect);

    // One read transaction with one snapshot.
    virtual void Read(const Work& work) = 0;
    // One write transaction, committed when this returns; nothing of it is kept when `work` throws.
    virtual void Write(const Work& work) = 0;
    // `work` sends exactly one statement, which is consistent on its own: a store may spare the
    // transaction around it.
    virtual void ReadStatement(const Work& work) { Read(work); }

private:
    struct Membership
    {
        bool Exists = false;
        std::string TeamId;
        std::int64_t Level = 1;
    };
    struct TeamRow
    {
        std::string LeaderId;
        std::int64_t MinimumLevel = 1;
        std::int64_t Members = 0;
    };

    // With `lock`, the player's row is held for the rest of the transaction: membership changes of
    // one player take turns.
    Membership ReadMembership(SqlConnection& db, const std::string& userId, bool lock) const;
    Membership RequirePlayer(SqlConnection& db, const std::string& userId, bool lock) const;
    // Holds the team's row: whoever adds or removes a member holds it, so the member count read
    // here stays true until the transaction ends.
    std::optional<TeamRow> LockTeam(SqlConnection& db, const std::string& teamId) const;
    TeamRow RequireTeam(SqlConnection& db, const std::string& teamId) const;
    static void RequireTeamExists(SqlConnection& db, const std::string& teamId);
    static void RequireMember(const Membership& player, const std::string& teamId);
    static void AddMember(SqlConnection& db, const std::string& userId, const Membership& player,
                          const std::string& teamId, const TeamRow& team);
    static void RemoveMember(SqlConnection& db, const std::string& userId, const std::string& teamId,
                             const TeamRow& team);
    Engine::OrderedJson TeamJson(SqlConnection& db, const std::string& teamId) const;
    // Teams with room or matching a name: `filter` and `order` over id, name_key, members and made.
    Engine::OrderedJson TeamRows(SqlConnection& db, const std::string& filter, const std::string& order,
                                 const SqlConnection::Value& value, std::int64_t maxCount) const;

    Dialect m_dialect;
};

} // namespace Backend
