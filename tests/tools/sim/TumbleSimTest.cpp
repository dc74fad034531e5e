// Runs the built tumble-sim as a user would and checks its output contract and exit statuses.
//
// The golden replay compares the whole --events stream of a fixed level, seed and script with
// tests/data/rules/golden/events.jsonl, so any change of the rules or of generation shows. After an
// intended change, regenerate the file and review its diff:
//   TUMBLE_UPDATE_GOLDEN=1 ctest --test-dir build/<dir> -R TumbleSimGolden
#include "Engine/Core/Json.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "Models/Game/Level.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The tool is taken from the build tree, so it has to be built before these tests run.
const fs::path kSim = fs::path(TUMBLE_BINARY_DIR) / "tools" / "sim" / "tumble-sim";
const fs::path kData = fs::path(TUMBLE_TEST_DATA_DIR) / "rules";

struct RunResult
{
    // Stays -1 when the command did not exit normally, which no expected status matches.
    int status = -1;
    std::string out;
    std::string err;

    // getline drops the line ends, and a final newline adds no empty entry: "a\nb\n" gives two
    // lines. The tests count on this when they check the exact number of lines.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// A file that cannot be opened reads as an empty string. The golden replay uses this to notice
// that its reference file is missing.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes one shell word out of any text. Nothing is special inside single quotes except the quote
// itself, which is written by closing, adding an escaped quote and opening again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class TumbleSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep parallel processes and the tests of one process
        // in separate folders.
        m_dir = fs::temp_directory_path() / ("tumble-sim-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path path = m_dir / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to the tool. Writing the same name again replaces the old
        // text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Builds one shell command, so each argument has to pass through Quote or spaces and quotes in
    // it would be taken apart. The output goes to two files that each run overwrites, and the
    // result keeps copies.
    RunResult Run(const std::vector<std::string>& args)
    {
        // A cross-built tumble-sim runs through the same emulator as this test.
        const std::string emulator = TUMBLE_TEST_EMULATOR;
        std::string command =
            emulator.empty() ? Quote(kSim.string()) : Quote(emulator) + " " + Quote(kSim.string());
        for (const auto& a : args)
            command += " " + Quote(a);
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr";
        // The redirection signs stay outside the quotes so that the shell acts on them; the paths
        // are quoted.
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        const int raw = std::system(command.c_str());
        RunResult r;
        // std::system returns a wait status, not the exit code, so it has to be decoded first.
        // Comparing the raw value with 2 would fail even for a correct run.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    fs::path m_dir;
};

// A line that is not JSON is recorded as a failure with its text, but the test goes on.
Engine::Json Parse(const std::string& line)
{
    Engine::Json j;
    EXPECT_TRUE(Engine::JsonUtil::TryParse(line, j)) << line;
    return j;
}

TEST_F(TumbleSimTest, GreedyBotWinsTheFallbackLevelAndEndsWithFinalAndResult)
{
    const auto r = Run({"--rank", "3", "--bot", "greedy", "--now", "1700000000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.Lines();
    // Without --events or a script the output is just the final state and the result, in that
    // order.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const auto final = Parse(lines[0])["final"];
    EXPECT_EQ(final["State"], "Stopped");
    EXPECT_EQ(final["PlaygroundCount"], 0);
    EXPECT_EQ(final["StorageBarItems"], Engine::Json::array());
    const auto result = Parse(lines[1])["result"];
    EXPECT_EQ(result["Reason"], "LevelSuccess");
    EXPECT_EQ(result["Level"]["ID"], "unknown");
    EXPECT_EQ(result["Level"]["IsFallback"], true);
    EXPECT_EQ(result["Params"]["Rank"], 3);
    EXPECT_EQ(result["Outcome"]["Stars"], final["Stars"]);
    // The run does not wait in real time: the stop time is the given --now plus the seconds
    // played, so both sides of the difference come from the simulated clock.
    EXPECT_EQ(result["History"]["StopTimestamp"].get<std::int64_t>() - 1700000000,
              result["History"]["PlayTime"].get<std::int64_t>());
}

TEST_F(TumbleSimTest, ARankMakesTheFallbackLevelTheGamePlaysForIt)
{
    using namespace SW::Models::Game;
    // Cancelling at once ends the level with a result, and the result carries the level
    // description that is compared here. No play is needed.
    const auto cancel = Write("cancel.json", R"([{"cancel": true}])");
    for (int rank : {1, 10, 600})
    {
        SCOPED_TRACE(rank);
        const auto r = Run({"--rank", std::to_string(rank), "--script", cancel.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = r.Lines();
        ASSERT_FALSE(lines.empty());
        const auto level = Parse(lines.back())["result"]["Level"];

        std::optional<Level> game;
        // The expected level comes from the game's own code within the test, not from fixed
        // numbers, so a changed fallback formula is fine as long as tool and game agree. The
        // assertion is fatal because game is dereferenced next.
        ASSERT_TRUE(Level::TryCreateFallback(GameParams(Gameplay::Main, {}, rank, true), game));
        // The tool prints item types by name, so the enum values are converted before the
        // comparison.
        Engine::Json tuples = Engine::Json::array();
        for (ItemType t : game->Params.Tuples)
            tuples.push_back(ItemTypeExtensions::ToString(t));
        EXPECT_EQ(level["ID"], game->ID);
        EXPECT_EQ(level["IsFallback"], true);
        EXPECT_EQ(level["Rank"], rank);
        EXPECT_EQ(level["Configuration"]["Name"], game->Configuration.Name);
        EXPECT_EQ(level["Params"]["Time"], game->Params.Time);
        EXPECT_EQ(level["Params"]["Seed"], game->Params.Seed);
        EXPECT_EQ(level["Params"]["Tuples"], tuples);
    }
}

TEST_F(TumbleSimTest, OneRandomStateReplaysTheSameLevel)
{
    // The first two runs have identical arguments and the third differs in the random state alone.
    // The fixed --now keeps the clock from causing a difference of its own.
    const auto a = Run({"--bot", "random", "--random-state", "42", "--now", "1700000000", "--events"});
    const auto b = Run({"--bot", "random", "--random-state", "42", "--now", "1700000000", "--events"});
    const auto c = Run({"--bot", "random", "--random-state", "43", "--now", "1700000000", "--events"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST_F(TumbleSimTest, SummaryReadsAsSentences)
{
    const auto r = Run({"--rank", "2", "--bot", "greedy", "--summary"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // rfind with position 0 can match just at the start, so this checks that the line begins with
    // the text.
    EXPECT_EQ(lines[0].rfind("Level 2 (fallback level", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("Items:"), std::string::npos);
    EXPECT_NE(lines[2].find("Greedy bot: Won after"), std::string::npos) << lines[2];
}

TEST_F(TumbleSimTest, BoostersAndSpecialItemsAreAppliedAfterTheStart)
{
    // Two tuples of three items each give six items at indices 0 to 5, so the two special items
    // follow at 6 and 7, in the order of the option. One is given by name and one by number.
    const auto level =
        Write("level.json", R"({"id":"x","rank":4,"config":{"type":0,"time":60,"seed":5,"tuples":[3,7]}})");
    const auto r = Run({"--level", level.string(), "--boosters", "B,A", "--special-items",
                        "Special_Coin,20001", "--events", "--now", "1700000000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.Lines();
    ASSERT_GE(lines.size(), 4u);
    const auto start = Parse(lines[0]);
    EXPECT_EQ(start["event"], "GameplayStartEvent");
    ASSERT_EQ(start["PlaygroundItems"].size(), 8u);
    EXPECT_EQ(start["PlaygroundItems"][6], (Engine::Json{{"index", 6}, {"type", "Special_Coin"}}));
    EXPECT_EQ(start["PlaygroundItems"][7]["type"], "Powerball_B");
    EXPECT_EQ(Parse(lines[1])["Booster"], "B");
    EXPECT_EQ(Parse(lines[2])["Booster"], "A");
    EXPECT_EQ(Parse(lines[2])["Infos"]["DestroyableItems"].size(), 3u);
    const auto final = Parse(lines[3])["final"];
    // The level has 60 seconds and no time has passed, so the 30 on top come from the boosters.
    EXPECT_EQ(final["RemainingTime"], 90);
    EXPECT_EQ(final["State"], "Playing");
    EXPECT_EQ(lines.size(), 4u); // no result while the level runs
}

TEST_F(TumbleSimTest, UnknownItemTypesAndAbsentClassesStillMakeALevel)
{
    struct Case
    {
        const char* name;
        const char* level;
    };
    const Case cases[] = {
        {"unknown tuple types are replaced",
         R"({"id":"x","rank":1,"config":{"type":0,"tuples":[3,500,-4,99999]}})"},
        {"absent classes mean every class", R"({"id":"x","rank":1,"config":{"type":1,"count":5}})"},
        {"wrong-typed keys read as zero",
         R"({"id":"x","rank":"one","config":{"type":0,"time":"soon","tuples":[3,"x"]}})"},
    };
    for (const auto& c : cases)
    {
        // With neither bot nor script nothing is played, so a final state in the output is enough
        // to show that the level could be built.
        const auto r = Run({"--level", Write("level.json", c.level).string()});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find("\"final\""), std::string::npos) << c.name;
    }
}

TEST_F(TumbleSimTest, BadInputExitsWithStatusTwoAndOneLineSayingWhy)
{
    const auto goodLevel = Write("good.json", R"({"id":"x","rank":1,"config":{"type":0,"tuples":[3]}})");
    struct Case
    {
        std::vector<std::string> args;
        const char* level;  // written to level.json and passed with --level when set
        const char* script; // written to script.json and passed with --script when set
        // A part of the expected message, so the wording around it may change without breaking the
        // case.
        const char* why;
    };
    // Grouped by where the mistake lies: options, then level files, then scripts. The script cases
    // pass a good level so that nothing else can be the cause. In the one with collect 3, the
    // level has a single tuple and thus items 0 to 2, so 3 is the first index out of range.
    const std::vector<Case> cases{
        {{"--frobnicate"}, nullptr, nullptr, "unknown option --frobnicate"},
        {{"--rank", "seven"}, nullptr, nullptr, "--rank"},
        {{"--extra-storage", "maybe"}, nullptr, nullptr, "--extra-storage"},
        {{"--boosters", "A,C"}, nullptr, nullptr, "unknown booster C"},
        {{"--special-items", "Unicorn"}, nullptr, nullptr, "unknown item type Unicorn"},
        {{"--bot", "clever"}, nullptr, nullptr, "--bot"},
        {{"--taps-per-second", "0"}, nullptr, nullptr, "--taps-per-second"},
        {{"--bot", "greedy", "--script", "s.json"}, nullptr, nullptr, "cannot be used together"},
        {{"--level", "/nonexistent/level.json"}, nullptr, nullptr, "cannot read the level file"},
        {{}, "{\"id\": \"x\", ", nullptr, "malformed JSON"},
        {{}, "[1, 2]", nullptr, "not a JSON object"},
        {{}, R"({"rank":1,"config":{"type":0,"tuples":[3]}})", nullptr, "no \"id\""},
        {{}, R"({"id":"x","rank":1})", nullptr, "no \"config\""},
        {{}, R"({"id":"x","config":{"type":0}})", nullptr, "lists no tuples"},
        {{}, R"({"id":"x","config":{"type":0,"time":700,"tuples":[3]}})", nullptr, "the time 700 s"},
        {{}, R"({"id":"x","config":{"type":7,"count":3}})", nullptr, "unknown generation type 7"},
        {{}, R"({"id":"x","config":{"type":1,"count":-3}})", nullptr, "the tuple count -3"},
        {{},
         R"({"id":"x","config":{"type":2,"count":3,"properties":[50331648]}})",
         nullptr,
         "no catalogue class"},
        {{"--level", goodLevel.string()}, nullptr, "{\"collect\": 0}", "must be a JSON array"},
        {{"--level", goodLevel.string()}, nullptr, "[{\"jump\": 1}]", "unknown action \"jump\""},
        {{"--level", goodLevel.string()}, nullptr, "[{\"joker\": \"E\"}]", "unknown value \"E\""},
        {{"--level", goodLevel.string()}, nullptr, "[{\"tick\": -1}]", "whole number"},
        {{"--level", goodLevel.string()}, nullptr, "[{\"collect\": 0, \"tick\": 1}]", "exactly one key"},
        {{"--level", goodLevel.string()},
         nullptr,
         "[{\"collect\": 0}, {\"collect\": 3}]",
         "collect 3 is out of range"},
        {{"--level", goodLevel.string()}, nullptr, "[{\"collect\": 0", "not valid JSON"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = c.args;
        // A null pointer means that the option is left out, which differs from passing an empty
        // file.
        if (c.level)
            args.insert(args.end(), {"--level", Write("level.json", c.level).string()});
        if (c.script)
            args.insert(args.end(), {"--script", Write("script.json", c.script).string()});
        const auto r = Run(args);
        EXPECT_EQ(r.status, 2) << c.why << "\n" << r.err;
        // Holds even for the script whose first action is valid and whose second fails: no line of
        // the first may have been printed.
        EXPECT_TRUE(r.out.empty()) << c.why << ": " << r.out;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << "expected \"" << c.why << "\" in: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(TumbleSimTest, TickStopsAtTimeUpAndActionsReportWhatTheyReturned)
{
    const auto level =
        Write("level.json", R"({"id":"x","rank":1,"config":{"type":0,"time":30,"tuples":[3]}})");
    // The tick asks for 40 seconds on a level of 30, so time runs out within it, and the two
    // actions after it meet a level that has ended.
    const auto script =
        Write("script.json", R"([{"collect": 0}, {"tick": 40}, {"collect": 1}, {"canUseJoker": "C"}])");
    const auto r = Run({"--level", level.string(), "--script", script.string(), "--now", "1700000000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.Lines();
    // One line for each of the four actions, then the final state and the result.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(Parse(lines[0]), Engine::Json::parse(R"({"action":{"collect":0},"returned":true})"));
    EXPECT_EQ(Parse(lines[1]), Engine::Json::parse(R"({"action":{"tick":40},"returned":null})"));
    EXPECT_EQ(Parse(lines[2])["returned"], false);
    EXPECT_EQ(Parse(lines[3])["returned"], false);
    const auto final = Parse(lines[4])["final"];
    EXPECT_EQ(final["RemainingTime"], 0);
    // The item collected before the time ran out stays in the bar, and the refused second collect
    // adds nothing.
    EXPECT_EQ(final["StorageBarItems"], Engine::Json::parse(R"([{"index":0,"type":"Apple"}])"));
    EXPECT_EQ(Parse(lines[5])["result"]["Reason"], "LevelFailure_Timeup");
}

// The name has to keep "TumbleSimGolden", because the regeneration command above selects the test
// by it.
TEST_F(TumbleSimTest, TumbleSimGoldenReplay)
{
    const fs::path golden = kData / "golden" / "events.jsonl";
    // Everything that could vary is fixed here: level, script, clock, random state, storage,
    // special items and boosters. Changing one of them calls for a new golden file.
    const auto r = Run({"--level", (kData / "golden" / "level.json").string(), "--script",
                        (kData / "golden" / "script.json").string(), "--events", "--now", "1700000000",
                        "--random-state", "7", "--extra-storage", "false", "--special-items",
                        "Powerball_A,Powerball_B,Powerball_C,Special_Coin", "--boosters", "B"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Reached after the status check, so a failed run cannot replace the file. The test then
    // reports itself as skipped, since comparing the output with itself would prove nothing.
    if (const char* update = std::getenv("TUMBLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    {
        std::ofstream(golden, std::ios::binary) << r.out;
        GTEST_SKIP() << "rewrote " << golden;
    }
    const std::string expected = ReadAll(golden);
    ASSERT_FALSE(expected.empty()) << "missing " << golden;
    const auto got = r.Lines();
    std::vector<std::string> want;
    {
        std::istringstream in(expected);
        for (std::string line; std::getline(in, line);)
            want.push_back(line);
    }
    // Stops at the first line that differs, since later lines often differ as a consequence. The
    // loop covers the common length, and the size check after it catches a stream that merely ends
    // early or runs on.
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}

} // namespace
