/*
 * Tests a key-value preference store kept in an SQLite file and, at the end, the order in which
 * the data folder is chosen. Tests that put their own file in the folder call CloseShared first,
 * so the shared store is not open on a file being replaced. In batching mode writes are held until
 * Flush hands them over as one frame; WaitUntilWritten waits for its commit, and EndBatching goes
 * back to immediate writes. What reached the file is judged by opening a second store on it, not
 * by asking the store under test.
 */
#include "Engine/Platform/PreferenceStore.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/StoreDamage.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
using Engine::PreferenceKind;
using Engine::PreferenceStore;
using Engine::ScopedPreferenceStore;

TEST(PreferenceStore, KeepsEachKindAndAnswersDefaultsForOtherKinds)
{
    ScopedPreferenceStore scope;
    auto& store = scope.Store();
    store.SetInt("i", -42);
    store.SetFloat("f", 0.1f);
    // The explicit length keeps the bytes after the embedded zero. Built from the literal alone,
    // the string would stop at "a" and could not show that text is stored by length.
    store.SetString("s", std::string("a\0b", 3));

    EXPECT_EQ(store.GetInt("i", 7), -42);
    EXPECT_EQ(store.GetFloat("f", 0.0f), 0.1f); // a 32-bit float reads back bit for bit
    EXPECT_EQ(store.GetString("s"), std::string("a\0b", 3));
    EXPECT_EQ(store.KindOf("f"), PreferenceKind::Float);

    // Another kind under the key reads as missing, as on the phones.
    EXPECT_EQ(store.GetInt("s", 7), 7);
    // GetString reports absence as an empty optional, while GetInt and GetFloat answer with the
    // fallback the caller passes in.
    EXPECT_EQ(store.GetString("i"), std::nullopt);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);

    // Overwriting may change the kind.
    store.SetString("i", "text");
    // A key holds one value, not one per kind: the text replaces the integer instead of standing
    // beside it.
    EXPECT_EQ(store.KindOf("i"), PreferenceKind::Text);
}

TEST(PreferenceStore, DeleteAndDeleteAllAndReopen)
{
    ScopedPreferenceStore scope;
    scope.Store().SetInt("a", 1);
    scope.Store().SetInt("b", 2);
    scope.Store().DeleteKey("a");
    // Deleting an absent key must be a quiet no-op; an exception here would fail the test.
    scope.Store().DeleteKey("never-there");
    // Reading after a reopen shows that the delete lasted, not just that the open store stopped
    // showing the key.
    scope.Reopen();
    EXPECT_FALSE(scope.Store().HasKey("a"));
    EXPECT_EQ(scope.Store().GetInt("b", 0), 2);
    scope.Store().DeleteAll();
    scope.Reopen();
    EXPECT_TRUE(scope.Store().Entries().empty());
}

TEST(PreferenceStore, KeysAreDataNotSql)
{
    ScopedPreferenceStore scope;
    // Pasted into a statement between quotes, this would close the string and the value list and
    // then drop a table named prefs. It is used as key and as value, so both have to be passed as
    // data.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    scope.Store().SetString(nasty, nasty);
    scope.Store().SetInt("other", 3);
    EXPECT_EQ(scope.Store().GetString(nasty), nasty);
    // Two entries mean the table survived and the later write landed next to the odd key.
    EXPECT_EQ(scope.Store().Entries().size(), 2u);
}

TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts)
{
    ScopedPreferenceStore scope;
    PreferenceStore::CloseShared();
    const auto file = scope.Folder() / PreferenceStore::CT_FILE_NAME;
    {
        // The stream lives in its own block so that it is closed, and its bytes are in the file,
        // before the store opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database, just some bytes that happen to be long enough to matter..........";
    }
    // The capture has to start before the constructor runs, because the move and its log line
    // happen while opening.
    Engine::Log::Capture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);
    EXPECT_TRUE(capture.Contains("moved aside"));
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(scope.Folder()))
    {
        // The name goes on after this prefix with a part the test cannot predict, so it searches
        // the folder instead of asking for one path.
        kept = kept || entry.path().filename().string().starts_with("prefs.db.corrupt-");
    }
    EXPECT_TRUE(kept);
}

namespace fs = std::filesystem;
using namespace Tumble::TestSupport;

// What the database's own check says about a copy of the file.
std::vector<std::string> QuickCheckOfCopy(const fs::path& file)
{
    // The check runs on a copy because opening a database can create side files next to it or
    // change it, and the caller later compares the original byte for byte. The process id in the
    // name keeps test processes that run at the same time apart.
    const fs::path probe = fs::temp_directory_path() / ("tumble-probe-" + std::to_string(::getpid()) + ".db");
    fs::copy_file(file, probe, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // If the copy cannot be opened, no rows are collected, and the caller treats an empty list as
    // a failure of its own.
    if (sqlite3_open_v2(probe.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_exec(
            db, "PRAGMA quick_check",
            [](void* out, int, char** values, char**)
            {
                // quick_check answers with the single row "ok" for a sound file, otherwise with
                // rows describing the problems. A null column becomes an empty string, since
                // building a std::string from a null pointer is undefined.
                static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    // Closed even when the open failed, because SQLite usually hands out a handle then too, and it
    // must be released. Closing a null handle does nothing.
    sqlite3_close(db);
    // The empty suffix removes the copy itself. Side files may not exist, which fs::remove reports
    // as false without throwing.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(probe.string() + suffix);
    return rows;
}

// Side files moved along with the store match this prefix too, so callers that want the database
// itself also rule out names ending in -wal and -shm.
bool IsAside(const std::string& name)
{
    return name.starts_with("prefs.db.corrupt-");
}

TEST(PreferenceStore, ADamagedDataPageIsMovedAsideAtOpenAndAFreshStoreStarts)
{
    ScopedPreferenceStore scope;
    PreferenceStore::CloseShared();
    const fs::path file = scope.Folder() / PreferenceStore::CT_FILE_NAME;
    fs::remove(file);
    MakeStoreWithDamagedPage(file);
    // Read before any store opens the file, so it can be compared with what is moved aside later.
    const std::string damaged = ReadBytes(file);
    const std::vector<std::string> findings = QuickCheckOfCopy(file);
    ASSERT_FALSE(findings.empty());
    // Guards the test itself: a sound file yields exactly one "ok" row, and with damage the check
    // does not see, the rest of the test would prove nothing about recovery.
    ASSERT_NE(findings, std::vector<std::string>{"ok"}) << "the damage must be one the check reports";

    Engine::Log::Capture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty()) << "every read works on the fresh store";
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);
    EXPECT_TRUE(capture.Contains("moved aside")) << "the player's log says what happened";

    std::string aside;
    // Skipping the side files matters, or the name found last could be a log whose bytes would
    // never equal the damaged database.
    for (const std::string& name : FilesIn(scope.Folder()))
        if (IsAside(name) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(scope.Folder() / aside), damaged) << "the old file is kept as it was, for support";
}

// Opened with Refuse (the save inspector), damage and foreign files are reported and left alone.
struct ForeignFileCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and use only
    // letters, digits and underscores.
    const char* name;
    // Creates the file at the given path; the test has removed the earlier store file by then.
    std::function<void(const fs::path&)> make;
    // A piece of the failure text that Refuse must give for this file.
    const char* says;
};

// googletest finds this overload through the argument's namespace and uses it in its messages;
// without it a case would be printed as raw bytes.
void PrintTo(const ForeignFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceStoreForeignFile : public ::testing::TestWithParam<ForeignFileCase>
{
};

// Both halves run on the same file: first it is opened with Refuse, then with the default
// recovery. The second half only means something if the first left the file alone, which is why
// bytes and folder listing are compared in between.
TEST_P(PreferenceStoreForeignFile, RefuseLeavesItUntouchedAndMoveAsideStartsFresh)
{
    const ForeignFileCase& c = GetParam();
    ScopedPreferenceStore scope;
    PreferenceStore::CloseShared();
    const fs::path file = scope.Folder() / PreferenceStore::CT_FILE_NAME;
    fs::remove(file);
    c.make(file);
    const std::string before = ReadBytes(file);
    const std::vector<std::string> filesBefore = FilesIn(scope.Folder());

    try
    {
        // The refusal must come from the constructor as a Failure. Getting past it is recorded as
        // a failure, and an exception of another type would leave the test and fail it as well.
        PreferenceStore refused(file, PreferenceStore::Recovery::Refuse);
        ADD_FAILURE() << "opened a file that is not a sound store";
    }
    catch (const PreferenceStore::Failure& e)
    {
        // Damaged() is true for every case here, including intact databases with other tables. For
        // places that cannot be written, tested further down, it must be false.
        EXPECT_TRUE(e.Damaged());
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FilesIn(scope.Folder()), filesBefore) << "no -wal, -shm or copy left behind";

    Engine::Log::Capture capture;
    // Without a Recovery argument the store moves the file aside and starts empty, even when the
    // file is a valid SQLite database that merely has a different schema.
    PreferenceStore fresh(file);
    EXPECT_TRUE(fresh.Entries().empty());
    fresh.SetString("a", "b");
    EXPECT_EQ(fresh.GetString("a"), "b");
    EXPECT_TRUE(capture.Contains("moved aside"));
    int asides = 0;
    for (const std::string& name : FilesIn(scope.Folder()))
    {
        if (IsAside(name) && !name.ends_with("-wal") && !name.ends_with("-shm"))
        {
            EXPECT_EQ(ReadBytes(scope.Folder() / name), before) << name;
            ++asides;
        }
    }
    // Exactly one: none would mean the old data was lost, and two would mean that the fresh store
    // was itself moved aside.
    EXPECT_EQ(asides, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreForeignFile,
    ::testing::Values(ForeignFileCase{"DamagedPage", MakeStoreWithDamagedPage, "is damaged"},
                      ForeignFileCase{"NotADatabase",
                                      [](const fs::path& f) {
                                          // The file begins with a run of x where SQLite expects
                                          // its header, so it is rejected as a database at all,
                                          // unlike the damaged page above.
                                          WriteBytes(f, std::string(4096, 'x') +
                                                            "not a database, just bytes of some length");
                                      },
                                      "is damaged"},
                      ForeignFileCase{"OtherTables",
                                      [](const fs::path& f)
                                      { ExecRaw(f, "CREATE TABLE scores (id INTEGER, points INTEGER)"); },
                                      "another schema"},
                      ForeignFileCase{"PrefsOfAnotherShape",
                                      [](const fs::path& f)
                                      {
                                          // The table carries the name prefs but has other
                                          // columns, so a check of the table's name alone would
                                          // accept it. The stored row gives the file real content
                                          // that must survive.
                                          ExecRaw(f, "CREATE TABLE prefs (name TEXT PRIMARY KEY, data BLOB);"
                                                     "INSERT INTO prefs VALUES ('a', x'00ff')");
                                      },
                                      "another schema"}),
    [](const ::testing::TestParamInfo<ForeignFileCase>& info) { return std::string(info.param.name); });

// Places where the store cannot be written: a clear one-line failure, nothing moved, nothing left.
struct UnusablePlaceCase
{
    const char* name;
    bool withStore;     // a healthy store exists there first
    bool lockFile;      // the store file is unwritable
    bool lockFolder;    // the folder is unwritable
    bool folderAsStore; // a folder stands where the file should be
    // A piece of the expected message, which must also name the file's full path.
    const char* says;
};

void PrintTo(const UnusablePlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceStoreUnusablePlace : public ::testing::TestWithParam<UnusablePlaceCase>
{
};

// The case is built while everything is writable, the listing is taken, and then the locks go on
// for the one attempt to open. They come off at the end of the inner block, so the later reads and
// the reopen can work.
TEST_P(PreferenceStoreUnusablePlace, FailsWithOneLineAndLeavesTheFolderAsItWas)
{
    const UnusablePlaceCase& c = GetParam();
    ScopedPreferenceStore scope;
    PreferenceStore::CloseShared();
    // A folder below the scope's own is used, so the scope's folder itself stays writable.
    const fs::path folder = scope.Folder() / "save";
    fs::create_directories(folder);
    const fs::path file = folder / PreferenceStore::CT_FILE_NAME;
    if (c.withStore)
    {
        // This store closes at the end of the block, so the bytes and the listing below are taken
        // with no connection of this test open on the file.
        PreferenceStore store(file);
        store.SetInt("player.gameplay.core.level.reach", 9);
    }
    // Makes a folder where the file belongs and another inside it. Being non-empty, it could not
    // be taken away by a plain remove.
    if (c.folderAsStore)
        fs::create_directories(file / "inside");
    const std::string before = c.withStore ? ReadBytes(file) : "";
    const std::vector<std::string> filesBefore = FilesIn(folder);
    std::string message;
    {
        // An optional lets the case decide whether there is a lock and still ties its end to the
        // block, also when the test leaves early through the skip.
        std::optional<Unwritable> lock;
        if (c.lockFile)
            lock.emplace(file);
        std::optional<Unwritable> lockFolder;
        if (c.lockFolder)
            lockFolder.emplace(folder);
        // A path can stay writable in spite of the lock, as permission bits do not stop root. The
        // open would then succeed, and the test would report a failure that says nothing about the
        // store.
        if ((lock && !lock->Active()) || (lockFolder && !lockFolder->Active()))
            GTEST_SKIP() << "this file system cannot make a path unwritable for this user";
        try
        {
            PreferenceStore store(file);
            ADD_FAILURE() << "opened a store that cannot be written";
        }
        catch (const PreferenceStore::Failure& e)
        {
            message = e.what();
            // A place that cannot be written is not damage. Confusing the two would matter,
            // because damage is what gets a file moved aside.
            EXPECT_FALSE(e.Damaged()) << message;
        }
        // Compared while the locks still hold, so this is the state the failed open itself left
        // behind.
        EXPECT_EQ(FilesIn(folder), filesBefore) << "no -wal, -shm or copy left behind";
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    if (c.withStore)
    {
        EXPECT_EQ(ReadBytes(file), before);
        PreferenceStore reopened(file);
        // The fallback 1 differs from the stored 9, so a store that was emptied or replaced would
        // show up here.
        EXPECT_EQ(reopened.GetInt("player.gameplay.core.level.reach", 1), 9) << "nothing was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreUnusablePlace,
    ::testing::Values(
        UnusablePlaceCase{"ReadOnlyStore", true, true, false, false, "read-only"},
        UnusablePlaceCase{"ReadOnlyFolderWithStore", true, false, true, false, "cannot be written"},
        UnusablePlaceCase{"ReadOnlyEmptyFolder", false, false, true, false, "cannot be written"},
        UnusablePlaceCase{"FolderInPlaceOfStore", false, false, false, true, "is a folder"}),
    [](const ::testing::TestParamInfo<UnusablePlaceCase>& info) { return std::string(info.param.name); });

// ---- writes batched per frame -------------------------------------------------------------------

// What another process (tumble-profile, or the game after a restart) finds in the file right now.
std::vector<PreferenceStore::Entry> OnDisk(const fs::path& file)
{
    // Opens a store of its own on the file, so it sees only what has been committed, even while
    // the store under test is open and holds writes. The temporary closes again before the caller
    // uses the result.
    return PreferenceStore(file).Entries();
}

// Turns entries into key and "kind:text" pairs, so that the integer 7 becomes "0:7". Comparing
// such maps ignores the order of entries but still notices a value whose kind changed.
std::map<std::string, std::string> AsMap(const std::vector<PreferenceStore::Entry>& entries)
{
    std::map<std::string, std::string> out;
    for (const auto& e : entries)
        out[e.Key] = std::to_string(static_cast<int>(e.Kind)) + ":" + e.Text;
    return out;
}

struct FrameWriteCase
{
    const char* name;
    // Makes the writes of one frame. It runs on two stores, once immediately and once batched, so
    // it must do the same thing each time and not flush.
    std::function<void(PreferenceStore&)> write;
    // Runs four times: while the writes are held, after Flush, after the commit and after a
    // reopen. It must therefore hold at every stage and only read.
    std::function<void(const PreferenceStore&)> check;
};

void PrintTo(const FrameWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceStoreFrameWrites : public ::testing::TestWithParam<FrameWriteCase>
{
};

// Every read sees the frame's own writes while they are held, while they are being committed and
// after they landed, and the file then says exactly what the immediate writes would have said.
TEST_P(PreferenceStoreFrameWrites, ReadsSeeTheFramesWritesAtEveryStageAndTheFileAgrees)
{
    const FrameWriteCase& c = GetParam();
    // Gives both stores the same earlier content, written immediately, so a frame has stored
    // values to overwrite, hide or delete.
    auto seed = [](PreferenceStore& store)
    {
        store.SetInt("old.int", 5);
        store.SetString("old.text", "kept");
        store.SetFloat("old.float", 1.5f);
    };
    // This store takes the same writes without batching, and its entries are the expected result.
    // Batching is thus held to the behaviour of immediate writes instead of to a list spelled out
    // per case.
    ScopedPreferenceStore immediateScope;
    seed(immediateScope.Store());
    c.write(immediateScope.Store());
    const auto expected = AsMap(immediateScope.Store().Entries());

    ScopedPreferenceStore scope;
    PreferenceStore& store = scope.Store();
    seed(store);
    const fs::path file = scope.Folder() / PreferenceStore::CT_FILE_NAME;
    const auto seeded = AsMap(store.Entries());
    store.BeginBatching();
    c.write(store);
    {
        SCOPED_TRACE("held");
        c.check(store);
        EXPECT_EQ(AsMap(store.Entries()), expected);
        EXPECT_EQ(AsMap(OnDisk(file)), seeded) << "nothing of the frame is on disk before its end";
    }
    // Flush returns the frame's number, or 0 when there was nothing to commit. It does not wait
    // for the commit.
    const std::uint64_t frame = store.Flush();
    EXPECT_GT(frame, 0u);
    {
        SCOPED_TRACE("being committed");
        // The commit may not have begun, may be under way or may be done at this moment. The check
        // must pass in each of these, so there must be no gap in which a write is neither held nor
        // readable from the file.
        c.check(store);
    }
    store.WaitUntilWritten();
    EXPECT_EQ(store.WrittenFrames(), frame);
    {
        SCOPED_TRACE("committed");
        c.check(store);
        EXPECT_EQ(AsMap(store.Entries()), expected);
        EXPECT_EQ(AsMap(OnDisk(file)), expected);
    }
    store.EndBatching();
    // The last check runs on a newly opened store, which can answer only from what the file holds.
    scope.Reopen();
    SCOPED_TRACE("reopened");
    c.check(scope.Store());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreFrameWrites,
    ::testing::Values(FrameWriteCase{"EachKind",
                                     [](PreferenceStore& s)
                                     {
                                         s.SetInt("i", -42);
                                         s.SetFloat("f", 0.1f);
                                         s.SetString("t", std::string("a\0b", 3));
                                     },
                                     [](const PreferenceStore& s)
                                     {
                                         EXPECT_EQ(s.GetInt("i", 7), -42);
                                         EXPECT_EQ(s.GetFloat("f", 0.0f), 0.1f);
                                         EXPECT_EQ(s.GetString("t"), std::string("a\0b", 3));
                                         EXPECT_EQ(s.KindOf("f"), PreferenceKind::Float);
                                         EXPECT_EQ(s.GetInt("t", 7), 7) << "another kind reads as missing";
                                         EXPECT_EQ(s.GetInt("old.int", 0), 5);
                                     }},
                      FrameWriteCase{"LastWriteOfAKeyWinsAndMayChangeItsKind",
                                     [](PreferenceStore& s)
                                     {
                                         s.SetInt("old.int", 6);
                                         s.SetInt("old.int", 7);
                                         s.SetString("old.float", "now text");
                                     },
                                     [](const PreferenceStore& s)
                                     {
                                         EXPECT_EQ(s.GetInt("old.int", 0), 7);
                                         // The fallback -1 tells a key that reads as missing from
                                         // the seeded 1.5, which must not show through from the
                                         // file once text is held for that key.
                                         EXPECT_EQ(s.GetFloat("old.float", -1.0f), -1.0f);
                                         EXPECT_EQ(s.GetString("old.float"), "now text");
                                     }},
                      FrameWriteCase{"DeleteHidesTheStoredValue",
                                     [](PreferenceStore& s)
                                     {
                                         s.DeleteKey("old.int");
                                         s.SetString("new", "x");
                                         // A key written and deleted in the same frame must leave
                                         // nothing behind, neither in reads nor in the file.
                                         s.DeleteKey("new");
                                     },
                                     [](const PreferenceStore& s)
                                     {
                                         EXPECT_FALSE(s.HasKey("old.int"));
                                         EXPECT_EQ(s.GetInt("old.int", -1), -1);
                                         EXPECT_EQ(s.GetString("new"), std::nullopt);
                                         EXPECT_EQ(s.GetString("old.text"), "kept");
                                     }},
                      FrameWriteCase{"DeleteAllThenWrite",
                                     [](PreferenceStore& s)
                                     {
                                         s.SetInt("before", 1);
                                         // The order inside the frame counts: this drops the held
                                         // write before it and the three seeded values, while the
                                         // write after it must survive. That leaves one entry.
                                         s.DeleteAll();
                                         s.SetInt("after", 2);
                                     },
                                     [](const PreferenceStore& s)
                                     {
                                         EXPECT_FALSE(s.HasKey("before"));
                                         EXPECT_FALSE(s.HasKey("old.text"));
                                         EXPECT_EQ(s.GetInt("after", 0), 2);
                                         EXPECT_EQ(s.Entries().size(), 1u);
                                     }}),
    [](const ::testing::TestParamInfo<FrameWriteCase>& info) { return std::string(info.param.name); });

TEST(PreferenceStoreFrames, AFrameIsOneCommitAndAFrameWithoutWritesIsNone)
{
    ScopedPreferenceStore scope;
    PreferenceStore& store = scope.Store();
    store.SetInt("seed", 1);
    EXPECT_EQ(store.Commits(), 1u) << "an immediate write is its own commit";
    store.BeginBatching();
    std::uint64_t last = 0;
    for (int frame = 1; frame <= 3; ++frame)
    {
        for (int i = 0; i < 50; ++i)
            store.SetInt("k." + std::to_string(i), frame);
        last = store.Flush();
        // Also 0 if the first flush is still being committed: what counts is whether new writes
        // were made since then.
        EXPECT_EQ(store.Flush(), 0u) << "a second flush of the same frame has nothing to commit";
    }
    store.WaitUntilWritten();
    EXPECT_EQ(store.WrittenFrames(), last);
    // One commit for the immediate seed and one for each of the three frames, although every frame
    // made 50 writes.
    EXPECT_EQ(store.Commits(), 1u + 3u);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(store.Flush(), 0u);
    store.EndBatching();
    // Neither the five empty flushes nor the end of batching may add a commit when nothing is
    // held.
    EXPECT_EQ(store.Commits(), 4u);
    EXPECT_EQ(store.GetInt("k.49", 0), 3);
}

// The ways a batching session ends, normal or not: none may drop a write that was made.
struct SessionEndCase
{
    const char* name;
    // Must write the keys "flushed" and "unflushed", with a Flush between them, and may end the
    // session in any way, even by closing the store.
    std::function<void(ScopedPreferenceStore&)> run;
};

void PrintTo(const SessionEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceStoreSessionEnd : public ::testing::TestWithParam<SessionEndCase>
{
};

TEST_P(PreferenceStoreSessionEnd, WritesNotYetFlushedAreOnDiskAfterwards)
{
    ScopedPreferenceStore scope;
    GetParam().run(scope);
    // The path is built from the folder and not asked of the store, because one of the cases has
    // closed the shared store by now.
    const auto disk = AsMap(OnDisk(scope.Folder() / PreferenceStore::CT_FILE_NAME));
    EXPECT_EQ(disk.count("flushed"), 1u);
    EXPECT_EQ(disk.count("unflushed"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreSessionEnd,
    ::testing::Values(SessionEndCase{"ScopeEnds",
                                     [](ScopedPreferenceStore& scope)
                                     {
                                         // The scope object's destructor ends the batching, so the
                                         // second write has to reach the file without another
                                         // Flush.
                                         PreferenceStore::BatchScope batching(scope.Store());
                                         scope.Store().SetInt("flushed", 1);
                                         scope.Store().Flush();
                                         scope.Store().SetInt("unflushed", 2);
                                     }},
                      SessionEndCase{"ExceptionUnwindsTheScope",
                                     [](ScopedPreferenceStore& scope)
                                     {
                                         try
                                         {
                                             PreferenceStore::BatchScope batching(scope.Store());
                                             scope.Store().SetInt("flushed", 1);
                                             scope.Store().Flush();
                                             scope.Store().SetInt("unflushed", 2);
                                             // Unwinding runs the batching scope's destructor,
                                             // which must write what is held without letting an
                                             // exception out; a second one during unwinding would
                                             // end the process.
                                             throw std::runtime_error("a frame failed");
                                         }
                                         catch (const std::runtime_error&)
                                         {
                                         }
                                     }},
                      SessionEndCase{"StoreClosedWhileBatching",
                                     [](ScopedPreferenceStore& scope)
                                     {
                                         // Batching is started without a scope object here, so
                                         // closing the store is the only thing left that can write
                                         // the held value.
                                         scope.Store().BeginBatching();
                                         scope.Store().SetInt("flushed", 1);
                                         scope.Store().Flush();
                                         scope.Store().SetInt("unflushed", 2);
                                         PreferenceStore::CloseShared();
                                     }},
                      SessionEndCase{"SaveWhileBatching",
                                     [](ScopedPreferenceStore& scope)
                                     {
                                         scope.Store().BeginBatching();
                                         scope.Store().SetInt("flushed", 1);
                                         scope.Store().Flush();
                                         scope.Store().SetInt("unflushed", 2);
                                         // Save has to cover held writes and return only once they
                                         // are in the file, with batching still on.
                                         scope.Store().Save();
                                         // Checked while the store is still open and batching.
                                         EXPECT_EQ(AsMap(OnDisk(scope.Store().File())).count("unflushed"),
                                                   1u);
                                     }}),
    [](const ::testing::TestParamInfo<SessionEndCase>& info) { return std::string(info.param.name); });

TEST(PreferenceStoreFrames, OutsideBatchingEveryWriteIsOnDiskWhenItReturns)
{
    ScopedPreferenceStore scope;
    PreferenceStore& store = scope.Store();
    store.BeginBatching();
    store.SetInt("frame", 1);
    store.EndBatching();
    EXPECT_FALSE(store.Batching());
    store.SetInt("tool", 2);
    EXPECT_EQ(AsMap(OnDisk(store.File())).count("tool"), 1u) << "no flush was needed";
    store.DeleteKey("frame");
    EXPECT_EQ(AsMap(OnDisk(store.File())).count("frame"), 0u);
    EXPECT_EQ(store.Flush(), 0u) << "flushing without batching has nothing to do";
    store.BeginBatching();
    // Batching does not nest. A second start throws, so an inner user cannot end the outer session
    // unnoticed.
    EXPECT_THROW(store.BeginBatching(), std::logic_error);
}

// Makes the disk refuse to grow any file past its current size for a scope, as a full disk does.
class FullDisk
{
public:
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored
    // the write fails with an error instead, which the store can then report.
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Applies to each file this process writes, not to their sum, and stays in force until Lift.
    void Limit(std::uint64_t bytes)
    {
        // Starts from the saved limits and lowers only the soft one. A lowered hard limit could
        // not be raised again without privileges, and Lift would fail.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    void Lift() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
    ~FullDisk()
    {
        // The limit goes first. With the old handler back while the limit still held, a large
        // write in between could end the process.
        Lift();
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST(PreferenceStoreFrames, AFailedCommitIsThrownAndItsWritesAreKeptAndRetried)
{
    ScopedPreferenceStore scope;
    PreferenceStore& store = scope.Store();
    store.SetInt("before", 1);
    store.BeginBatching();
    const std::string big(512 * 1024, 'x'); // far more than the log has room for
    store.SetString("big", big);
    store.SetInt("level", 7);
    {
        FullDisk disk;
        std::error_code ec;
        std::uint64_t largest = 0;
        for (const auto& entry : fs::directory_iterator(scope.Folder()))
            largest = std::max<std::uint64_t>(largest, entry.file_size(ec));
        // The limit counts per file, so it is set from the largest file in the folder plus 4096
        // bytes. Files already there stay within it, while the value of 524288 bytes is meant not
        // to fit.
        disk.Limit(largest + 4096);
        // Handing over the frame still succeeds; the failed commit comes out as an exception from
        // WaitUntilWritten.
        EXPECT_GT(store.Flush(), 0u);
        try
        {
            store.WaitUntilWritten();
            ADD_FAILURE() << "the commit of a frame that did not fit was reported as done";
        }
        catch (const PreferenceStore::Failure& e)
        {
            EXPECT_NE(std::string(e.what()).find(store.File().string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("failed"), std::string::npos) << e.what();
            EXPECT_FALSE(e.Damaged());
        }
        EXPECT_EQ(store.GetInt("level", 0), 7) << "the failed frame is still what the game reads";
        EXPECT_EQ(store.GetString("big"), big);
        // Written on top of the failed frame while the limit still holds; it lifts when this block
        // ends.
        store.SetInt("next", 8);
    }
    // Once there is room again the next frame carries the failed one with it.
    EXPECT_GT(store.Flush(), 0u);
    store.WaitUntilWritten();
    const auto disk = AsMap(OnDisk(store.File()));
    EXPECT_EQ(disk.count("big"), 1u);
    // The leading 0 is the integer kind's number as AsMap writes it, so kind and value are both
    // checked.
    EXPECT_EQ(disk.at("level"), "0:7");
    EXPECT_EQ(disk.at("next"), "0:8");
    EXPECT_EQ(disk.at("before"), "0:1");
    store.EndBatching();
}

TEST(DataFolder, OverrideThenXdgThenHome)
{
    // The override and the environment belong to the whole process, so they are remembered here
    // and put back at the end for the tests that follow.
    const auto previous = Engine::DataFolder::Override();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, since a later setenv may invalidate the pointer from getenv. The flag below
    // keeps an unset variable apart from one set to nothing.
    const std::string savedXdg = xdg ? xdg : "";
    const bool hadXdg = xdg != nullptr;
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";

    Engine::DataFolder::ClearOverride();
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Engine::DataFolder::Resolve(), std::filesystem::path("/tmp/xdg-test/tumble"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    // XDG_DATA_HOME counts only as an absolute path. The relative one is passed over, and the
    // answer falls back to .local/share under HOME.
    EXPECT_EQ(Engine::DataFolder::Resolve(), std::filesystem::path("/home/someone/.local/share/tumble"));
    Engine::DataFolder::SetOverride("/tmp/explicit");
    // An override is used as it stands, without the "tumble" folder that is added to the other
    // two.
    EXPECT_EQ(Engine::DataFolder::Resolve(), std::filesystem::path("/tmp/explicit"));

    ::setenv("HOME", savedHome.c_str(), 1);
    if (hadXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (previous)
        Engine::DataFolder::SetOverride(*previous);
    else
        Engine::DataFolder::ClearOverride();
}

} // namespace
