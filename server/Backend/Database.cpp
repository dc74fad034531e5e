/*
 * Keeps one SQLite file open through a single writing connection and a pool of reading ones. Read
 * borrows a pooled connection and runs the work in one transaction on the caller's thread. Write
 * queues the work for the writer thread and blocks; WriterLoop runs the waiting tasks in one
 * transaction, so that they share a commit, and then passes each caller its outcome. The
 * constructor brings the schema up to date before any other connection is opened or the thread
 * starts. The queue with its stop flag and the pool are each guarded by a mutex of their own.
 */
#include "Backend/Database.hpp"

#include "Backend/DatabaseError.hpp"

#include <iterator>

namespace Backend
{
namespace
{
// The schema's migrations, oldest first: migration i takes the file to version i + 1. A released
// migration is never edited; a change of schema is a new one at the end. The first one's
// statements stay idempotent because files from before the version count already hold its tables.
constexpr const char* CT_MIGRATIONS[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS teams(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  description TEXT NOT NULL,
  leader_id TEXT NOT NULL,
  minimum_level INTEGER NOT NULL,
  avatar TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS players(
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
  joined_seq INTEGER,
  level INTEGER NOT NULL DEFAULT 1,
  score INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS players_by_team ON players(team_id, joined_seq);
CREATE TABLE IF NOT EXISTS scores(
  id INTEGER PRIMARY KEY,
  user_id TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  level INTEGER NOT NULL,
  month TEXT NOT NULL,
  checksum_ts INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  UNIQUE(user_id, checksum_ts)
);
CREATE TABLE IF NOT EXISTS monthly_scores(
  month TEXT NOT NULL,
  user_id TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(month, user_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS monthly_world ON monthly_scores(month, score DESC, seq);
CREATE INDEX IF NOT EXISTS monthly_country ON monthly_scores(month, country, score DESC, seq);
CREATE TABLE IF NOT EXISTS monthly_team_scores(
  month TEXT NOT NULL,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  score INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(month, team_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS monthly_teams ON monthly_team_scores(month, score DESC, seq);
CREATE TABLE IF NOT EXISTS life_requests(
  id INTEGER PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE(team_id, user_id)
);
CREATE TABLE IF NOT EXISTS life_donations(
  request_id INTEGER NOT NULL REFERENCES life_requests(id) ON DELETE CASCADE,
  sender_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY(request_id, sender_id)
);
CREATE TABLE IF NOT EXISTS level_statistics(
  id INTEGER PRIMARY KEY,
  level_id TEXT NOT NULL,
  rank INTEGER NOT NULL,
  user_id TEXT NOT NULL,
  version TEXT NOT NULL,
  status INTEGER NOT NULL,
  points INTEGER NOT NULL,
  play_time REAL NOT NULL,
  fallback INTEGER NOT NULL,
  body TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS level_statistics_by_level ON level_statistics(version, rank);
CREATE TABLE IF NOT EXISTS level_feedbacks(
  id INTEGER PRIMARY KEY,
  level_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  rating INTEGER NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS level_feedbacks_by_level ON level_feedbacks(level_id);
)sql",
    // Demo rows are marked; a month's ranking keeps its players counted per score
    // (tier 0) and per block of 1024 scores (tier 1), world (scope '') and per
    // country, so that a rank is found without counting everyone ahead (a player
    // without a country is counted in the world only: a key listed twice in IN is one
    // key); each count is split in four by the row's seq, as on PostgreSQL, where
    // that keeps score posts on one popular score from waiting for each other; a
    // player has one open life request at most.
    R"sql(
ALTER TABLE players ADD COLUMN demo INTEGER NOT NULL DEFAULT 0;
ALTER TABLE teams ADD COLUMN demo INTEGER NOT NULL DEFAULT 0;
CREATE TABLE score_counts(
  month TEXT NOT NULL,
  scope TEXT NOT NULL,
  tier INTEGER NOT NULL,
  key INTEGER NOT NULL,
  shard INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(month, scope, tier, key, shard)
) WITHOUT ROWID;
CREATE TRIGGER monthly_scores_counted AFTER INSERT ON monthly_scores BEGIN
  INSERT INTO score_counts(month, scope, tier, key, shard, players)
    SELECT NEW.month, s.scope, t.tier, NEW.score / t.width, abs(NEW.seq) % 4, 1
    FROM (SELECT '' AS scope UNION ALL SELECT NEW.country WHERE NEW.country <> '') s,
         (SELECT 0 AS tier, 1 AS width UNION ALL SELECT 1, 1024) t
    WHERE NEW.score / t.width > 0
    ON CONFLICT(month, scope, tier, key, shard) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER monthly_scores_uncounted AFTER DELETE ON monthly_scores BEGIN
  UPDATE score_counts SET players = players - 1 WHERE month = OLD.month AND shard = abs(OLD.seq) % 4
    AND (scope, tier, key) IN (VALUES ('', 0, OLD.score), ('', 1, OLD.score / 1024), (OLD.country, 0, OLD.score),
                                      (OLD.country, 1, OLD.score / 1024));
END;
CREATE TRIGGER monthly_scores_recounted AFTER UPDATE OF score, country, seq ON monthly_scores
WHEN OLD.score <> NEW.score OR OLD.country <> NEW.country OR OLD.seq <> NEW.seq BEGIN
  UPDATE score_counts SET players = players - 1 WHERE month = OLD.month AND shard = abs(OLD.seq) % 4
    AND (scope, tier, key) IN (VALUES ('', 0, OLD.score), ('', 1, OLD.score / 1024), (OLD.country, 0, OLD.score),
                                      (OLD.country, 1, OLD.score / 1024));
  INSERT INTO score_counts(month, scope, tier, key, shard, players)
    SELECT NEW.month, s.scope, t.tier, NEW.score / t.width, abs(NEW.seq) % 4, 1
    FROM (SELECT '' AS scope UNION ALL SELECT NEW.country WHERE NEW.country <> '') s,
         (SELECT 0 AS tier, 1 AS width UNION ALL SELECT 1, 1024) t
    WHERE NEW.score / t.width > 0
    ON CONFLICT(month, scope, tier, key, shard) DO UPDATE SET players = players + 1;
END;
INSERT INTO score_counts(month, scope, tier, key, shard, players)
  SELECT month, scope, tier, key, shard, COUNT(*) FROM (
    SELECT month, '' AS scope, 0 AS tier, score AS key, abs(seq) % 4 AS shard FROM monthly_scores
    UNION ALL SELECT month, '', 1, score / 1024, abs(seq) % 4 FROM monthly_scores
    UNION ALL SELECT month, country, 0, score, abs(seq) % 4 FROM monthly_scores WHERE country <> ''
    UNION ALL SELECT month, country, 1, score / 1024, abs(seq) % 4 FROM monthly_scores WHERE country <> '')
  WHERE key > 0 GROUP BY month, scope, tier, key, shard;
DELETE FROM life_requests WHERE team_id IS NOT (SELECT team_id FROM players WHERE players.user_id = life_requests.user_id);
CREATE UNIQUE INDEX life_requests_one_per_player ON life_requests(user_id);
)sql",
    // The game's analytics events and crash reports.
    R"sql(
CREATE TABLE analytics_events(
  id INTEGER PRIMARY KEY,
  engine TEXT NOT NULL,
  user_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  name TEXT NOT NULL,
  logged_at REAL NOT NULL,
  parameters TEXT NOT NULL,
  user_properties TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE INDEX analytics_events_by_name ON analytics_events(engine, name);
CREATE TABLE crash_reports(
  id INTEGER PRIMARY KEY,
  report_id TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  kind TEXT NOT NULL,
  reason TEXT NOT NULL,
  crashed_at INTEGER NOT NULL,
  body TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
)sql"};
} // namespace

// Opens one connection more than asked for: with connections = 4 there are four for readers and
// one for the writer. Read needs at least one in the pool, since with 0 it would wait forever. The
// thread starts last, when the writer connection it uses is in place; an exception before that
// leaves no thread to join.
Database::Database(const std::string& path, std::size_t connections, Sync sync) : m_path(path), m_sync(sync)
{
    auto first = Open();
    // WAL lets readers go on while the writer commits. The mode is stored in the file, so the
    // connections opened later need not set it.
    first->ExecuteScript("PRAGMA journal_mode=WAL;");
    CreateSchema(*first);
    m_writer = std::move(first);
    for (std::size_t i = 0; i < connections; ++i)
    {
        m_pool.push_back(Open());
    }
    m_writerThread = std::thread([this] { WriterLoop(); });
}

// Writes already queued are still carried out: the flag makes new ones fail, and the writer thread
// leaves only once the queue is empty. The join therefore lasts as long as the remaining batches
// take.
Database::~Database()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    // Sent after the flag is set, so a writer asleep on an empty queue wakes, sees it and ends.
    m_queueReady.notify_all();
    m_writerThread.join();
}

std::unique_ptr<Connection> Database::Open() const
{
    auto connection = std::make_unique<Connection>(m_path);
    connection->ExecuteScript(m_sync == Sync::Full ? "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
                                                   : "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    return connection;
}

// The version is the number of migrations, so adding one at the end of the list raises it by
// itself; with three entries it is 3.
int Database::SchemaVersion()
{
    return static_cast<int>(std::size(CT_MIGRATIONS));
}

// All outstanding migrations and their version numbers are committed together or not at all, so a
// failed start leaves the file at its earlier version. BEGIN stands outside the try because there
// is nothing to roll back if it fails.
void Database::CreateSchema(Connection& connection)
{
    // The write lock of BEGIN IMMEDIATE keeps a second process from migrating at the same time.
    connection.ExecuteScript("BEGIN IMMEDIATE;");
    try
    {
        std::int64_t version = 0;
        {
            // A new file reports 0, and so do files from before the version count. The block ends
            // the statement's life before the migrations change the schema.
            auto row = connection.Prepare("PRAGMA user_version");
            row.Step();
            version = row.Int(0);
        }
        // An older program cannot know what later migrations changed. The throw passes through the
        // handler below, which gives the write lock back.
        if (version > SchemaVersion())
        {
            throw DatabaseError(DatabaseError::Kind::Failure,
                                "the database has schema version " + std::to_string(version) +
                                    ", newer than this program's " + std::to_string(SchemaVersion()) +
                                    "; refusing to use it");
        }
        // The stored version is also the index of the next migration: a file at version 1 runs
        // entries 1 and 2 and ends at 3, while one already at 3 skips the loop.
        for (auto next = version; next < SchemaVersion(); ++next)
        {
            // A migration runs inside the transaction opened above, so its text must not contain
            // BEGIN or COMMIT.
            connection.ExecuteScript(CT_MIGRATIONS[next]);
            // The pragma takes no bound value; the number is the program's own.
            connection.ExecuteScript(("PRAGMA user_version = " + std::to_string(next + 1) + ";").c_str());
        }
        connection.ExecuteScript("COMMIT;");
    }
    catch (...)
    {
        connection.ExecuteScript("ROLLBACK;");
        throw;
    }
}

// Blocks without a time limit until a connection is free. The caller then owns it and must hand it
// back through Release, or the pool stays one short.
std::unique_ptr<Connection> Database::Acquire()
{
    std::unique_lock lock(m_poolMutex);
    // The condition is checked again on each wake-up, because another thread may have taken the
    // connection first.
    m_poolReady.wait(lock, [this] { return !m_pool.empty(); });
    auto connection = std::move(m_pool.back());
    m_pool.pop_back();
    return connection;
}

void Database::Release(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(m_poolMutex);
        m_pool.push_back(std::move(connection));
    }
    // One connection came back, so one waiting reader is enough to wake.
    m_poolReady.notify_one();
}

// Runs the work on the calling thread and returns its connection on success and failure alike. A
// Read inside the work takes a second connection, which with a pool of one would never come.
void Database::Read(const std::function<void(Connection&)>& work)
{
    auto connection = Acquire();
    try
    {
        // One snapshot for every statement of the read.
        connection->Prepare("BEGIN").Run();
        work(*connection);
        connection->Prepare("COMMIT").Run();
    }
    catch (...)
    {
        // SQLite may have ended the transaction itself after an error, and then ROLLBACK fails
        // too. That second error is dropped so that the caller gets the first one.
        try
        {
            connection->Prepare("ROLLBACK").Run();
        }
        catch (const DatabaseError&)
        {
        }
        Release(std::move(connection));
        throw;
    }
    Release(std::move(connection));
}

// Returns only after the work is committed, and rethrows on the caller's thread what the work or
// the commit threw. The work runs on the writer thread inside an open transaction, so it must not
// begin or commit one. Nor may it call Write: the writer thread would wait for itself.
void Database::Write(const std::function<void(Connection&)>& work)
{
    // The task lives on this stack frame and the queue holds only a pointer to it. That holds
    // because the wait at the end keeps the frame alive until the writer has settled the promise.
    WriteTask task{&work, {}};
    auto done = task.Done.get_future();
    {
        std::lock_guard lock(m_queueMutex);
        // Checked under the same lock as the push. Otherwise a task could enter the queue after
        // the writer thread had left, and its caller would wait forever.
        if (m_stopping)
        {
            throw DatabaseError(1, "database is closing");
        }
        m_queue.push_back(&task);
    }
    m_queueReady.notify_one();
    done.get();
}

// The one place where queued writes are run, in the order they arrived. Each round takes what is
// waiting, runs it in one transaction, commits and then answers the callers, so many small writes
// cost one commit.
void Database::WriterLoop()
{
    // Bounds how long the first caller of a batch waits for the others: with 300 tasks queued, 256
    // go into this commit and 44 stay for the next round.
    constexpr std::size_t CT_MAX_BATCH = 256;
    while (true)
    {
        std::vector<WriteTask*> batch;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // An empty queue here means the wait ended because of the stop flag. With tasks left
            // the loop goes on, even while stopping.
            if (m_queue.empty())
            {
                return;
            }
            // Only the pointers are moved under the lock; the work runs after it is released, so
            // callers can keep queueing during a commit.
            while (!m_queue.empty() && batch.size() < CT_MAX_BATCH)
            {
                batch.push_back(m_queue.front());
                m_queue.pop_front();
            }
        }
        // One slot per task, at the same index as in the batch; a null slot means the task's work
        // succeeded.
        std::vector<std::exception_ptr> failures(batch.size());
        std::exception_ptr commitFailure;
        try
        {
            m_writer->Prepare("BEGIN IMMEDIATE").Run();
            for (std::size_t i = 0; i < batch.size(); ++i)
            {
                // Each task gets its own savepoint, so one failure does not undo its neighbours.
                // If the second of three tasks throws, the first and third are still committed and
                // only the second caller gets the exception. A task sees the changes of those
                // before it in the batch.
                m_writer->Prepare("SAVEPOINT request").Run();
                try
                {
                    (*batch[i]->Work)(*m_writer);
                    m_writer->Prepare("RELEASE request").Run();
                }
                catch (...)
                {
                    failures[i] = std::current_exception();
                    // ROLLBACK TO undoes the task's changes but leaves the savepoint open; the
                    // RELEASE after it removes it, so the next task starts at the same level. If
                    // either fails, the exception reaches the outer handler and the whole batch
                    // fails.
                    m_writer->Prepare("ROLLBACK TO request").Run();
                    m_writer->Prepare("RELEASE request").Run();
                }
            }
            m_writer->Prepare("COMMIT").Run();
        }
        catch (...)
        {
            // Nothing of this batch is kept: every request in it hears about the failure.
            commitFailure = std::current_exception();
            // A failed ROLLBACK, as when no transaction is open any more, must not end the writer
            // thread, since the callers still wait for their answers.
            try
            {
                m_writer->Prepare("ROLLBACK").Run();
            }
            catch (const DatabaseError&)
            {
            }
        }
        // Callers are answered only now, after the commit or its failure, so success means the
        // data is committed. A batch failure comes before a task's own error, because it also
        // undid the tasks that had succeeded. Once its promise is settled a task may be gone with
        // its caller's stack frame, so it must not be touched again.
        for (std::size_t i = 0; i < batch.size(); ++i)
        {
            if (commitFailure)
                batch[i]->Done.set_exception(commitFailure);
            else if (failures[i])
                batch[i]->Done.set_exception(failures[i]);
            else
                batch[i]->Done.set_value();
        }
    }
}

} // namespace Backend
