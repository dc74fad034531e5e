/*
 * Runs the shared store logic on a SQLite database and adds the player upsert and the score post
 * in SQLite's own way. Read and Write hand the shared code a connection inside a transaction,
 * while the upsert and the score post open their write transaction directly. A score post runs
 * from the raw score row to the player's totals, the month's player ranking and the team's, and
 * the later steps need the row id and the player row that the earlier ones made.
 */
#include "Backend/SqliteStore.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/DatabaseError.hpp"
#include "Engine/Core/Guid.hpp"

namespace Backend
{
namespace
{
// LockRows stays empty because SQLite lets one writer at a time hold the database, and ByteOrder
// because its default collation already compares bytes.
SqlStore::Dialect SqliteDialect()
{
    SqlStore::Dialect dialect;
    dialect.Insertion = "rowid";
    // With $1 = 3 this yields 1, 2, 3. The first row comes before the limit is tested, so $1 = 0
    // still yields 1.
    dialect.Numbers =
        "(WITH RECURSIVE numbers(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM numbers WHERE i < $1) SELECT i "
        "FROM numbers) AS n";
    return dialect;
}
} // namespace

SqliteStore::SqliteStore(Database& database) : SqlStore(SqliteDialect()), m_database(database) {}

void SqliteStore::Read(const Work& work)
{
    m_database.Read([&](Connection& db) { work(db); });
}

void SqliteStore::Write(const Work& work)
{
    m_database.Write([&](Connection& db) { work(db); });
}

Store::UpsertedPlayer SqliteStore::UpsertPlayer(const PlayerFields& f, std::int64_t now)
{
    UpsertedPlayer out;
    m_database.Write(
        [&](Connection& db)
        {
            // One writer at a time: nobody can add the player between the look and the upsert.
            out.Created = !db.Prepare("SELECT 1 FROM players WHERE user_id = ?", f.UserId).Step();
            // The values follow the statement's numbering: user id, new public id, the seven
            // fields from Lang to RegistrationToken, then the time.
            auto row = db.Query(CT_UPSERT_PLAYER, f.UserId, Engine::Guid::NewGuid(), f.Lang, f.Country,
                                f.Name, f.Idfa, f.Idfv, f.Gaid, f.RegistrationToken, now);
            if (row.Step())
            {
                out.Player = PlayerJson(row);
            }
        });
    return out;
}

// A month's 100 points with seq 7 stay as they are after a score of 0, and become 120 with the new
// seq after a score of 20. A player without a team, or a score of 0 or less, selects no row for
// the team insert, so no team changes.
void SqliteStore::AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                           std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now)
{
    const std::string month = MonthOf(now);
    m_database.Write(
        [&](Connection& db)
        {
            try
            {
                // Goes first, so a replay is refused before any total has moved.
                db.Prepare(
                      "INSERT INTO scores(user_id, country, score, level, month, checksum_ts, received_at) "
                      "VALUES(?, ?, ?, ?, ?, ?, ?)",
                      userId, country, score, level, month, checksumTimestamp, now)
                    .Run();
            }
            catch (const DatabaseError& e)
            {
                if (e.IsConstraint())
                {
                    throw ApiError::Conflict("checksum already used");
                }
                throw;
            }
            // Read before the next insert, which can replace it; this id is the `seq` that orders
            // ties in both monthly tables.
            const std::int64_t seq = db.LastInsertId();
            // Makes sure the update below finds a row; a known player's row is left untouched.
            db.Prepare("INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, "
                       "registration_token, "
                       "created_at, updated_at) VALUES(?1, ?2, '', ?3, '', '', '', '', '', ?4, ?4) "
                       "ON CONFLICT(user_id) DO NOTHING",
                       userId, Engine::Guid::NewGuid(), country, now)
                .Run();
            // The level only rises: a stored 12 stays 12 when a score arrives with level 9.
            db.Prepare("UPDATE players SET score = score + ?1, level = MAX(level, ?2), updated_at = ?3 WHERE "
                       "user_id = ?4",
                       score, level, now, userId)
                .Run();
            // Ties go to whoever reached the score first, so only a score that adds points moves `seq`.
            db.Prepare("INSERT INTO monthly_scores(month, user_id, country, score, seq) VALUES(?1, ?2, ?3, "
                       "?4, ?5) "
                       "ON CONFLICT(month, user_id) DO UPDATE SET score = score + excluded.score, "
                       "country = CASE WHEN excluded.country <> '' THEN excluded.country ELSE country END, "
                       "seq = CASE WHEN excluded.score > 0 THEN excluded.seq ELSE seq END",
                       month, userId, country, score, seq)
                .Run();
            // A team earns what its members score while they belong to it.
            db.Prepare(
                  "INSERT INTO monthly_team_scores(month, team_id, score, seq) SELECT ?1, team_id, ?2, ?3 "
                  "FROM players WHERE user_id = ?4 AND team_id IS NOT NULL AND ?2 > 0 "
                  "ON CONFLICT(month, team_id) DO UPDATE SET score = score + excluded.score, seq = "
                  "excluded.seq",
                  month, score, seq, userId)
                .Run();
        });
}

} // namespace Backend
