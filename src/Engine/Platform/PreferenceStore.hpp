#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
// text). Every write and delete is its own committed transaction in WAL mode with synchronous=FULL,
// so a value is on disk when the call returns and a killed process loses nothing it was told was
// written. Reads of a key that holds another kind answer the default, as a missing key does.
//
//   auto& store = Engine::PreferenceStore::Shared(); // <data folder>/prefs.db, opened on first use
//   store.SetInt("player.gameplay.core.level.reach", 4);
//   int level = store.GetInt("player.gameplay.core.level.reach", 1);
//
// Failures of the disk itself (full, read-only, I/O error) throw PreferenceStore::Failure (a
// std::runtime_error with a one-line message): a write that did not reach the disk is never reported
// as done. Main thread only, like the rest of the game; several processes (the game and
// tumble-profile) may open one file at once.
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
    // Every write is committed when it returns; Save exists for callers that flush explicitly and
    // folds the write-ahead log back into the main file.
    void Save();

    std::vector<Entry> Entries() const;
    const std::filesystem::path& File() const { return m_file; }

private:
    struct Statements;
    void OpenOrRecover(Recovery recovery);
    void Verify();
    void Open();
    void CloseHandle();
    void Exec(const char* sql);
    [[noreturn]] void Fail(std::string_view what, int code) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_stmts;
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
