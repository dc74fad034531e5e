#include "Backend/PostgresStore.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/DatabaseError.hpp"
#include "Engine/Core/Guid.hpp"

namespace Backend
{
namespace
{
using Db = PostgresConnection;

SqlStore::Dialect PostgresDialect()
{
    SqlStore::Dialect dialect;
    dialect.LockRows = " FOR UPDATE";
    dialect.Insertion = "seq";
    dialect.ByteOrder = " COLLATE \"C\"";
    dialect.Numbers = "generate_series(1, CAST($1 AS BIGINT)) AS n(i)";
    // A demo world of a million players takes longer than a request may; nobody may add a player
    // meanwhile, or the world would be mixed with real ones.
    dialect.BulkWriteSetup = {"SET LOCAL statement_timeout = 0", "LOCK TABLE players IN EXCLUSIVE MODE"};
    return dialect;
}
} // namespace

PostgresStore::PostgresStore(PostgresDatabase& database) : SqlStore(PostgresDialect()), m_database(database)
{
}

void PostgresStore::Read(const Work& work)
{
    m_database.Read([&](Db& db) { work(db); });
}

void PostgresStore::Write(const Work& work)
{
    m_database.Write([&](Db& db) { work(db); });
}

void PostgresStore::ReadStatement(const Work& work)
{
    m_database.ReadStatement([&](Db& db) { work(db); });
}

Store::UpsertedPlayer PostgresStore::UpsertPlayer(const PlayerFields& f, std::int64_t now)
{
    UpsertedPlayer out;
    m_database.WriteStatement(
        [&](Db& db)
        {
            // xmax is 0 only in a row this statement inserted; the player's columns come first.
            auto row = db.Query(CT_UPSERT_PLAYER + ", xmax = 0", f.UserId, Engine::Guid::NewGuid(), f.Lang,
                                f.Country, f.Name, f.Idfa, f.Idfv, f.Gaid, f.RegistrationToken, now);
            if (row.Step())
            {
                out.Player = PlayerJson(row);
                out.Created = row.Text(7) == "t";
            }
        });
    return out;
}

void PostgresStore::AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                             std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now)
{
    const std::string month = MonthOf(now);
    m_database.WriteStatement(
        [&](Db& db)
        {
            // One statement, one round trip. The replay check is the unique (user, checksum moment)
            // index: a second use waits for the first to commit and then fails, in any process. `seq`
            // comes from one sequence, so ties on a score break the same way everywhere.
            try
            {
                db.Prepare(
                    "WITH s AS (INSERT INTO scores(user_id, country, score, level, month, checksum_ts, "
                    "received_at) "
                    "VALUES($1, $2, $3::bigint, $4::bigint, $5, $6::bigint, $7::bigint) RETURNING id), "
                    "p AS (INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, "
                    "registration_token, "
                    "level, score, created_at, updated_at) VALUES($1, $8, '', $2, '', '', '', '', '', "
                    "GREATEST(1, $4::bigint), $3::bigint, $7::bigint, $7::bigint) ON CONFLICT(user_id) DO "
                    "UPDATE SET "
                    "score = players.score + excluded.score, level = GREATEST(players.level, "
                    "excluded.level), "
                    "updated_at = excluded.updated_at RETURNING team_id), "
                    // Ties go to whoever reached the score first, so only a score that adds points moves
                    // `seq`.
                    "m AS (INSERT INTO monthly_scores(month, user_id, country, score, seq) "
                    "SELECT $5, $1, $2, $3::bigint, s.id FROM s ON CONFLICT(month, user_id) DO UPDATE SET "
                    "score = monthly_scores.score + excluded.score, "
                    "country = CASE WHEN excluded.country <> '' THEN excluded.country ELSE "
                    "monthly_scores.country END, "
                    "seq = CASE WHEN excluded.score > 0 THEN excluded.seq ELSE monthly_scores.seq END) "
                    // A team earns what its members score while they belong to it.
                    "INSERT INTO monthly_team_scores(month, team_id, score, seq) SELECT $5, p.team_id, "
                    "$3::bigint, s.id "
                    "FROM p, s WHERE p.team_id IS NOT NULL AND $3::bigint > 0 ON CONFLICT(month, team_id) DO "
                    "UPDATE SET "
                    "score = monthly_team_scores.score + excluded.score, seq = excluded.seq",
                    userId, country, score, level, month, checksumTimestamp, now, Engine::Guid::NewGuid());
            }
            catch (const DatabaseError& e)
            {
                if (e.GetKind() == DatabaseError::Kind::Constraint)
                {
                    throw ApiError::Conflict("checksum already used");
                }
                throw;
            }
        });
}

} // namespace Backend
