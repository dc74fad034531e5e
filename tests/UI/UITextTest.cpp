/*
 * Checks the interface's text lookup from two sides: the English string file against the keys the
 * screens use, and the loader, parser and formatter against fixed inputs. For the first,
 * KeysInSources walks source folders, StringLiterals cuts the literals out of a file and IsKey
 * keeps those shaped like a key; a test then asks UIText whether each exists. Tests that look
 * texts up load the English strings first, since UIText keeps them between calls. Logged errors
 * are counted through a Capture created after that load.
 */
#include "UI/UIText.hpp"

#include "Engine/Core/Log.hpp"
#include "UI/GameTexts.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using SW::UI::GameTexts;
using SW::UI::UIText;

namespace
{
namespace fs = std::filesystem;

// A lower-case first word, then dot-separated words of letters, digits and underscores.
bool IsKey(const std::string& s)
{
    const std::size_t dot = s.find('.');
    // An empty string has no dot, so the first condition already returns and s.back() is not
    // reached on it.
    if (dot == std::string::npos || dot == 0 || s.back() == '.' || s.find("..") != std::string::npos)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const char c = s[i];
        const bool lower = (c >= 'a' && c <= 'z') || c == '_';
        const bool word = lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // The part before the first dot is stricter than the rest: "joker.A.title" passes, while
        // "Joker.title" and "1.5" fail on their first character. The test is on shape alone, so a
        // literal like "icon.png" counts as a key too.
        if (i < dot ? !lower : !(word || c == '.'))
            return false;
    }
    return true;
}

// The contents of the string literals of C++ source text, skipping comments and character literals.
std::vector<std::string> StringLiterals(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size())
    {
        // The order of the branches matters. Comments go first, so quotes inside them open
        // nothing, and R" is tried before a plain quote, which would otherwise end a raw string at
        // its first inner quote.
        if (s.compare(i, 2, "//") == 0)
            i = s.find('\n', i) == std::string::npos ? s.size() : s.find('\n', i);
        else if (s.compare(i, 2, "/*") == 0)
            i = s.find("*/", i + 2) == std::string::npos ? s.size() : s.find("*/", i + 2) + 2;
        else if (s.compare(i, 2, "R\"") == 0)
        {
            const std::size_t paren = s.find('(', i + 2);
            // A raw string ends at its own delimiter: for R"x(a)x" the paren is at 3, the end mark
            // is )x" and the literal is the one character between them.
            const std::string end = ")" + s.substr(i + 2, paren - i - 2) + "\"";
            const std::size_t close = s.find(end, paren);
            out.push_back(s.substr(paren + 1, close - paren - 1));
            i = close == std::string::npos ? s.size() : close + end.size();
        }
        else if (s[i] == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(s[i - 1])))
            ++i; // a digit separator: 1'000
        else if (s[i] == '"' || s[i] == '\'')
        {
            const char quote = s[i];
            std::string text;
            for (++i; i < s.size() && s[i] != quote; ++i)
            {
                // Skipping the backslash keeps an escaped quote from ending the literal. The
                // escaped character is copied as it stands, so \n becomes the letter n.
                if (s[i] == '\\' && i + 1 < s.size())
                    ++i;
                text += s[i];
            }
            ++i;
            // Character literals are walked but dropped; without the walk, '"' would open a string
            // and shift the pairing of the quotes after it.
            if (quote == '"')
                out.push_back(std::move(text));
        }
        else
            ++i;
    }
    return out;
}

// Every quoted localization key ("game.pause.title", "joker.A.description.format") in the screens'
// sources, with the file it was found in.
std::map<std::string, std::string> KeysInSources()
{
    // Both parent_path calls must remove a folder, so the macro has to name the data folder
    // without a trailing slash.
    const fs::path src = fs::path(TUMBLE_TEST_DATA_DIR).parent_path().parent_path() / "src";
    std::map<std::string, std::string> found;
    for (const char* folder : {"Controllers/Views", "Controllers/Scenes", "UI", "Framework/UI"})
    {
        // Iterating over a folder that does not exist would throw, so it is passed over here.
        if (!fs::exists(src / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(src / folder))
        {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (const std::string& literal : StringLiterals(s))
            {
                // emplace keeps the first file seen for a key; later uses of the same key are not
                // recorded.
                if (IsKey(literal))
                    found.emplace(literal, fs::relative(entry.path(), src).string());
            }
        }
    }
    return found;
}
} // namespace

TEST(UITextTest, EveryKeyTheScreensUseHasAnEnglishString)
{
    ASSERT_TRUE(UIText::LoadStrings(UIText::CT_FALLBACK_LOCALE));
    const auto keys = KeysInSources();
    // The scan itself must see the screens' keys, or this test would pass on nothing.
    for (const char* known : {"game.pause.resume", "joker.A.title", "qualifier.hard", "counter.ratio.format"})
        EXPECT_TRUE(keys.contains(known)) << known;
    for (const auto& [key, file] : keys)
        EXPECT_TRUE(UIText::Exists(key)) << "'" << key << "' (" << file << ") has no English string";
}

TEST(UITextTest, TheEnglishStringsAreCompleteAndTheirFormatsTakeArguments)
{
    std::ifstream in(fs::path(TUMBLE_TEST_DATA_DIR).parent_path().parent_path() / "assets" /
                     UIText::StringFilePath(UIText::CT_FALLBACK_LOCALE));
    ASSERT_TRUE(in) << UIText::StringFilePath(UIText::CT_FALLBACK_LOCALE);
    std::stringstream text;
    text << in.rdbuf();
    UIText::Strings strings;
    std::string why;
    ASSERT_TRUE(UIText::TryParseStrings(text.str(), strings, &why)) << why;
    for (const auto& [key, value] : strings)
    {
        EXPECT_FALSE(value.empty()) << key;
        // A counted text's variants ("x.format#one") are formats like their key.
        const std::string base = key.substr(0, key.rfind('#'));
        // Without a '#', rfind gives npos and base is the whole key. For "x.format#one" base is
        // "x.format", so the variant is held to the format rule.
        const bool isFormat = base.ends_with(".format");
        // This works both ways: a format without {0} would drop its argument, and a plain text
        // with {0} would show the braces to the player.
        EXPECT_EQ(value.find("{0}") != std::string::npos, isFormat) << key << ": " << value;
    }
}

TEST(UITextTest, StringFilesNeedAStringsArrayOfUniqueKeys)
{
    const struct
    {
        const char* Name;
        const char* Text;
        bool Ok;
    } cases[] = {
        {"two keys", R"({"strings":[{"key":"a.b","value":"A"},{"key":"c","value":"{0} C"}]})", true},
        {"empty list", R"({"strings":[]})", true},
        {"a key twice", R"({"strings":[{"key":"a","value":"A"},{"key":"a","value":"B"}]})", false},
        {"no strings", R"({"values":[]})", false},
        {"strings not an array", R"({"strings":{"a":"A"}})", false},
        {"value not a text", R"({"strings":[{"key":"a","value":3}]})", false},
        {"empty key", R"({"strings":[{"key":"","value":"A"}]})", false},
        {"not JSON", R"({"strings":[)", false},
        {"not an object", R"([1,2])", false},
    };
    for (const auto& c : cases)
    {
        // The entry set beforehand reveals whether a failed parse touched the caller's map; for
        // the accepted cases nothing is said about it.
        UIText::Strings out{{"kept", "as it was"}};
        std::string why;
        EXPECT_EQ(UIText::TryParseStrings(c.Text, out, &why), c.Ok) << c.Name;
        // The reason has to stay empty on success and be filled on failure, so callers can print
        // it.
        EXPECT_EQ(why.empty(), c.Ok) << c.Name << ": " << why;
        if (!c.Ok)
        {
            EXPECT_EQ(out.count("kept"), 1u) << c.Name << ": a failed parse changed the strings";
        }
    }
}

TEST(UITextTest, AMissingKeyShowsItselfAndLogsOneErrorPerKey)
{
    ASSERT_TRUE(UIText::LoadStrings(UIText::CT_FALLBACK_LOCALE));
    Engine::Log::Capture capture;
    EXPECT_EQ(GameTexts::Get("game.pause.title"), "Paused");
    EXPECT_EQ(GameTexts::Format("level.format", 12), "Level\u00a012");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "[Localizer]"), 0u);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(UIText::Localize("nowhere.to.be.found"), "nowhere.to.be.found");
        EXPECT_EQ(GameTexts::Get("nor.this.one"), "nor.this.one");
    }
    // Three rounds look up both keys, six misses in all, yet each key may log a single error. The
    // last count of 2 shows that no further key was reported.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "'nowhere.to.be.found'"), 1u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "'nor.this.one'"), 1u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "cannot be localized for 'English' locale"), 2u);
}

// Loading must fail as a whole: false is returned, one error is logged, and a lookup afterwards
// still finds the English text loaded before.
TEST(UITextTest, AMissingStringFileLogsAnErrorAndKeepsTheLoadedStrings)
{
    ASSERT_TRUE(UIText::LoadStrings(UIText::CT_FALLBACK_LOCALE));
    Engine::Log::Capture capture;
    EXPECT_FALSE(UIText::LoadStrings("Klingon"));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "No string file for locale 'Klingon'"), 1u);
    EXPECT_EQ(UIText::Localize("game.pause.title"), "Paused");
}

// The type of the argument decides: the integer 1 gives "second" and 30 gives "seconds", while the
// string "30" is no count and takes the general form.
TEST(UITextTest, AWholeNumberFirstArgumentPicksTheCountedForm)
{
    ASSERT_TRUE(UIText::LoadStrings(UIText::CT_FALLBACK_LOCALE));
    Engine::Log::Capture capture;
    EXPECT_EQ(GameTexts::Format("booster.B.description.format", 1), "Adds 1\u00a0second to the clock");
    EXPECT_EQ(GameTexts::Format("booster.B.description.format", 30), "Adds 30\u00a0seconds to the clock");
    EXPECT_EQ(GameTexts::Format("booster.B.description.format", std::string("30")),
              "Adds 30\u00a0seconds to the clock")
        << "no count: the general form";
    EXPECT_EQ(GameTexts::Format("level.format", 1), "Level\u00a01") << "a plain text ignores the count";
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "[Localizer]"), 0u);
}
