/*
 * Checks that a capture object collects the lines logged while it lives, and that the formatter
 * fills numbered placeholders. Captures nest: the innermost one takes the lines, and its end hands
 * them back to the one around it.
 */
#include "Engine/Core/Log.hpp"

#include <gtest/gtest.h>

using Engine::Log;
using Engine::LogLevel;

TEST(Log, CaptureRecordsLinesWithLevelsAndTags)
{
    Log::Capture capture;
    Log::Warning(Engine::LogTag::SW, "Item ID #x not found on playground.");
    Log::Info("[RC] plain");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Level, LogLevel::Warning);
    EXPECT_EQ(entries[0].Message, "[SW] Item ID #x not found on playground.");
    // Counting needs both the level and the text to match, so the same tag under Error gives 0.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[SW]"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "[SW]"), 0u);
}

TEST(Log, NestedCapturesRestoreTheOuterOne)
{
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Info("inner");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    Log::Info("outer");
    EXPECT_FALSE(outer.Contains("inner"));
    EXPECT_TRUE(outer.Contains("outer"));
}

TEST(Log, FormatReplacesIndexedPlaceholders)
{
    struct Case
    {
        const char* pattern;
        std::string expected;
    };
    // The arguments are "key" for {0} and 7 for {1}; an index without an argument, a name or a
    // lone brace stays as written.
    const Case cases[] = {
        {"[RC] {0} is not int.", "[RC] key is not int."},
        {"{1}-{0}", "7-key"},
        {"{0}{0}", "keykey"},
        {"{2} stays", "{2} stays"},
        {"{x} stays", "{x} stays"},
        {"{", "{"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Engine::Format(c.pattern, "key", 7), c.expected) << c.pattern;
    }
}
