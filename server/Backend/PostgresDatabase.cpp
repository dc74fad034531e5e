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
constexpr int CT_WRITE_ATTEMPTS = 5;

// The schema's migrations, oldest first: migration i takes the database to version i + 1. A
// released migration is never edited; a change of schema is a new one at the end.
constexpr const char* CT_MIGRATIONS[] = {R"sql(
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

int PostgresDatabase::SchemaVersion()
{
    return static_cast<int>(std::size(CT_MIGRATIONS));
}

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
    try
    {
        db.ExecuteScript("CREATE TABLE IF NOT EXISTS schema_migrations(version INTEGER PRIMARY KEY, "
                         "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        auto row = db.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        row.Step();
        const std::int64_t version = row.Int(0);
        if (version > SchemaVersion())
        {
            throw DatabaseError(DatabaseError::Kind::Failure,
                                "the database has schema version " + std::to_string(version) +
                                    ", newer than this program's " + std::to_string(SchemaVersion()) +
                                    "; refusing to use it");
        }
        for (auto next = version; next < SchemaVersion(); ++next)
        {
            db.ExecuteScript("BEGIN");
            try
            {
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
        if (!db.IsBroken())
        {
            db.Prepare("SELECT pg_advisory_unlock($1)", CT_MIGRATION_LOCK);
        }
        throw;
    }
    db.Prepare("SELECT pg_advisory_unlock($1)", CT_MIGRATION_LOCK);
}

std::unique_ptr<PostgresConnection> PostgresDatabase::Acquire()
{
    {
        std::unique_lock lock(m_mutex);
        if (!m_released.wait_for(lock, m_acquireTimeout, [this] { return m_free > 0; }))
        {
            throw DatabaseError(DatabaseError::Kind::Unavailable, "no database connection came free in time");
        }
        --m_free;
        if (!m_idle.empty())
        {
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
        Release(nullptr);
        throw;
    }
}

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
    m_released.notify_one();
}

void PostgresDatabase::Run(const char* begin, const std::function<void(PostgresConnection&)>& work)
{
    auto connection = Acquire();
    try
    {
        connection->ExecuteScript(begin);
        work(*connection);
        connection->ExecuteScript("COMMIT");
    }
    catch (...)
    {
        if (!connection->IsBroken())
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
    Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", work);
}

void PostgresDatabase::Write(const std::function<void(PostgresConnection&)>& work)
{
    for (int attempt = 1;; ++attempt)
    {
        try
        {
            Run("BEGIN", work);
            return;
        }
        catch (const DatabaseError& e)
        {
            if (e.GetKind() != DatabaseError::Kind::Retry || attempt == CT_WRITE_ATTEMPTS)
            {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt * 2));
    }
}

} // namespace Backend
