#include "Engine/Platform/PreferenceStore.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"

#include <chrono>
#include <cstdlib>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Engine
{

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
std::unique_ptr<PreferenceStore> g_shared;

// Resets a statement when leaving the scope, whatever happened.
struct StatementScope
{
    sqlite3_stmt* stmt;
    ~StatementScope()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindKey(sqlite3_stmt* stmt, int index, std::string_view key)
{
    sqlite3_bind_text(stmt, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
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
        std::filesystem::create_directories(m_file.parent_path(), ec);
    }
    OpenOrRecover(recovery);
}

PreferenceStore::~PreferenceStore() { CloseHandle(); }

namespace
{
bool IsDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "Preference store F: WHAT failed: DETAIL", saying so when the folder refuses us.
std::string Describe(const std::filesystem::path& file, std::string_view what, int code, std::string detail)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
    {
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
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A connection that only reads and never checkpoints, so looking at a file cannot change it.
struct ReadOnlyConnection
{
    sqlite3* db = nullptr;
    ~ReadOnlyConnection() { sqlite3_close_v2(db); }
};
} // namespace

void PreferenceStore::OpenOrRecover(Recovery recovery)
{
    // Whatever a failed open leaves behind is removed again; what was there before is not touched.
    const std::string wal = m_file.string() + "-wal", shm = m_file.string() + "-shm";
    const bool hadFile = Exists(m_file), hadWal = Exists(wal), hadShm = Exists(shm);
    auto cleanUp = [&]
    {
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
        Verify();
        Open();
        return;
    }
    catch (const Failure& e)
    {
        cleanUp();
        if (!e.Damaged() || recovery == Recovery::Refuse)
        {
            throw;
        }
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        const std::string aside = m_file.string() + ".corrupt-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(m_file, aside, ec);
        if (ec)
        {
            throw Failure(Format("Preference store {0} is damaged ({1}) and could not be moved aside: {2}",
                                 m_file.string(), e.what(), ec.message()),
                          true);
        }
        for (const char* suffix : {"-wal", "-shm"})
        {
            std::filesystem::rename(m_file.string() + suffix, aside + suffix, ec);
        }
        Log::Error(Format("[Engine] Preference store {0} is unreadable ({1}); moved aside to {2}; starting a "
                          "fresh store",
                          m_file.string(), e.what(), aside));
    }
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

void PreferenceStore::Verify()
{
    std::error_code ec;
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
    query("SELECT type, name FROM sqlite_master",
          [&](sqlite3_stmt* s)
          {
              const std::string name = ColumnText(s, 1);
              if (name == "prefs")
                  hasPrefs = true;
              else if (!name.starts_with("sqlite_"))
                  others.push_back(ColumnText(s, 0) + " " + name);
          });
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

void PreferenceStore::Open()
{
    const int rc = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    Exec("CREATE TABLE IF NOT EXISTS prefs ("
         " key TEXT PRIMARY KEY NOT NULL,"
         " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
         " value NOT NULL"
         ") WITHOUT ROWID");

    m_stmts = std::make_unique<Statements>();
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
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
        sqlite3_free(message);
        Fail(sql, rc);
    }
}

void PreferenceStore::Fail(std::string_view what, int code) const
{
    throw Failure(Describe(m_file, what, code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)),
                  IsDamage(code));
}

PreferenceStore& PreferenceStore::Shared()
{
    if (!g_shared)
    {
        g_shared = std::make_unique<PreferenceStore>(DataFolder::Get() / CT_FILE_NAME);
    }
    return *g_shared;
}

void PreferenceStore::OpenShared(const std::filesystem::path& file, Recovery recovery)
{
    g_shared.reset();
    g_shared = std::make_unique<PreferenceStore>(file, recovery);
}

void PreferenceStore::CloseShared() { g_shared.reset(); }

std::optional<PreferenceKind> PreferenceStore::KindOf(std::string_view key) const
{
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

bool PreferenceStore::HasKey(std::string_view key) const { return KindOf(key).has_value(); }

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    sqlite3_stmt* s = m_stmts->get;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
    {
        return sqlite3_column_int(s, 0) == static_cast<int>(PreferenceKind::Integer) ? sqlite3_column_int(s, 1)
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
    sqlite3_stmt* s = m_stmts->get;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
    {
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

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const
{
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
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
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
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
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
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    sqlite3_stmt* s = m_stmts->del;
    StatementScope scope{s};
    BindKey(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
    {
        Fail("delete", rc);
    }
}

void PreferenceStore::DeleteAll() { Exec("DELETE FROM prefs"); }

void PreferenceStore::Save() { Exec("PRAGMA wal_checkpoint(PASSIVE)"); }

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const
{
    std::vector<Entry> out;
    sqlite3_stmt* s = m_stmts->all;
    StatementScope scope{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    {
        out.push_back(Entry{ColumnText(s, 0), static_cast<PreferenceKind>(sqlite3_column_int(s, 1)), ColumnText(s, 2)});
    }
    if (rc != SQLITE_DONE)
    {
        Fail("read", rc);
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
        if (std::filesystem::create_directory(candidate, ec))
        {
            return candidate;
        }
    }
    throw std::runtime_error("Cannot create a temporary folder for the preference store");
}
} // namespace

ScopedPreferenceStore::ScopedPreferenceStore() : ScopedPreferenceStore(MakeTempFolder()) { m_removeFolder = true; }

ScopedPreferenceStore::ScopedPreferenceStore(const std::filesystem::path& folder)
    : m_folder(std::filesystem::absolute(folder)), m_previousOverride(DataFolder::Override())
{
    if (g_shared)
    {
        m_previousFile = g_shared->File();
    }
    std::filesystem::create_directories(m_folder);
    DataFolder::SetOverride(m_folder);
    PreferenceStore::OpenShared(m_folder / PreferenceStore::CT_FILE_NAME);
}

ScopedPreferenceStore::~ScopedPreferenceStore()
{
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

PreferenceStore& ScopedPreferenceStore::Store() const { return PreferenceStore::Shared(); }

void ScopedPreferenceStore::Reopen() { PreferenceStore::OpenShared(m_folder / PreferenceStore::CT_FILE_NAME); }

} // namespace Engine
