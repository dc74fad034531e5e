/*
 * Checks the JSON helpers that report failure through their return value. The parse tests feed
 * good and broken text and look at the result, the error text and the value left behind, while the
 * lookup test reads one object as several types and expects nullopt for a misfit. The bounded
 * parser gets texts built by repeating brackets, and the words of the error tell a refusal for
 * depth from one for broken syntax.
 */
#include "Engine/Core/Json.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Json, TryParseReportsErrorsWithoutThrowing)
{
    Json value;
    std::string error;
    EXPECT_TRUE(JsonUtil::TryParse(R"({"a":1})", value, &error));
    EXPECT_EQ(value["a"], 1);
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}"})
    {
        // The string is reused, so text left from the previous case would satisfy the check below.
        error.clear();
        EXPECT_FALSE(JsonUtil::TryParse(bad, value, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Json, GetChecksTypesAndRanges)
{
    Json v = Json::parse(R"({"i":5,"big":5000000000,"neg":-3,"s":"x","b":true,"f":1.5})");
    EXPECT_EQ(JsonUtil::Get<int>(v, "i"), 5);
    // 5000000000 is above the int maximum of 2147483647, so the lookup gives nullopt rather than a
    // wrapped number; the same key fits std::int64_t.
    EXPECT_EQ(JsonUtil::Get<int>(v, "big"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<std::int64_t>(v, "big"), 5000000000);
    EXPECT_EQ(JsonUtil::Get<unsigned>(v, "neg"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<int>(v, "s"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<std::string>(v, "s"), "x");
    EXPECT_EQ(JsonUtil::Get<bool>(v, "b"), true);
    EXPECT_EQ(JsonUtil::Get<bool>(v, "i"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<double>(v, "f"), 1.5);
    EXPECT_EQ(JsonUtil::Get<int>(v, "missing"), std::nullopt);
    // An array has no keys; the lookup must answer nullopt instead of throwing.
    EXPECT_EQ(JsonUtil::Get<int>(Json::array(), "i"), std::nullopt);
}

namespace
{
// One repeat can add more than one level: 32 repeats of an object holding an array make 64 levels.
std::string Nested(std::size_t depth, const std::string& open = "[", const std::string& close = "]",
                   const std::string& inner = "")
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}
} // namespace

TEST(Json, TryParseBoundedRefusesDeepNestingBeforeParsing)
{
    struct Case
    {
        std::string Name;
        std::string Text;
        std::size_t MaxDepth;
        bool Parsed;
    };
    // In the escaped backslash case the quote after it does close the text, so the brackets that
    // follow count: three levels against a bound of 2.
    const std::vector<Case> cases = {
        {"arrays at the bound", Nested(64), 64, true},
        {"arrays one past the bound", Nested(65), 64, false},
        {"objects at the bound", Nested(64, "{\"a\":", "}", "1"), 64, true},
        {"objects and arrays one past", "[" + Nested(32, "{\"a\":[", "]}", "1") + "]", 64, false},
        {"objects and arrays at the bound", Nested(32, "{\"a\":[", "]}", "1"), 64, true},
        {"siblings do not add up", "[" + Nested(1000, "[],", "", "[]") + "]", 2, true},
        {"brackets inside a text do not count", R"({"a":")" + Nested(100, "[{", "") + R"("})", 1, true},
        {"an escaped quote does not end the text", R"(["\"[[[[[{{{{"])", 1, true},
        {"an escaped backslash does", R"(["\\",[[1]]])", 2, false},
        {"a hundred thousand deep", Nested(100000), 64, false},
        {"a hundred thousand deep, never closed", std::string(100000, '['), 64, false},
        {"the default bound", Nested(JsonUtil::CT_MAX_UNTRUSTED_DEPTH), JsonUtil::CT_MAX_UNTRUSTED_DEPTH,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A non-null start value lets the null check below prove that a refusal clears it.
        Json value = 5;
        std::string error;
        EXPECT_EQ(JsonUtil::TryParseBounded(c.Text, value, &error, c.MaxDepth), c.Parsed) << error;
        if (!c.Parsed)
        {
            EXPECT_NE(error.find("nested deeper than " + std::to_string(c.MaxDepth)), std::string::npos)
                << error;
            EXPECT_TRUE(value.is_null());
        }
    }
    // The default bound applies without an argument.
    Json value;
    EXPECT_TRUE(JsonUtil::TryParseBounded(Nested(64), value));
    EXPECT_FALSE(JsonUtil::TryParseBounded(Nested(65), value));
}

TEST(Json, TryParseBoundedStillRefusesBrokenTextWithTheParsersReason)
{
    // A run of closing brackets without an opener is broken text, not depth, so its message must
    // come from the parser.
    for (const char* bad : {"", "{", "[1,2", "]]]]", "{\"a\":1}}", "[\"unterminated"})
    {
        Json value;
        std::string error;
        EXPECT_FALSE(JsonUtil::TryParseBounded(bad, value, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(error.find("nested deeper"), std::string::npos) << bad;
    }
}
