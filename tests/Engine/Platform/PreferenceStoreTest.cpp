#include "Engine/Platform/PreferenceStore.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/StoreDamage.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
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
    store.SetString("s", std::string("a\0b", 3));

    EXPECT_EQ(store.GetInt("i", 7), -42);
    EXPECT_EQ(store.GetFloat("f", 0.0f), 0.1f); // a 32-bit float reads back bit for bit
    EXPECT_EQ(store.GetString("s"), std::string("a\0b", 3));
    EXPECT_EQ(store.KindOf("f"), PreferenceKind::Float);

    // Another kind under the key reads as missing, as on the phones.
    EXPECT_EQ(store.GetInt("s", 7), 7);
    EXPECT_EQ(store.GetString("i"), std::nullopt);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);

    // Overwriting may change the kind.
    store.SetString("i", "text");
    EXPECT_EQ(store.KindOf("i"), PreferenceKind::Text);
}

TEST(PreferenceStore, DeleteAndDeleteAllAndReopen)
{
    ScopedPreferenceStore scope;
    scope.Store().SetInt("a", 1);
    scope.Store().SetInt("b", 2);
    scope.Store().DeleteKey("a");
    scope.Store().DeleteKey("never-there");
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
    const std::string nasty = "x'); DROP TABLE prefs; --";
    scope.Store().SetString(nasty, nasty);
    scope.Store().SetInt("other", 3);
    EXPECT_EQ(scope.Store().GetString(nasty), nasty);
    EXPECT_EQ(scope.Store().Entries().size(), 2u);
}

TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts)
{
    ScopedPreferenceStore scope;
    PreferenceStore::CloseShared();
    const auto file = scope.Folder() / PreferenceStore::CT_FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database, just some bytes that happen to be long enough to matter..........";
    }
    Engine::Log::Capture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);
    EXPECT_TRUE(capture.Contains("moved aside"));
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(scope.Folder()))
    {
        kept = kept || entry.path().filename().string().starts_with("prefs.db.corrupt-");
    }
    EXPECT_TRUE(kept);
}

namespace fs = std::filesystem;
using namespace Tumble::TestSupport;

// What the database's own check says about a copy of the file.
std::vector<std::string> QuickCheckOfCopy(const fs::path& file)
{
    const fs::path probe = fs::temp_directory_path() / ("tumble-probe-" + std::to_string(::getpid()) + ".db");
    fs::copy_file(file, probe, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(probe.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_exec(
            db, "PRAGMA quick_check",
            [](void* out, int, char** values, char**)
            {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(probe.string() + suffix);
    return rows;
}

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
    const std::string damaged = ReadBytes(file);
    const std::vector<std::string> findings = QuickCheckOfCopy(file);
    ASSERT_FALSE(findings.empty());
    ASSERT_NE(findings, std::vector<std::string>{"ok"}) << "the damage must be one the check reports";

    Engine::Log::Capture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty()) << "every read works on the fresh store";
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);
    EXPECT_TRUE(capture.Contains("moved aside")) << "the player's log says what happened";

    std::string aside;
    for (const std::string& name : FilesIn(scope.Folder()))
        if (IsAside(name) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(scope.Folder() / aside), damaged) << "the old file is kept as it was, for support";
}

// Opened with Refuse (the save inspector), damage and foreign files are reported and left alone.
struct ForeignFileCase
{
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
};

void PrintTo(const ForeignFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceStoreForeignFile : public ::testing::TestWithParam<ForeignFileCase>
{
};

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
        PreferenceStore refused(file, PreferenceStore::Recovery::Refuse);
        ADD_FAILURE() << "opened a file that is not a sound store";
    }
    catch (const PreferenceStore::Failure& e)
    {
        EXPECT_TRUE(e.Damaged());
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FilesIn(scope.Folder()), filesBefore) << "no -wal, -shm or copy left behind";

    Engine::Log::Capture capture;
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
    EXPECT_EQ(asides, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreForeignFile,
    ::testing::Values(ForeignFileCase{"DamagedPage", MakeStoreWithDamagedPage, "is damaged"},
                      ForeignFileCase{"NotADatabase",
                                      [](const fs::path& f) {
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
    const char* says;
};

void PrintTo(const UnusablePlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceStoreUnusablePlace : public ::testing::TestWithParam<UnusablePlaceCase>
{
};

TEST_P(PreferenceStoreUnusablePlace, FailsWithOneLineAndLeavesTheFolderAsItWas)
{
    const UnusablePlaceCase& c = GetParam();
    ScopedPreferenceStore scope;
    PreferenceStore::CloseShared();
    const fs::path folder = scope.Folder() / "save";
    fs::create_directories(folder);
    const fs::path file = folder / PreferenceStore::CT_FILE_NAME;
    if (c.withStore)
    {
        PreferenceStore store(file);
        store.SetInt("player.gameplay.core.level.reach", 9);
    }
    if (c.folderAsStore)
        fs::create_directories(file / "inside");
    const std::string before = c.withStore ? ReadBytes(file) : "";
    const std::vector<std::string> filesBefore = FilesIn(folder);
    std::string message;
    {
        std::optional<Unwritable> lock;
        if (c.lockFile)
            lock.emplace(file);
        std::optional<Unwritable> lockFolder;
        if (c.lockFolder)
            lockFolder.emplace(folder);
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
            EXPECT_FALSE(e.Damaged()) << message;
        }
        EXPECT_EQ(FilesIn(folder), filesBefore) << "no -wal, -shm or copy left behind";
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    if (c.withStore)
    {
        EXPECT_EQ(ReadBytes(file), before);
        PreferenceStore reopened(file);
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

TEST(DataFolder, OverrideThenXdgThenHome)
{
    const auto previous = Engine::DataFolder::Override();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    const bool hadXdg = xdg != nullptr;
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";

    Engine::DataFolder::ClearOverride();
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Engine::DataFolder::Resolve(), std::filesystem::path("/tmp/xdg-test/tumble"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Engine::DataFolder::Resolve(), std::filesystem::path("/home/someone/.local/share/tumble"));
    Engine::DataFolder::SetOverride("/tmp/explicit");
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
