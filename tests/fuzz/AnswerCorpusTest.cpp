// Replays the kept fuzz corpus through the answer parsers in every test run, so an input that once
// crashed a parser keeps being checked with the normal (g++) build too.

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "fuzz/AnswerParsers.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using TumbleFuzz::Parser;

TEST(AnswerCorpusTest, EveryKeptInputIsReadOrRefusedWithoutACrash)
{
    Engine::ScopedPreferenceStore store;
    Engine::Log::Capture quiet;
    std::size_t files = 0;
    for (Parser parser : {Parser::Level, Parser::Player, Parser::Leaderboard, Parser::Team, Parser::TeamList})
    {
        const auto folder = std::filesystem::path(TUMBLE_FUZZ_CORPUS_DIR) / TumbleFuzz::FolderOf(parser);
        // Each parser must have its folder even if nothing is in it, and a missing one ends the
        // test here instead of making directory_iterator throw.
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            auto text = Engine::Assets::ReadFile(entry.path());
            ASSERT_TRUE(text) << entry.path();
            // The result of Feed is dropped because reading and refusing are both fine here. What
            // fails the test is a crash, or something thrown that is not a std::exception, since
            // Feed catches nothing else.
            TumbleFuzz::Feed(parser, *text);
            ++files;
        }
    }
    // A folder may exist and be empty, so the loop alone would pass on a corpus that was lost. The
    // floor is for the five folders together, not for each.
    EXPECT_GE(files, 15u);
}

TEST(AnswerCorpusTest, TheSeedsAreReadAsTheClientReadsThem)
{
    Engine::ScopedPreferenceStore store;
    Engine::Log::Capture quiet;
    struct Case
    {
        TumbleFuzz::Parser Kind;
        const char* File;
        // What Feed has to return. For Level that takes both a true result from
        // TryParseLevelAnswer and a level that is set; for the other parsers it takes just the
        // absence of an exception.
        bool Read;
    };
    const std::vector<Case> cases = {
        {Parser::Level, "class_based.json", true},
        {Parser::Level, "truncated.json", false},
        {Parser::Level, "no_config.json", true}, // the fallback level
        {Parser::Player, "full.json", true},
        {Parser::Player, "extra_and_null.json", true},
        {Parser::Player, "too_big.json", false},
        {Parser::Leaderboard, "full.json", true},
        {Parser::Leaderboard, "wrong_shapes.json", false},
        {Parser::Team, "absent_arrays.json", true},
        {Parser::TeamList, "two.json", true},
        {Parser::TeamList, "bad_member.json", false},
    };
    for (const auto& c : cases)
    {
        const auto path =
            std::filesystem::path(TUMBLE_FUZZ_CORPUS_DIR) / TumbleFuzz::FolderOf(c.Kind) / c.File;
        auto text = Engine::Assets::ReadFile(path);
        ASSERT_TRUE(text) << path;
        EXPECT_EQ(TumbleFuzz::Feed(c.Kind, *text), c.Read) << path;
    }
}

} // namespace
