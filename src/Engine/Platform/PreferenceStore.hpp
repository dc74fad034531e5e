#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine
{

enum class PreferenceKind : std::int32_t
{
    Integer = 0,
    Float = 1,
    Text = 2,
};

// The device's key/value preference store: one SQLite row per key with its kind (integer, float,
// text), in WAL mode with synchronous=FULL. Reads of a key that holds another kind answer the
// default, as a missing key does.
//
//   auto& store = Engine::PreferenceStore::Shared(); // <data folder>/prefs.db, opened on first use
//   store.SetInt("player.gameplay.core.level.reach", 4);
//   int level = store.GetInt("player.gameplay.core.level.reach", 1);
//
// Two ways of writing:
// - Immediate (the default, and what tools and tests get): every write and delete is its own
//   committed transaction, on disk when the call returns; a killed process loses nothing it was told
//   was written.
// - Per frame, between BeginBatching and EndBatching (the game's frame loop, which calls Flush at
//   the end of every frame): writes and deletes are kept in memory, where every read sees them at
//   once, and Flush hands the frame's writes to a writer thread that commits them as one transaction
//   (one sync of the log, none for a frame that wrote nothing). A frame is on disk whole or not at
//   all; a killed process loses at most the frame whose commit was under way and the unfinished one.
//   Flush first waits for the previous frame's commit, so no more than one frame is ever in flight.
//   EndBatching, Save and the destructor commit everything still held and wait for it.
//
// Failures of the disk itself (full, read-only, I/O error) throw PreferenceStore::Failure (a
// std::runtime_error with a one-line message): a write that did not reach the disk is never reported
// as done. A frame whose commit failed is kept in memory (reads still see it, the next Flush tries it
// again) and its failure is thrown by the next Flush, WaitUntilWritten, EndBatching or Save. Main
// thread only, like the rest of the game (the writer thread is the store's own); several processes
// (the game and tumble-profile) may open one file at once.
class PreferenceStore
{
public:
    // What opening does with a file that is damaged or not a store of ours.
    enum class Recovery
    {
        MoveAside, // keep it aside and start a fresh store (the game: it must start)
        Refuse,    // leave it untouched and throw (tools that must not rewrite a save)
    };

    class Failure : public std::runtime_error
    {
    public:
        Failure(const std::string& message, bool damaged) : std::runtime_error(message), m_damaged(damaged) {}
        // The file is damaged or of another schema (as opposed to the disk or folder refusing us).
        bool Damaged() const { return m_damaged; }

    private:
        bool m_damaged;
    };

    struct Entry
    {
        std::string Key;
        PreferenceKind Kind;
        std::string Text; // the value as text (integers and floats in decimal)
    };

    // Opens or creates the store file. Every row is read once at open, so damage shows here and not
    // at some later read. A file that is damaged (not a database, failing the integrity check, rows
    // that cannot be read) or holds another schema is, with MoveAside, moved aside (to
    // "<file>.corrupt-<unix time>", logged as an error) and a fresh store is started, so the game
    // still starts and support can still recover the old file; with Refuse it is left as it was and
    // Failure is thrown. A read-only file, a folder in its place or a folder that cannot be written
    // throws Failure in both modes, and leaves no -wal or -shm file behind.
    explicit PreferenceStore(const std::filesystem::path& file, Recovery recovery = Recovery::MoveAside);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store the game uses: the one opened with OpenShared, else <DataFolder>/prefs.db.
    static PreferenceStore& Shared();
    static void OpenShared(const std::filesystem::path& file, Recovery recovery = Recovery::MoveAside);
    static void CloseShared();
    static constexpr std::string_view CT_FILE_NAME = "prefs.db";

    bool HasKey(std::string_view key) const;
    std::optional<PreferenceKind> KindOf(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Absent when the key holds no text.
    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits and waits for everything written so far, then folds the write-ahead log back into the
    // main file: after it returns every write is on disk, batched or not.
    void Save();

    // Per-frame writing (see above). BeginBatching starts the writer thread; calling it twice is a
    // programming error (std::logic_error).
    void BeginBatching();
    // The end of a frame: hands the writes made since the last Flush to the writer thread and returns
    // without waiting for the disk. Returns the number of that frame's commit (0 when the frame wrote
    // nothing, or when not batching); it is on disk once WrittenFrames() reaches it.
    std::uint64_t Flush();
    // Blocks until every flushed frame is committed.
    void WaitUntilWritten();
    // Flushes, waits, stops the writer thread; writes are immediate again.
    void EndBatching();
    bool Batching() const { return m_writer != nullptr; }
    // The number of the last frame commit that reached the disk.
    std::uint64_t WrittenFrames() const;
    // Write transactions committed through this store, immediate or per frame; each one is a sync of
    // the log.
    std::uint64_t Commits() const;

    // Keeps a store batching for a scope (the game's frame loop); the end of the scope commits what
    // is left and waits for it, logging a failure since a destructor cannot throw.
    class BatchScope
    {
    public:
        explicit BatchScope(PreferenceStore& store);
        ~BatchScope();
        BatchScope(const BatchScope&) = delete;
        BatchScope& operator=(const BatchScope&) = delete;

    private:
        PreferenceStore& m_store;
    };

    std::vector<Entry> Entries() const;
    const std::filesystem::path& File() const { return m_file; }

private:
    struct Statements;
    class Writer;
    // A write held in memory: a value, or monostate for a delete.
    using Pending = std::variant<std::monostate, std::int32_t, float, std::string>;
    // One frame's writes: the last value of each key, after a delete of everything if ClearAll.
    struct Batch
    {
        bool ClearAll = false;
        std::map<std::string, Pending, std::less<>> Writes;
        bool Empty() const { return !ClearAll && Writes.empty(); }
    };
    // What the held writes say about a key: nothing (ask the file), deleted, or a value.
    enum class Held
    {
        No,
        Deleted,
        Yes,
    };
    Held Lookup(std::string_view key, const Pending*& value) const;
    void Hold(std::string_view key, Pending value);
    // Waits for the frame in flight; on failure puts its writes back under the pending ones and throws.
    void Collect();
    void OpenOrRecover(Recovery recovery);
    void Verify();
    void Open();
    void CloseHandle();
    void Exec(const char* sql);
    [[noreturn]] void Fail(std::string_view what, int code) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_stmts;
    std::uint64_t m_commits = 0; // immediate commits on m_db
    std::unique_ptr<Writer> m_writer;
    Batch m_pending;                   // written since the last Flush
    std::unique_ptr<Batch> m_inFlight; // flushed, being committed (the writer only reads it)
    std::uint64_t m_flushed = 0;       // number of the last frame handed to the writer
};

// Makes a fresh store in a folder of its own the shared one for a scope (and the data folder too),
// then restores the previous shared store. For tests and tools that must not touch a player's save.
class ScopedPreferenceStore
{
public:
    // A new empty folder under the system's temporary folder, removed afterwards.
    ScopedPreferenceStore();
    // The given folder, kept afterwards.
    explicit ScopedPreferenceStore(const std::filesystem::path& folder);
    ~ScopedPreferenceStore();
    ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
    ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    PreferenceStore& Store() const;
    // Closes and reopens the shared store on the same file, as a restart of the game would.
    void Reopen();

private:
    std::filesystem::path m_folder;
    bool m_removeFolder = false;
    std::optional<std::filesystem::path> m_previousOverride;
    std::optional<std::filesystem::path> m_previousFile;
};

} // namespace Engine
