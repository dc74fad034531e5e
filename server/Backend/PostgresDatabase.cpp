/*
 * Keeps the schema current and lends pooled connections to units of work. The constructor opens
 * one connection, migrates with it and leaves it idle; after that each call takes a slot through
 * Acquire, runs the caller's function in Run and gives the slot back through Release, also when
 * the function throws. Writes pass through RunWrite, which repeats work that lost a race. The
 * mutex guards the idle list and the free count, and is not held while connecting or running SQL.
 */
#include "Backend/PostgresDatabase.hpp"

#include "Backend/DatabaseError.hpp"

#include <iterator>
#include <thread>

namespace Backend
{
namespace
{
// Any fixed number, the same in every tumble-server: the key of the migration lock.
constexpr std::int64_t CT_MIGRATION_LOCK = 0x74756d626c65;
// Counts the first try too. The pauses between tries are 2, 4, 6 and 8 ms, so a write that keeps
// losing sleeps 20 ms in all before its error goes to the caller.
constexpr int CT_WRITE_ATTEMPTS = 5;

// The schema's migrations, oldest first: migration i takes the database to version i + 1. A
// released migration is never edited; a change of schema is a new one at the end.
constexpr const char* CT_MIGRATIONS[] = {
    R"sql(
CREATE TABLE teams(
  id TEXT PRIMARY KEY,
  seq BIGSERIAL UNIQUE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  description TEXT NOT NULL,
  leader_id TEXT NOT NULL,
  minimum_level BIGINT NOT NULL,
  avatar TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE TABLE players(
  user_id TEXT PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  lang TEXT NOT NULL,
  country TEXT NOT NULL,
  name TEXT NOT NULL,
  idfa TEXT NOT NULL,
  idfv TEXT NOT NULL,
  gaid TEXT NOT NULL,
  registration_token TEXT NOT NULL,
  team_id TEXT REFERENCES teams(id) ON DELETE SET NULL,
  joined_seq BIGINT,
  level BIGINT NOT NULL DEFAULT 1,
  score BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX players_by_team ON players(team_id, joined_seq);
CREATE TABLE scores(
  id BIGSERIAL PRIMARY KEY,
  user_id TEXT NOT NULL,
  country TEXT NOT NULL,
  score BIGINT NOT NULL,
  level BIGINT NOT NULL,
  month TEXT NOT NULL,
  checksum_ts BIGINT NOT NULL,
  received_at BIGINT NOT NULL,
  UNIQUE(user_id, checksum_ts)
);
CREATE TABLE monthly_scores(
  month TEXT NOT NULL,
  user_id TEXT NOT NULL,
  country TEXT NOT NULL,
  score BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  PRIMARY KEY(month, user_id)
);
CREATE INDEX monthly_world ON monthly_scores(month, score DESC, seq);
CREATE INDEX monthly_country ON monthly_scores(month, country, score DESC, seq);
CREATE TABLE monthly_team_scores(
  month TEXT NOT NULL,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  score BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  PRIMARY KEY(month, team_id)
);
CREATE INDEX monthly_teams ON monthly_team_scores(month, score DESC, seq);
CREATE TABLE life_requests(
  id BIGSERIAL PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE(team_id, user_id)
);
CREATE TABLE life_donations(
  request_id BIGINT NOT NULL REFERENCES life_requests(id) ON DELETE CASCADE,
  sender_id TEXT NOT NULL,
  seq BIGSERIAL,
  created_at BIGINT NOT NULL,
  PRIMARY KEY(request_id, sender_id)
);
CREATE TABLE level_statistics(
  id BIGSERIAL PRIMARY KEY,
  level_id TEXT NOT NULL,
  rank BIGINT NOT NULL,
  user_id TEXT NOT NULL,
  version TEXT NOT NULL,
  status BIGINT NOT NULL,
  points BIGINT NOT NULL,
  play_time DOUBLE PRECISION NOT NULL,
  fallback INTEGER NOT NULL,
  body TEXT NOT NULL,
  received_at BIGINT NOT NULL
);
CREATE INDEX level_statistics_by_level ON level_statistics(version, rank);
CREATE TABLE level_feedbacks(
  id BIGSERIAL PRIMARY KEY,
  level_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  rating INTEGER NOT NULL,
  received_at BIGINT NOT NULL
);
CREATE INDEX level_feedbacks_by_level ON level_feedbacks(level_id);
)sql",
    // Demo rows are marked; a month's ranking keeps its players counted per score
    // (tier 0) and per block of 1024 scores (tier 1), world (scope '') and per
    // country, so that a rank is found without counting everyone ahead. Each count
    // is split in four by the row's seq, so that score posts meeting on one popular
    // score seldom wait for each other's commit. The counts move once per
    // statement, in key order, so that a million rows are counted at once and two
    // score posts never wait on each other in a circle. A player has one open life
    // request at most.
    R"sql(
ALTER TABLE players ADD COLUMN demo INTEGER NOT NULL DEFAULT 0;
ALTER TABLE teams ADD COLUMN demo INTEGER NOT NULL DEFAULT 0;
CREATE TABLE score_counts(
  month TEXT NOT NULL,
  scope TEXT NOT NULL,
  tier INTEGER NOT NULL,
  key BIGINT NOT NULL,
  shard INTEGER NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY(month, scope, tier, key, shard)
);
CREATE FUNCTION count_monthly_scores() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
  -- Each changed row becomes its four keys (world and country, per score and per block), -1 for
  -- its old values and +1 for its new ones; keys that cancel out are not touched.
  IF TG_OP = 'INSERT' THEN
    INSERT INTO score_counts(month, scope, tier, key, shard, players)
    SELECT c.month, k.scope, k.tier, k.key, c.shard, SUM(c.delta)
    FROM (SELECT month, country, score, abs(seq) % 4 AS shard, 1 AS delta FROM added) c
    CROSS JOIN LATERAL (VALUES ('', 0, c.score), ('', 1, c.score / 1024),
                               (NULLIF(c.country, ''), 0, c.score), (NULLIF(c.country, ''), 1, c.score / 1024))
      AS k(scope, tier, key)
    WHERE k.scope IS NOT NULL AND k.key > 0
    GROUP BY c.month, k.scope, k.tier, k.key, c.shard
    ORDER BY c.month, k.scope, k.tier, k.key, c.shard
    ON CONFLICT (month, scope, tier, key, shard) DO UPDATE SET players = score_counts.players + excluded.players;
  ELSIF TG_OP = 'UPDATE' THEN
    INSERT INTO score_counts(month, scope, tier, key, shard, players)
    SELECT c.month, k.scope, k.tier, k.key, c.shard, SUM(c.delta)
    FROM (SELECT month, country, score, abs(seq) % 4 AS shard, -1 AS delta FROM removed UNION ALL
          SELECT month, country, score, abs(seq) % 4, 1 FROM added) c
    CROSS JOIN LATERAL (VALUES ('', 0, c.score), ('', 1, c.score / 1024),
                               (NULLIF(c.country, ''), 0, c.score), (NULLIF(c.country, ''), 1, c.score / 1024))
      AS k(scope, tier, key)
    WHERE k.scope IS NOT NULL AND k.key > 0
    GROUP BY c.month, k.scope, k.tier, k.key, c.shard
    HAVING SUM(c.delta) <> 0
    ORDER BY c.month, k.scope, k.tier, k.key, c.shard
    ON CONFLICT (month, scope, tier, key, shard) DO UPDATE SET players = score_counts.players + excluded.players;
  ELSE
    UPDATE score_counts s SET players = s.players - gone.players
    FROM (SELECT c.month, k.scope, k.tier, k.key, c.shard, COUNT(*) AS players
          FROM (SELECT month, country, score, abs(seq) % 4 AS shard FROM removed) c
          CROSS JOIN LATERAL (VALUES ('', 0, c.score), ('', 1, c.score / 1024),
                                     (NULLIF(c.country, ''), 0, c.score), (NULLIF(c.country, ''), 1, c.score / 1024))
            AS k(scope, tier, key)
          WHERE k.scope IS NOT NULL AND k.key > 0
          GROUP BY c.month, k.scope, k.tier, k.key, c.shard) gone
    WHERE s.month = gone.month AND s.scope = gone.scope AND s.tier = gone.tier AND s.key = gone.key
      AND s.shard = gone.shard;
  END IF;
  RETURN NULL;
END
$body$;
CREATE TRIGGER monthly_scores_counted AFTER INSERT ON monthly_scores REFERENCING NEW TABLE AS added
  FOR EACH STATEMENT EXECUTE FUNCTION count_monthly_scores();
CREATE TRIGGER monthly_scores_recounted AFTER UPDATE ON monthly_scores REFERENCING OLD TABLE AS removed
  NEW TABLE AS added FOR EACH STATEMENT EXECUTE FUNCTION count_monthly_scores();
CREATE TRIGGER monthly_scores_uncounted AFTER DELETE ON monthly_scores REFERENCING OLD TABLE AS removed
  FOR EACH STATEMENT EXECUTE FUNCTION count_monthly_scores();
INSERT INTO score_counts(month, scope, tier, key, shard, players)
SELECT c.month, k.scope, k.tier, k.key, c.shard, COUNT(*)
FROM (SELECT month, country, score, abs(seq) % 4 AS shard FROM monthly_scores) c
CROSS JOIN LATERAL (VALUES ('', 0, c.score), ('', 1, c.score / 1024),
                           (NULLIF(c.country, ''), 0, c.score), (NULLIF(c.country, ''), 1, c.score / 1024))
  AS k(scope, tier, key)
WHERE k.scope IS NOT NULL AND k.key > 0
GROUP BY c.month, k.scope, k.tier, k.key, c.shard;
DELETE FROM life_requests r WHERE r.team_id IS DISTINCT FROM (SELECT p.team_id FROM players p WHERE p.user_id = r.user_id);
CREATE UNIQUE INDEX life_requests_one_per_player ON life_requests(user_id);
)sql",
    // The game's analytics events and crash reports.
    R"sql(
CREATE TABLE analytics_events(
  id BIGSERIAL PRIMARY KEY,
  engine TEXT NOT NULL,
  user_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  name TEXT NOT NULL,
  logged_at DOUBLE PRECISION NOT NULL,
  parameters TEXT NOT NULL,
  user_properties TEXT NOT NULL,
  received_at BIGINT NOT NULL
);
CREATE INDEX analytics_events_by_name ON analytics_events(engine, name);
CREATE TABLE crash_reports(
  id BIGSERIAL PRIMARY KEY,
  report_id TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  kind TEXT NOT NULL,
  reason TEXT NOT NULL,
  crashed_at BIGINT NOT NULL,
  body TEXT NOT NULL,
  received_at BIGINT NOT NULL
);
)sql"};
} // namespace

// The version is the length of the migration list, now 3, so appending a script raises it with no
// other number to change.
int PostgresDatabase::SchemaVersion()
{
    return static_cast<int>(std::size(CT_MIGRATIONS));
}

// `connections` must be at least 1, or every Acquire waits out its timeout and throws. The first
// connection is idle once migrated, so it does not lower `m_free`. If connecting or migrating
// throws, no database object comes into being.
PostgresDatabase::PostgresDatabase(std::string target, std::size_t connections,
                                   std::chrono::milliseconds acquireTimeout)
    : m_target(std::move(target)), m_acquireTimeout(acquireTimeout), m_free(connections)
{
    auto first = std::make_unique<PostgresConnection>(m_target);
    Migrate(*first);
    m_idle.push_back(std::move(first));
}

void PostgresDatabase::Migrate(PostgresConnection& db)
{
    // Server processes starting together take turns; the later ones find the work done.
    db.Prepare("SELECT pg_advisory_lock($1)", CT_MIGRATION_LOCK);
    // The advisory lock belongs to the session, not to a transaction: neither COMMIT nor ROLLBACK
    // frees it. From here on both ways out must unlock it, since on success this connection goes
    // into the pool and would keep other server processes waiting.
    try
    {
        db.ExecuteScript("CREATE TABLE IF NOT EXISTS schema_migrations(version INTEGER PRIMARY KEY, "
                         "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        // An aggregate without GROUP BY gives one row even from an empty table, so a new database
        // reads as version 0 and starts at the first migration.
        auto row = db.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        row.Step();
        const std::int64_t version = row.Int(0);
        // An older program cannot know what newer migrations changed, so it stops before touching
        // any table of the game.
        if (version > SchemaVersion())
        {
            throw DatabaseError(DatabaseError::Kind::Failure,
                                "the database has schema version " + std::to_string(version) +
                                    ", newer than this program's " + std::to_string(SchemaVersion()) +
                                    "; refusing to use it");
        }
        // `next` is both the index of the script to run and the version the database has now. At
        // version 1 with three migrations, the loop runs scripts 1 and 2 and records versions 2
        // and 3.
        for (auto next = version; next < SchemaVersion(); ++next)
        {
            // PostgreSQL's schema changes are transactional. Script and version row commit
            // together, so a failed migration leaves the database at the last complete version and
            // a restart resumes there.
            db.ExecuteScript("BEGIN");
            try
            {
                // The order inside a script counts as well. The second one deletes life requests
                // whose team is no longer the player's before it builds the unique index on
                // user_id; a player with requests left in two teams would otherwise make the index
                // fail.
                db.ExecuteScript(CT_MIGRATIONS[next]);
                db.Prepare("INSERT INTO schema_migrations(version) VALUES($1)", next + 1);
                db.ExecuteScript("COMMIT");
            }
            catch (...)
            {
                db.ExecuteScript("ROLLBACK");
                throw;
            }
        }
    }
    catch (...)
    {
        // When a session ends the server drops its advisory locks, so a broken connection needs no
        // unlock, and trying one would throw over the original error.
        if (!db.IsBroken())
        {
            db.Prepare("SELECT pg_advisory_unlock($1)", CT_MIGRATION_LOCK);
        }
        throw;
    }
    db.Prepare("SELECT pg_advisory_unlock($1)", CT_MIGRATION_LOCK);
}

// Takes a slot first and a connection second. Each idle connection fills a free slot, so `m_idle`
// never holds more than `m_free`, and the number of connections in use stays within the pool's
// size.
std::unique_ptr<PostgresConnection> PostgresDatabase::Acquire()
{
    {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before waiting and after each wake-up, so a free slot is taken
        // at once and a spurious wake-up does no harm.
        if (!m_released.wait_for(lock, m_acquireTimeout, [this] { return m_free > 0; }))
        {
            throw DatabaseError(DatabaseError::Kind::Unavailable, "no database connection came free in time");
        }
        --m_free;
        if (!m_idle.empty())
        {
            // The connection returned last is reused first, so under light load the same few, with
            // their prepared statements, do the work.
            auto connection = std::move(m_idle.back());
            m_idle.pop_back();
            return connection;
        }
    }
    // A free slot without an open connection: connect outside the lock.
    try
    {
        return std::make_unique<PostgresConnection>(m_target);
    }
    catch (...)
    {
        // The slot was counted as used before connecting. Without giving it back, each failed
        // connect would shrink the pool until nothing could be acquired; this also wakes a waiter,
        // who may try in turn.
        Release(nullptr);
        throw;
    }
}

// Frees the slot whatever became of the connection. A null or broken one is not kept, and a later
// Acquire that finds no idle connection opens a new one. A broken connection is closed with the
// parameter, after the mutex is released.
void PostgresDatabase::Release(std::unique_ptr<PostgresConnection> connection)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_free;
        if (connection && !connection->IsBroken())
        {
            m_idle.push_back(std::move(connection));
        }
    }
    // One slot came free, so one waiter is enough.
    m_released.notify_one();
}

// Holds one connection for the whole of `work`. A `work` that calls back into the database takes a
// second slot, and with a single connection it would wait until the timeout.
void PostgresDatabase::Run(const char* begin, const std::function<void(PostgresConnection&)>& work)
{
    auto connection = Acquire();
    try
    {
        if (begin)
        {
            connection->ExecuteScript(begin);
        }
        work(*connection);
        if (begin)
        {
            // COMMIT is inside the try, so an error it reports goes the same way as one from
            // `work` and the caller does not see success.
            connection->ExecuteScript("COMMIT");
        }
    }
    catch (...)
    {
        // Any exception leads here, including an ApiError that `work` throws to refuse a request.
        // Without the ROLLBACK the connection would return to the pool with its transaction open.
        // With `begin` null there is none to end.
        if (begin && !connection->IsBroken())
        {
            try
            {
                connection->ExecuteScript("ROLLBACK");
            }
            catch (const DatabaseError&)
            {
            }
        }
        Release(std::move(connection));
        throw;
    }
    Release(std::move(connection));
}

void PostgresDatabase::Read(const std::function<void(PostgresConnection&)>& work)
{
    // REPEATABLE READ lets all statements in `work` see the same state, where the default level
    // takes a new snapshot per statement. Reads are not retried.
    Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", work);
}

void PostgresDatabase::ReadStatement(const std::function<void(PostgresConnection&)>& work)
{
    Run(nullptr, work);
}

void PostgresDatabase::Write(const std::function<void(PostgresConnection&)>& work)
{
    RunWrite("BEGIN", work);
}

// With more than one statement each would commit by itself: a failure in the second would keep the
// first, and a retry would run the first again. AddScore therefore joins its inserts in one WITH
// statement.
void PostgresDatabase::WriteStatement(const std::function<void(PostgresConnection&)>& work)
{
    RunWrite(nullptr, work);
}

// `work` may run up to five times, so it should set its outputs afresh on each run and have no
// lasting effects outside the database.
void PostgresDatabase::RunWrite(const char* begin, const std::function<void(PostgresConnection&)>& work)
{
    for (int attempt = 1;; ++attempt)
    {
        try
        {
            Run(begin, work);
            return;
        }
        catch (const DatabaseError& e)
        {
            // Only Retry is worth repeating, as the same work can succeed once the rival
            // transaction is done. A Constraint or Unavailable error goes straight to the caller.
            if (e.GetKind() != DatabaseError::Kind::Retry || attempt == CT_WRITE_ATTEMPTS)
            {
                throw;
            }
        }
        // Run has already given its connection back, so the pause holds no slot. It grows with
        // each attempt to let rivals finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt * 2));
    }
}

} // namespace Backend
