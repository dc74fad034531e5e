/*
 * Checks that records written as JSON files under the data folder are replaced as a whole, that
 * broken files are set aside, and that names pointing outside the folder are refused.
 */
#include "Storage/FileStorage.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
using Keel::Storage::FileStorage;

struct Record
{
    int Level = 0;
    std::vector<std::string> Names;
    bool operator==(const Record&) const = default;
};
// This pair must stay in the namespace of Record, because the JSON library finds it through its
// argument type.
void to_json(Engine::Json& j, const Record& r)
{
    j = {{"Level", r.Level}, {"Names", r.Names}};
}
void from_json(const Engine::Json& j, Record& r)
{
    j.at("Level").get_to(r.Level);
    j.at("Names").get_to(r.Names);
}

TEST(FileStorage, ReplacesWholeFilesAndLeavesNoTemporaries)
{
    Engine::ScopedPreferenceStore scope;
    EXPECT_EQ(FileStorage::GetObject<Record>("cache/levels.json"), std::nullopt);
    FileStorage::SetObject("cache/levels.json", Record{3, {"a", "b"}});
    FileStorage::SetObject("cache/levels.json", Record{4, {"é"}});
    EXPECT_EQ(FileStorage::GetObject<Record>("cache/levels.json"), (Record{4, {"é"}}));
    int files = 0;
    // A temporary file left beside the target by either write would raise the count above one.
    for (const auto& entry : std::filesystem::directory_iterator(scope.Folder() / "cache"))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(FileStorage, UnreadableFilesAreMovedAsideAndReadAsAbsent)
{
    Engine::ScopedPreferenceStore scope;
    {
        // The inner block closes the stream, so the cut-off JSON is on disk before the read.
        std::ofstream out(scope.Folder() / "levels.json");
        out << "{\"Level\": ";
    }
    Engine::Log::Capture capture;
    EXPECT_EQ(FileStorage::GetObject<Record>("levels.json"), std::nullopt);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "[Keel.Storage]"), 1u);
    EXPECT_TRUE(std::filesystem::exists(scope.Folder() / "levels.json.corrupt"));
}

TEST(FileStorage, NamesThatLeaveTheDataFolderAreRefused)
{
    Engine::ScopedPreferenceStore scope;
    // The third name goes down one folder and up two, so it ends outside although it does not
    // start with "..". Reads must refuse these names just as writes do.
    for (const char* name : {"../outside.json", "/etc/passwd", "a/../../b", ""})
    {
        EXPECT_THROW(FileStorage::SetObject(name, Record{}), std::invalid_argument) << name;
        EXPECT_THROW((void)FileStorage::GetObject<Record>(name), std::invalid_argument) << name;
    }
}

} // namespace
