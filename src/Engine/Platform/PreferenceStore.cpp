/*
 * Keeps typed key-value settings in one SQLite table, writing each change at once or, while
 * batching, gathering changes into frames. Flush moves a frame from m_pending to m_inFlight, the
 * Writer's thread commits it as one transaction, and Collect takes its outcome before the next is
 * handed over. Reads ask m_pending, then m_inFlight, then the file, so they see changes not yet
 * written. Opening checks an existing file first and can move a damaged one aside. A process-wide
 * instance is replaced as a whole, which ScopedPreferenceStore uses to swap in another folder and
 * later restore the previous file.
 */
#include "Engine/Platform/PreferenceStore.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Engine
{

// Owns the prepared statements of the store's own connection and must be destroyed before that
// connection closes. Finalizing a null pointer does nothing, so a set whose preparation stopped
// halfway can be destroyed too.
struct PreferenceStore::Statements
{
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* all = nullptr;

    ~Statements()
    {
        for (sqlite3_stmt* s : {get, put, del, all})
        {
            sqlite3_finalize(s);
        }
    }
};

namespace
{
// Replacing or resetting this ends the references Shared has handed out. No lock guards it, so its
// users have to stay on one thread.
std::unique_ptr<PreferenceStore> g_shared;

// Resets a statement when leaving the scope, whatever happened.
struct StatementScope
{
    sqlite3_stmt* stmt;
    ~StatementScope()
    {
        // A statement left in the middle of its rows keeps its read transaction open, and bindings
        // survive a reset, so both are undone before the statement is used again.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The length is passed because a string_view need not end in a zero byte. SQLITE_TRANSIENT makes
// SQLite copy the bytes, so the key need not outlive this call.
void BindKey(sqlite3_stmt* stmt, int index, std::string_view key)
{
    sqlite3_bind_text(stmt, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    // The text has to be fetched before its size: sqlite3_column_text may convert the value to
    // UTF-8, and sqlite3_column_bytes then gives the length after conversion. Taking the size also
    // keeps zero bytes inside a value; SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}
} // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& file, Recovery recovery) : m_file(file)
{
    if (m_file.has_parent_path())
    {
        std::error_code ec;
        // The error is not looked at: if the folder is still absent, opening the file fails and
        // that failure is the one reported.
        std::filesystem::create_directories(m_file.parent_path(), ec);
    }
    OpenOrRecover(recovery);
}

PreferenceStore::~PreferenceStore()
{
    if (m_writer)
    {
        // A destructor must not throw, so a last frame that cannot be committed is logged and
        // given up. After such a failure EndBatching has left the writer in place, and the reset
        // that follows joins its thread.
        try
        {
            EndBatching();
        }
        catch (const std::exception& e)
        {
            Log::Error(Format("[Engine] Preference store {0}: the last writes could not be saved: {1}",
                              m_file.string(), e.what()));
        }
        m_writer.reset();
    }
    CloseHandle();
}

namespace
{
bool IsDamage(int code)
{
    // An extended SQLite code carries its primary code in the low byte: SQLITE_CORRUPT_VTAB is
    // 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "Preference store F: WHAT failed: DETAIL", saying so when the folder refuses us.
std::string Describe(const std::filesystem::path& file, std::string_view what, int code, std::string detail)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
    {
        // SQLite needs to create its log files beside the database, so a folder without write
        // permission can be the cause even when the file itself looks fine. A bare file name is
        // looked up in the current folder.
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        if (::access(folder.c_str(), W_OK) != 0)
        {
            detail += Format(" (the folder {0} cannot be written)", folder.string());
        }
    }
    return Format("Preference store {0}: {1} failed: {2}", file.string(), what, detail);
}

bool Exists(const std::filesystem::path& path)
{
    // symlink_status looks at the link itself, so a dangling link counts as existing and is not
    // taken for a free place.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A connection that only reads and never checkpoints, so looking at a file cannot change it.
struct ReadOnlyConnection
{
    // sqlite3_open_v2 can hand back a handle even when it fails, so the destructor closes it in
    // either case.
    sqlite3* db = nullptr;
    ~ReadOnlyConnection() { sqlite3_close_v2(db); }
};
} // namespace

// Commits flushed frames on a thread of its own, through a connection of its own, so the sync of
// the log never stalls the main thread. It holds one frame at a time: the store waits for it before
// handing over the next.
class PreferenceStore::Writer
{
public:
    // Opens without SQLITE_OPEN_CREATE because the store has already made the file and its table.
    // The thread starts last: a constructor that throws gets no destructor call, so until then it
    // closes the handle itself and has no thread to join.
    explicit Writer(const std::filesystem::path& file) : m_file(file)
    {
        const int rc = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
        {
            // Built before Close because the message is read from the handle.
            const Failure failure = Error("open for writing", rc);
            Close();
            throw failure;
        }
        try
        {
            // The busy timeout and the synchronous setting belong to a connection, not to the
            // file, so this one needs its own. A commit can thus wait up to about 5000 ms for
            // another connection's lock.
            sqlite3_busy_timeout(m_db, 5000);
            Exec("PRAGMA synchronous=FULL");
            Prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                    &m_put);
            Prepare("DELETE FROM prefs WHERE key = ?1", &m_del);
        }
        catch (const Failure&)
        {
            Close();
            throw;
        }
        m_thread = std::thread([this] { Run(); });
    }

    // A frame already submitted is still committed, since Run leaves only once no batch is
    // waiting. The join must precede Close because the thread uses the handle and statements until
    // it ends.
    ~Writer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        Close();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Only the pointer is kept. The caller keeps the batch alive and unchanged until Wait returns,
    // and calls Wait before the next Submit, which would otherwise replace a batch not yet
    // finished.
    void Submit(const Batch* batch, std::uint64_t number)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_batch = batch;
            m_number = number;
        }
        m_wake.notify_all();
    }

    // Waits until the frame handed over is done; answers its failure, if it failed.
    std::optional<Failure> Wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_batch == nullptr; });
        // Hands the failure out once and clears it, so the next frame is not blamed for it.
        return std::exchange(m_failure, std::nullopt);
    }

    // Atomic, so progress can be read without the mutex. This is the number of the last frame
    // committed, not a count: if frame 3 fails and its changes go out with frame 4, the value
    // steps from 2 to 4.
    std::uint64_t Written() const { return m_written.load(); }
    std::uint64_t Commits() const { return m_commits.load(); }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_stop || m_batch != nullptr; });
            // Waking without a batch means m_stop is set. Testing the batch rather than the flag
            // is what lets a waiting frame finish before the thread ends.
            if (m_batch == nullptr)
            {
                return;
            }
            const Batch* batch = m_batch;
            const std::uint64_t number = m_number;
            // The commit runs unlocked, so the mutex is not held through a disk sync. Reading the
            // batch is still sound because its owner leaves it unchanged until m_batch is null
            // again.
            lock.unlock();
            std::optional<Failure> failure;
            try
            {
                Commit(*batch);
            }
            catch (const Failure& e)
            {
                failure = e;
            }
            catch (const std::exception& e)
            {
                // An exception leaving the thread function would end the process, so other
                // standard exceptions are turned into a Failure too, not marked as damage.
                failure = Failure(Describe(m_file, "write", SQLITE_ERROR, e.what()), false);
            }
            lock.lock();
            if (failure)
            {
                m_failure = std::move(failure);
            }
            else
            {
                m_written = number;
                ++m_commits;
            }
            // Cleared last and under the lock: a null m_batch is what Wait looks for, so the
            // failure or the counters must already be in place.
            m_batch = nullptr;
            m_done.notify_all();
        }
    }

    // One transaction: the frame is on disk whole or not at all.
    void Commit(const Batch& batch)
    {
        // IMMEDIATE takes the write lock at the start, so any waiting for another writer happens
        // before a change of this frame is applied.
        Exec("BEGIN IMMEDIATE");
        try
        {
            // The clear must run before the writes, because Writes holds only what was set or
            // deleted after it.
            if (batch.ClearAll)
            {
                Exec("DELETE FROM prefs");
            }
            for (const auto& [key, value] : batch.Writes)
            {
                // A monostate marks a deletion. Its statement has the key as its only parameter,
                // so none of the branches below binds anything for it.
                sqlite3_stmt* s = std::holds_alternative<std::monostate>(value) ? m_del : m_put;
                StatementScope scope{s};
                BindKey(s, 1, key);
                if (const auto* i = std::get_if<std::int32_t>(&value))
                {
                    sqlite3_bind_int(s, 2, static_cast<int>(PreferenceKind::Integer));
                    sqlite3_bind_int(s, 3, *i);
                }
                else if (const auto* f = std::get_if<float>(&value))
                {
                    sqlite3_bind_int(s, 2, static_cast<int>(PreferenceKind::Float));
                    sqlite3_bind_double(s, 3, static_cast<double>(*f));
                }
                else if (const auto* t = std::get_if<std::string>(&value))
                {
                    sqlite3_bind_int(s, 2, static_cast<int>(PreferenceKind::Text));
                    sqlite3_bind_text(s, 3, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
                }
                const int rc = sqlite3_step(s);
                if (rc != SQLITE_DONE)
                {
                    // The exception copies SQLite's message here, before the ROLLBACK below can
                    // replace it. Unwinding also resets the statement before that rollback runs.
                    throw Error("write", rc);
                }
            }
            Exec("COMMIT");
        }
        catch (...)
        {
            // Fails harmlessly when SQLite has already rolled back (a full disk during the commit).
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    Failure Error(std::string_view what, int code) const
    {
        return Failure(Describe(m_file, what, code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)),
                       IsDamage(code));
    }

    void Exec(const char* sql)
    {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
        {
            throw Error(sql, rc);
        }
    }

    void Prepare(const char* sql, sqlite3_stmt** out)
    {
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK)
        {
            throw Error("prepare", rc);
        }
    }

    void Close()
    {
        sqlite3_finalize(m_put);
        sqlite3_finalize(m_del);
        m_put = m_del = nullptr;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_del = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const Batch* m_batch = nullptr;
    std::uint64_t m_number = 0;
    bool m_stop = false;
    std::optional<Failure> m_failure;
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_commits{0};
    std::thread m_thread;
};

// Tries the file as it stands and, if it is damaged and recovery is allowed, moves it aside and
// opens a fresh one. The second attempt has no recovery of its own: its failure goes to the
// caller.
void PreferenceStore::OpenOrRecover(Recovery recovery)
{
    // Whatever a failed open leaves behind is removed again; what was there before is not touched.
    const std::string wal = m_file.string() + "-wal", shm = m_file.string() + "-shm";
    const bool hadFile = Exists(m_file), hadWal = Exists(wal), hadShm = Exists(shm);
    auto cleanUp = [&]
    {
        // A failed Open can leave a connection behind, which has to be closed before its files are
        // removed.
        CloseHandle();
        std::error_code ec;
        if (!hadWal)
            std::filesystem::remove(wal, ec);
        if (!hadShm)
            std::filesystem::remove(shm, ec);
        if (!hadFile && std::filesystem::is_regular_file(m_file, ec))
            std::filesystem::remove(m_file, ec);
    };
    try
    {
        // Verification comes first because Open changes the journal mode and may create the table,
        // which would alter a file that turns out to be damaged or not ours.
        Verify();
        Open();
        return;
    }
    catch (const Failure& e)
    {
        cleanUp();
        // Only damage leads to recovery. A file that is locked or lacks permissions may hold good
        // data, so it stays where it is and the failure is passed on.
        if (!e.Damaged() || recovery == Recovery::Refuse)
        {
            throw;
        }
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        // A file "x" becomes "x.corrupt-N", N being the seconds of the system clock, and its log
        // becomes "x.corrupt-N-wal".
        const std::string aside = m_file.string() + ".corrupt-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(m_file, aside, ec);
        if (ec)
        {
            throw Failure(Format("Preference store {0} is damaged ({1}) and could not be moved aside: {2}",
                                 m_file.string(), e.what(), ec.message()),
                          true);
        }
        // The log can hold commits of the old file that were not yet copied into it, so it moves
        // along under the matching name and does not end up beside the fresh store. Either file
        // may be absent, so errors are ignored.
        for (const char* suffix : {"-wal", "-shm"})
        {
            std::filesystem::rename(m_file.string() + suffix, aside + suffix, ec);
        }
        Log::Error(Format("[Engine] Preference store {0} is unreadable ({1}); moved aside to {2}; starting a "
                          "fresh store",
                          m_file.string(), e.what(), aside));
    }
    // Asked again because the rename has normally emptied the place. The clean-up below deletes
    // files only if this attempt began without one.
    const bool hadNothing = !Exists(m_file);
    try
    {
        Open();
    }
    catch (const Failure&)
    {
        CloseHandle();
        std::error_code ec;
        if (hadNothing)
        {
            std::filesystem::remove(m_file, ec);
            std::filesystem::remove(wal, ec);
            std::filesystem::remove(shm, ec);
        }
        throw;
    }
}

// Returns quietly for a usable or missing file, which Open then uses or creates, and throws for
// the rest. The flag given to Failure decides what happens next: true lets OpenOrRecover move the
// file aside, false leaves it in place.
void PreferenceStore::Verify()
{
    std::error_code ec;
    // Checked before SQLite sees the path, which gives a clearer message, and not flagged as
    // damage, so a folder is not renamed.
    if (std::filesystem::is_directory(m_file, ec))
    {
        throw Failure(Format("Preference store {0} is a folder, not a store file", m_file.string()), false);
    }
    if (!Exists(m_file))
    {
        return;
    }
    ReadOnlyConnection c;
    int rc = sqlite3_open_v2(m_file.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](std::string_view what, int code, const std::string& detail)
    {
        if (IsDamage(code))
        {
            throw Failure(Format("Preference store {0} is damaged ({1}: {2})", m_file.string(), what, detail),
                          true);
        }
        throw Failure(Describe(m_file, what, code, detail), false);
    };
    if (rc != SQLITE_OK)
    {
        fail("open", rc, c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(c.db, 5000);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Runs a query to its end; each row is handed to `row`.
    auto query = [&](const char* sql, auto&& row)
    {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(c.db, sql, -1, &raw, nullptr);
        // Finalizes the statement on every way out, including a throw from `row`, as the check of
        // kinds below can do.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        if (code == SQLITE_OK)
        {
            while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW)
            {
                row(stmt.get());
            }
        }
        const std::string detail = sqlite3_errmsg(c.db);
        if (code != SQLITE_OK && code != SQLITE_DONE)
        {
            fail("read", code, detail);
        }
    };

    // Our own file holds the prefs table and nothing we do not know; an empty file is a fresh store.
    bool hasPrefs = false;
    std::vector<std::string> others;
    // sqlite3_open_v2 does not read the contents, so a file that is no database at all first shows
    // itself in this query.
    query("SELECT type, name FROM sqlite_master",
          [&](sqlite3_stmt* s)
          {
              const std::string name = ColumnText(s, 1);
              if (name == "prefs")
                  hasPrefs = true;
              else if (!name.starts_with("sqlite_"))
                  others.push_back(ColumnText(s, 0) + " " + name);
          });
    // Other objects beside a prefs table are accepted; without one they mean the file belongs to
    // something else. That is flagged as damage, so recovery sets the file aside instead of adding
    // our table to it.
    if (!hasPrefs && !others.empty())
    {
        throw Failure(Format("Preference store {0} holds another schema ({1}, no prefs table)",
                             m_file.string(), others.front()),
                      true);
    }
    if (hasPrefs)
    {
        std::vector<std::string> columns;
        query("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) { columns.push_back(ColumnText(s, 1)); });
        // Names and order must both match: a table declared as key, value, kind is refused.
        if (columns != std::vector<std::string>{"key", "kind", "value"})
        {
            std::string found;
            for (const std::string& column : columns)
                found += (found.empty() ? "" : ", ") + column;
            throw Failure(Format("Preference store {0} holds another schema (prefs columns: {1})",
                                 m_file.string(), found),
                          true);
        }
    }
    // The check answers its findings as rows and still succeeds; only a single "ok" means sound.
    std::vector<std::string> findings;
    query("PRAGMA quick_check", [&](sqlite3_stmt* s) { findings.push_back(ColumnText(s, 0)); });
    if (findings != std::vector<std::string>{"ok"})
    {
        throw Failure(Format("Preference store {0} is damaged (integrity check: {1})", m_file.string(),
                             findings.empty() ? std::string("no answer") : findings.front()),
                      true);
    }
    if (hasPrefs)
    {
        // Later reads cast this column to PreferenceKind without a check, so the rows are looked
        // through at each open. A table that was already there need not carry the CHECK that Open
        // gives a new one.
        query("SELECT key, kind, value FROM prefs",
              [&](sqlite3_stmt* s)
              {
                  const int kind = sqlite3_column_int(s, 1);
                  if (kind < 0 || kind > 2)
                  {
                      throw Failure(
                          Format("Preference store {0} holds a value of unknown kind {1} under '{2}'",
                                 m_file.string(), kind, ColumnText(s, 0)),
                          true);
                  }
              });
    }
}

// Connects, sets up the file and prepares the statements. A throw can leave m_db and m_stmts
// partly filled; OpenOrRecover relies on CloseHandle to clear them.
void PreferenceStore::Open()
{
    const int rc =
        sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        Fail("open", rc);
    }
    // A file we may not write is opened for reading only; progress would then be lost silently.
    if (sqlite3_db_readonly(m_db, "main") == 1)
    {
        throw Failure(
            Format("Preference store {0} is read-only: progress could not be saved", m_file.string()), false);
    }
    // The game and tumble-profile may hold the file at the same moment.
    sqlite3_busy_timeout(m_db, 5000);
    // WAL: a commit appends to the log instead of rewriting pages, and readers never block the
    // writer. synchronous=FULL syncs the log at every commit, which is what makes each write durable
    // against power loss as well as against a killed process; NORMAL would only sync at checkpoints.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // The value column has no declared type, so SQLite stores an integer, real or text just as it
    // was bound. An existing table is left as it is, which is why Verify compares its columns
    // beforehand.
    Exec("CREATE TABLE IF NOT EXISTS prefs ("
         " key TEXT PRIMARY KEY NOT NULL,"
         " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
         " value NOT NULL"
         ") WITHOUT ROWID");

    // Preparing looks up the table, so this has to follow its creation.
    m_stmts = std::make_unique<Statements>();
    auto prepare = [this](const char* sql, sqlite3_stmt** out)
    {
        const int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (code != SQLITE_OK)
        {
            Fail("prepare", code);
        }
    };
    prepare("SELECT kind, value FROM prefs WHERE key = ?1", &m_stmts->get);
    prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &m_stmts->put);
    prepare("DELETE FROM prefs WHERE key = ?1", &m_stmts->del);
    prepare("SELECT key, kind, value FROM prefs ORDER BY key", &m_stmts->all);
}

void PreferenceStore::CloseHandle()
{
    // The statements go first: sqlite3_close_v2 keeps a connection alive until its last statement
    // is finalized. With m_db set to null, a second call does nothing.
    m_stmts.reset();
    if (m_db)
    {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void PreferenceStore::Exec(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
    {
        // Freed before Fail throws, or it would leak; Fail reads the error text from the handle
        // instead.
        sqlite3_free(message);
        Fail(sql, rc);
    }
}

// Always throws, so callers need no return after it. The damage flag comes from the SQLite code
// alone.
void PreferenceStore::Fail(std::string_view what, int code) const
{
    throw Failure(Describe(m_file, what, code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)),
                  IsDamage(code));
}

PreferenceStore& PreferenceStore::Shared()
{
    // Opened at first use, so an override of the data folder has to be set before that to have an
    // effect.
    if (!g_shared)
    {
        g_shared = std::make_unique<PreferenceStore>(DataFolder::Get() / CT_FILE_NAME);
    }
    return *g_shared;
}

void PreferenceStore::OpenShared(const std::filesystem::path& file, Recovery recovery)
{
    // The old store closes first, which commits its held frame, so reopening the same file reads
    // finished data. If the new one cannot be opened, no shared store is left and the next Shared
    // call opens the default file.
    g_shared.reset();
    g_shared = std::make_unique<PreferenceStore>(file, recovery);
}

void PreferenceStore::CloseShared()
{
    g_shared.reset();
}

// Tells whether a held frame already decides the key. `value` is set only for Held::Yes, and it
// points into the frame, so it is good only until that frame changes.
PreferenceStore::Held PreferenceStore::Lookup(std::string_view key, const Pending*& value) const
{
    if (!m_writer)
    {
        return Held::No;
    }
    // The frame being written is newer than the one being committed.
    for (const Batch* batch : {&m_pending, static_cast<const Batch*>(m_inFlight.get())})
    {
        if (batch == nullptr)
        {
            continue;
        }
        // Within a frame the writes are asked before ClearAll because they are newer than the
        // clear. With a=5 in flight and ClearAll pending, the first frame answers Deleted and the
        // 5 is not reached.
        if (const auto it = batch->Writes.find(key); it != batch->Writes.end())
        {
            if (std::holds_alternative<std::monostate>(it->second))
            {
                return Held::Deleted;
            }
            value = &it->second;
            return Held::Yes;
        }
        if (batch->ClearAll)
        {
            return Held::Deleted;
        }
    }
    return Held::No;
}

void PreferenceStore::Hold(std::string_view key, Pending value)
{
    // The last change to a key in a frame wins: setting it to 1, 2 and 3 leaves one entry, 3, and
    // one row to write. Searching by string_view builds a string only for a new key.
    if (const auto it = m_pending.Writes.find(key); it != m_pending.Writes.end())
    {
        it->second = std::move(value);
    }
    else
    {
        m_pending.Writes.emplace(std::string(key), std::move(value));
    }
}

std::optional<PreferenceKind> PreferenceStore::KindOf(std::string_view key) const
{
    // A held change settles the answer, a deletion included; the file is read only when no frame
    // knows the key.
    const Pending* held = nullptr;
    switch (Lookup(key, held))
    {
    case Held::Deleted:
        return std::nullopt;
    case Held::Yes:
        return std::holds_alternative<std::int32_t>(*held) ? PreferenceKind::Integer
               : std::holds_alternative<float>(*held)      ? PreferenceKind::Float
                                                           : PreferenceKind::Text;
    case Held::No:
        break;
    }
    sqlite3_stmt* s = m_stmts->get;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
    {
        return static_cast<PreferenceKind>(sqlite3_column_int(s, 0));
    }
    if (rc != SQLITE_DONE)
    {
        Fail("read", rc);
    }
    return std::nullopt;
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return KindOf(key).has_value();
}

// Gives the default both for a missing key and for one stored as another kind; no conversion is
// tried. A read that fails throws instead, so an error is not mistaken for a missing value.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    const Pending* held = nullptr;
    switch (Lookup(key, held))
    {
    case Held::Deleted:
        return defaultValue;
    case Held::Yes:
        return std::holds_alternative<std::int32_t>(*held) ? std::get<std::int32_t>(*held) : defaultValue;
    case Held::No:
        break;
    }
    sqlite3_stmt* s = m_stmts->get;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
    {
        return sqlite3_column_int(s, 0) == static_cast<int>(PreferenceKind::Integer)
                   ? sqlite3_column_int(s, 1)
                   : defaultValue;
    }
    if (rc != SQLITE_DONE)
    {
        Fail("read", rc);
    }
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    const Pending* held = nullptr;
    switch (Lookup(key, held))
    {
    case Held::Deleted:
        return defaultValue;
    case Held::Yes:
        return std::holds_alternative<float>(*held) ? std::get<float>(*held) : defaultValue;
    case Held::No:
        break;
    }
    sqlite3_stmt* s = m_stmts->get;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
    {
        // A float widens to double without loss when stored, so narrowing it here returns the
        // exact value that was set.
        return sqlite3_column_int(s, 0) == static_cast<int>(PreferenceKind::Float)
                   ? static_cast<float>(sqlite3_column_double(s, 1))
                   : defaultValue;
    }
    if (rc != SQLITE_DONE)
    {
        Fail("read", rc);
    }
    return defaultValue;
}

// An empty string that was stored comes back as an empty string; nullopt means the key is missing
// or holds another kind.
std::optional<std::string> PreferenceStore::GetString(std::string_view key) const
{
    const Pending* held = nullptr;
    switch (Lookup(key, held))
    {
    case Held::Deleted:
        return std::nullopt;
    case Held::Yes:
        if (const auto* text = std::get_if<std::string>(held))
        {
            return *text;
        }
        return std::nullopt;
    case Held::No:
        break;
    }
    sqlite3_stmt* s = m_stmts->get;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
    {
        if (sqlite3_column_int(s, 0) == static_cast<int>(PreferenceKind::Text))
        {
            return ColumnText(s, 1);
        }
        return std::nullopt;
    }
    if (rc != SQLITE_DONE)
    {
        Fail("read", rc);
    }
    return std::nullopt;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto value = GetString(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value)
{
    // While batching, the change is only held in memory, and a failure to write it shows up later,
    // in the call that collects the frame. Otherwise the statement below is a transaction of its
    // own, and a disk failure throws right here.
    if (m_writer)
    {
        Hold(key, value);
        return;
    }
    sqlite3_stmt* s = m_stmts->put;
    StatementScope scope{s};
    BindKey(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(PreferenceKind::Integer));
    sqlite3_bind_int(s, 3, value);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
    {
        Fail("write", rc);
    }
    ++m_commits;
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    if (m_writer)
    {
        Hold(key, value);
        return;
    }
    sqlite3_stmt* s = m_stmts->put;
    StatementScope scope{s};
    BindKey(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(PreferenceKind::Float));
    sqlite3_bind_double(s, 3, static_cast<double>(value));
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
    {
        Fail("write", rc);
    }
    ++m_commits;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    if (m_writer)
    {
        Hold(key, std::string(value));
        return;
    }
    sqlite3_stmt* s = m_stmts->put;
    StatementScope scope{s};
    BindKey(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(PreferenceKind::Text));
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
    {
        Fail("write", rc);
    }
    ++m_commits;
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    if (m_writer)
    {
        // The deletion is held as an entry of its own rather than by dropping the key from the
        // frame, since an older value in flight or in the file would then show through.
        Hold(key, std::monostate{});
        return;
    }
    sqlite3_stmt* s = m_stmts->del;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
    {
        Fail("delete", rc);
    }
    // Deleting a key that is not there also succeeds in SQLite and is counted as a commit.
    ++m_commits;
}

void PreferenceStore::DeleteAll()
{
    if (m_writer)
    {
        // Writes gathered so far are covered by the clear and dropped; later ones collect in the
        // emptied map and are applied after it.
        m_pending.ClearAll = true;
        m_pending.Writes.clear();
        return;
    }
    Exec("DELETE FROM prefs");
    ++m_commits;
}

void PreferenceStore::Save()
{
    if (m_writer)
    {
        // Flush only hands the frame over, so Collect is needed to wait for it and learn of a
        // failure. If either throws, the checkpoint is skipped. PASSIVE copies what it can from
        // the log without waiting for other connections.
        Flush();
        Collect();
    }
    Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

void PreferenceStore::BeginBatching()
{
    // Batching does not nest: a second writer would replace the first, whose frame may still be in
    // flight.
    if (m_writer)
    {
        throw std::logic_error(Format("[Engine] Preference store {0} is already batching", m_file.string()));
    }
    // If the writer cannot be built, m_writer stays null and the store goes on writing directly.
    m_writer = std::make_unique<Writer>(m_file);
}

// Waits for the frame in flight, if there is one, and throws its failure after putting its changes
// back. The calls that need the writer idle go through here.
void PreferenceStore::Collect()
{
    if (!m_inFlight)
    {
        return;
    }
    std::optional<Failure> failure = m_writer->Wait();
    // m_inFlight is emptied before anything can throw, so a failure is reported once and the next
    // call has no finished frame to wait for.
    std::unique_ptr<Batch> done = std::move(m_inFlight);
    if (!failure)
    {
        return;
    }
    // The failed frame goes back under the newer writes: reads keep seeing it, the next Flush retries it.
    if (!m_pending.ClearAll)
    {
        // Newer values replace those of the failed frame: a=1, b=2 under b=3 gives a=1, b=3, and
        // the failed frame's ClearAll is kept. If the newer frame clears everything, the failed
        // one is dropped, since nothing of it would remain.
        for (auto& [key, value] : m_pending.Writes)
        {
            done->Writes.insert_or_assign(key, std::move(value));
        }
        m_pending = std::move(*done);
    }
    throw *failure;
}

std::uint64_t PreferenceStore::Flush()
{
    if (!m_writer)
    {
        return 0;
    }
    // Blocks while the previous frame is still being committed. If that one failed, this throws
    // before anything is submitted, with both frames merged in m_pending for another try.
    Collect();
    if (m_pending.Empty())
    {
        return 0;
    }
    m_inFlight = std::make_unique<Batch>(std::move(m_pending));
    // Moving copies a plain flag, so without this reset ClearAll could carry over and wipe the
    // table again with the next frame.
    m_pending = Batch{};
    m_writer->Submit(m_inFlight.get(), ++m_flushed);
    return m_flushed;
}

void PreferenceStore::WaitUntilWritten()
{
    // Covers only the frame already handed over; changes made since the last Flush stay in
    // m_pending.
    if (m_writer)
    {
        Collect();
    }
}

void PreferenceStore::EndBatching()
{
    if (!m_writer)
    {
        return;
    }
    // Flush waits for the previous frame and submits the last one; Collect then waits for that. If
    // either throws, the writer stays and the changes are held again, so the call can be repeated.
    Flush();
    Collect();
    // Taken over before the reset, as the writer's own count goes with it.
    m_commits += m_writer->Commits();
    m_writer.reset();
}

std::uint64_t PreferenceStore::WrittenFrames() const
{
    return m_writer ? m_writer->Written() : m_flushed;
}

std::uint64_t PreferenceStore::Commits() const
{
    return m_commits + (m_writer ? m_writer->Commits() : 0);
}

PreferenceStore::BatchScope::BatchScope(PreferenceStore& store) : m_store(store)
{
    m_store.BeginBatching();
}

PreferenceStore::BatchScope::~BatchScope()
{
    // Leaving the scope must not throw, so the failure is only logged. The store still holds the
    // changes and its writer, and its destructor tries to save them once more.
    try
    {
        m_store.EndBatching();
    }
    catch (const std::exception& e)
    {
        Log::Error(Format("[Engine] Preference store {0}: the last writes could not be saved: {1}",
                          m_store.File().string(), e.what()));
    }
}

// Builds the list from the file's rows with the held changes laid over them, so it agrees with
// what the getters answer. The map keeps it sorted by key after held keys are merged in. Values
// are given as text, with the kind alongside.
std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const
{
    std::map<std::string, Entry, std::less<>> rows;
    {
        sqlite3_stmt* s = m_stmts->all;
        StatementScope scope{s};
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        {
            std::string key = ColumnText(s, 0);
            rows.emplace(key,
                         Entry{key, static_cast<PreferenceKind>(sqlite3_column_int(s, 1)), ColumnText(s, 2)});
        }
        if (rc != SQLITE_DONE)
        {
            Fail("read", rc);
        }
    }
    // The held frames over the file, oldest first.
    for (const Batch* batch :
         {static_cast<const Batch*>(m_inFlight.get()), static_cast<const Batch*>(&m_pending)})
    {
        // Without a writer no changes are held, so the file's rows already are the whole answer.
        if (batch == nullptr || !m_writer)
        {
            continue;
        }
        // Same order as the commit: the clear removes the file's rows and those of an older frame,
        // then this frame's writes go in.
        if (batch->ClearAll)
        {
            rows.clear();
        }
        for (const auto& [key, value] : batch->Writes)
        {
            if (std::holds_alternative<std::monostate>(value))
            {
                rows.erase(key);
            }
            else if (const auto* i = std::get_if<std::int32_t>(&value))
            {
                rows.insert_or_assign(key, Entry{key, PreferenceKind::Integer, std::to_string(*i)});
            }
            else if (const auto* f = std::get_if<float>(&value))
            {
                // The text SQLite gives a stored real.
                char* text = sqlite3_mprintf("%!.15g", static_cast<double>(*f));
                // The "!" flag keeps a decimal point, so 2 reads "2.0"; 0.1f, widened to double,
                // reads "0.100000001490116". sqlite3_mprintf returns null when memory runs out,
                // which gives an empty text.
                rows.insert_or_assign(key, Entry{key, PreferenceKind::Float, text ? text : ""});
                sqlite3_free(text);
            }
            else
            {
                rows.insert_or_assign(key, Entry{key, PreferenceKind::Text, std::get<std::string>(value)});
            }
        }
    }
    std::vector<Entry> out;
    out.reserve(rows.size());
    for (auto& [key, entry] : rows)
    {
        out.push_back(std::move(entry));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------

namespace
{
std::filesystem::path MakeTempFolder()
{
    std::random_device device;
    std::mt19937_64 gen((static_cast<std::uint64_t>(device()) << 32) ^ device());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto candidate = base / ("tumble-store-" + std::to_string(gen()));
        std::error_code ec;
        // create_directory answers false for a folder that already exists, so success means the
        // name was free and is now ours. A collision or an error leads to another random name, up
        // to 100 tries.
        if (std::filesystem::create_directory(candidate, ec))
        {
            return candidate;
        }
    }
    throw std::runtime_error("Cannot create a temporary folder for the preference store");
}
} // namespace

ScopedPreferenceStore::ScopedPreferenceStore() : ScopedPreferenceStore(MakeTempFolder())
{
    // Set only here, so a folder passed in by the caller is left on disk. The delegated
    // constructor has finished by now, so the destructor will run.
    m_removeFolder = true;
}

// The path is made absolute so that a later change of working directory does not move it. The
// earlier override is read before the body replaces it.
ScopedPreferenceStore::ScopedPreferenceStore(const std::filesystem::path& folder)
    : m_folder(std::filesystem::absolute(folder)), m_previousOverride(DataFolder::Override())
{
    if (g_shared)
    {
        // Remembered only if a shared store was open; otherwise the destructor leaves none open
        // either. OpenShared below closes that store, so references to it end here.
        m_previousFile = g_shared->File();
    }
    std::filesystem::create_directories(m_folder);
    DataFolder::SetOverride(m_folder);
    PreferenceStore::OpenShared(m_folder / PreferenceStore::CT_FILE_NAME);
}

ScopedPreferenceStore::~ScopedPreferenceStore()
{
    // Closed first, so the last frame is written and the files are released before the folder may
    // be removed at the end.
    PreferenceStore::CloseShared();
    if (m_previousOverride)
    {
        DataFolder::SetOverride(*m_previousOverride);
    }
    else
    {
        DataFolder::ClearOverride();
    }
    if (m_previousFile)
    {
        try
        {
            // This is a new object on the old file, so references taken before this scope stay
            // invalid. A failure is logged because a destructor must not throw; the next Shared
            // call then opens the default file.
            PreferenceStore::OpenShared(*m_previousFile);
        }
        catch (const std::exception& e)
        {
            Log::Error(Format("[Engine] Cannot reopen the preference store: {0}", e.what()));
        }
    }
    if (m_removeFolder)
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

PreferenceStore& ScopedPreferenceStore::Store() const
{
    return PreferenceStore::Shared();
}

void ScopedPreferenceStore::Reopen()
{
    // Closes the store and reads the file afresh, so what is seen afterwards comes from disk.
    // References from an earlier Store call end here.
    PreferenceStore::OpenShared(m_folder / PreferenceStore::CT_FILE_NAME);
}

} // namespace Engine
