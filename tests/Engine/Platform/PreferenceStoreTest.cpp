#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"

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
