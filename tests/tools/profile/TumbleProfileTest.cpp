// Runs the built tumble-profile on a temporary save folder as a tester would, and checks its contract:
// the JSON it prints, what it books, and its exit statuses.
#include "Engine/Core/Json.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Platform/StoreDamage.hpp"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// 2026-12-22 10:00 UTC, a Tuesday; the tool runs with TZ=UTC.
constexpr std::int64_t kTuesday = 1'797'933'600;
// Steps of whole days keep the time at 10:00, since UTC has no summer time. kTuesday + 4 * kDay is
// therefore Saturday at 10:00.
constexpr std::int64_t kDay = 86'400;

// What one run of the tool left behind. A status of -1 cannot come from an exit, which gives 0 to
// 255; it means that the process did not end by exiting.
struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
    // Output that is not JSON fails the calling test here and is shown in full, so callers need no
    // check of their own.
    Engine::Json Json() const
    {
        Engine::Json json;
        std::string error;
        EXPECT_TRUE(Engine::JsonUtil::TryParse(out, json, &error)) << error << "\n" << out;
        return json;
    }
};

// A file that cannot be opened reads as an empty text.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool as a child process on a save folder that lasts for one test. Runs within a test
// share that folder, so each continues from what the one before it saved. Profile supplies the
// folder and the moment, while Run passes its arguments untouched for tests that need to choose or
// omit those options.
class TumbleProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("tumble-profile-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left, since its TearDown did
        // not happen.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "save");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // tumble-profile --data-dir <save> --now <now> args...
    RunResult Profile(std::vector<std::string> args, std::int64_t now = kTuesday)
    {
        // The options go before the command: {"win", "1", "60"} becomes --data-dir, the folder,
        // --now, 1797933600, win 1 60.
        std::vector<std::string> full{"--data-dir", (m_dir / "save").string(), "--now", std::to_string(now)};
        full.insert(full.end(), args.begin(), args.end());
        return Run(full);
    }

    // Forks, sends the child's output to two files and replaces the child with the tool. The
    // parent waits for the end before it reads, so the files are complete, and plain files need
    // nobody to drain them while the tool runs, as pipes would.
    RunResult Run(const std::vector<std::string>& args)
    {
        const fs::path outFile = m_dir / "stdout", errFile = m_dir / "stderr";
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // O_TRUNC matters because the files are reused: a run that prints nothing must not
            // show the output of the run before.
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::setenv("TZ", "UTC", 1);
            // A cross-built tumble-profile runs through the same emulator as this test.
            static const char emulator[] = TUMBLE_TEST_EMULATOR;
            // The vector holds bare pointers into args and into literals, which stay alive until
            // execv. The casts are there because execv takes char* without const.
            std::vector<char*> argv;
            // With an emulator, argv[0] is the emulator and so the program that execv starts, and
            // the tool becomes its first argument.
            if (emulator[0] != '\0')
                argv.push_back(const_cast<char*>(emulator));
            argv.push_back(const_cast<char*>(TUMBLE_PROFILE_BINARY));
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the list by this null. It returns only on failure; _exit(127)
            // then ends the child at once, without running the test program's own exit handlers in
            // the copy.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        RunResult result;
        // The exit status has a meaning only if the process exited; after a signal it stays at -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadAll(outFile);
        result.err = ReadAll(errFile);
        return result;
    }

    // show without the chest contents, which are drawn anew at each look.
    Engine::Json Stable(Engine::Json show)
    {
        // The parameter is a copy, so the caller's document keeps its rewards.
        for (const char* chest : {"level-chest", "star-chest"})
        {
            show["ledgers"][chest].erase("next_reward");
        }
        return show;
    }

    fs::path m_dir;
};

TEST_F(TumbleProfileTest, ShowPrintsTheWholeProfile)
{
    const RunResult run = Profile({"show"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Engine::Json show = run.Json();
    for (const char* member : {"player", "settings", "wallet", "lives", "timers", "features", "ledgers"})
    {
        EXPECT_TRUE(show.contains(member)) << member;
    }
    for (const char* member : {"UserID", "Username", "CurrentReachedLevel", "EarnedStars", "TeamID"})
    {
        EXPECT_TRUE(show["player"].contains(member)) << member;
    }
    EXPECT_EQ(show["player"]["CurrentReachedLevel"], 1);
    EXPECT_EQ(show["settings"],
              Engine::Json::parse(R"({"Music": true, "SFX": true, "Haptics": true, "Notifications": true})"));
    EXPECT_EQ(show["wallet"],
              Engine::Json::parse(R"({"Coins": 100, "Jokers_A": 4, "Jokers_B": 4, "Jokers_C": 4,
        "Jokers_D": 4, "Boosters_A": 1, "Boosters_B": 1, "Lives": 5, "FreeLives": 1})"));
    EXPECT_EQ(show["lives"],
              Engine::Json::parse(R"({"Count": 5, "SecondsToNextLife": 0, "InfiniteSecondsLeft": 0})"));
    EXPECT_TRUE(show["timers"].is_object());
    EXPECT_EQ(show["features"].size(), 14u);
    EXPECT_EQ(show["features"]["StarChest"], true);
    EXPECT_EQ(show["features"]["Joker_A"], false);
    for (const char* ledger :
         {"daily-gift", "level-chest", "star-chest", "crown-assist", "coin-challenge", "weekly-challenge"})
    {
        ASSERT_TRUE(show["ledgers"].contains(ledger)) << ledger;
        EXPECT_TRUE(show["ledgers"][ledger]["state"].is_object()) << ledger;
    }
    // This reward is fixed, so it can be compared here and Stable does not need to remove it.
    EXPECT_EQ(show["ledgers"]["coin-challenge"]["next_reward"],
              Engine::Json::parse(R"([{"Type":"Coins","Count":50}])"));

    // The same player on the next run.
    const Engine::Json again = Profile({"show"}).Json();
    // Compared by itself first, so that a second run which made up a new player is reported as
    // just that.
    EXPECT_EQ(again["player"]["UserID"], show["player"]["UserID"]);
    EXPECT_EQ(Stable(again), Stable(show));
}

TEST_F(TumbleProfileTest, CreditAndARefusedDebit)
{
    RunResult run = Profile({"credit", "Coins", "250"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A new save holds 100 coins, and 100 + 250 = 350.
    EXPECT_EQ(run.Json(), Engine::Json::parse(R"({"currency": "Coins", "balance": 350})"));
    const Engine::Json before = Stable(Profile({"show"}).Json());

    // One coin more than the balance. The whole profile is compared before and after, so a partial
    // debit would show too.
    run = Profile({"debit", "Coins", "351"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("nothing was debited"), std::string::npos) << run.err;
    EXPECT_EQ(Stable(Profile({"show"}).Json()), before);

    // The currency is found although it is written in lower case, and spending all 4 down to
    // exactly 0 is allowed.
    run = Profile({"debit", "jokers_a", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Json()["balance"], 0);
    EXPECT_EQ(Profile({"credit", "Lives", "9"}).Json()["balance"], 5) << "lives stay within their cap";
}

TEST_F(TumbleProfileTest, ALostLevelSpendsALifeThatComesBackWithTime)
{
    RunResult run = Profile({"lose", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    Engine::Json show = Profile({"show"}).Json();
    EXPECT_EQ(show["lives"]["Count"], 4);
    // Regaining a life takes 1800 seconds, and no time passes between the two runs because both
    // get the same --now.
    EXPECT_EQ(show["lives"]["SecondsToNextLife"], 1800);
    EXPECT_EQ(show["timers"]["timers.lives.regeneration"], 1800);
    // Losing must not move the player on to the next level.
    EXPECT_EQ(show["player"]["CurrentReachedLevel"], 1);
    EXPECT_EQ(show["settings"],
              Engine::Json::parse(R"({"Music": true, "SFX": true, "Haptics": true, "Notifications": true})"));

    // Two hours later the timer has ended while the game was closed: back to five, capped.
    show = Profile({"show"}, kTuesday + 7200).Json();
    // 7200 seconds would be enough for four lives at 1800 each, but only one was missing. With the
    // lives full, the timer is gone as well.
    EXPECT_EQ(show["lives"]["Count"], 5);
    EXPECT_FALSE(show["timers"].contains("timers.lives.regeneration"));
    // The clock set back: no negative time, no extra life.
    show = Profile({"show"}, kTuesday - 3 * kDay).Json();
    EXPECT_EQ(show["lives"]["Count"], 5);
    EXPECT_EQ(show["lives"]["SecondsToNextLife"], 0);
}

TEST_F(TumbleProfileTest, WinsFeedTheChests)
{
    // The levels have to be won in order, since only the current one can be played.
    for (int level = 1; level <= 10; ++level)
    {
        const RunResult run = Profile({"win", std::to_string(level), "60"});
        ASSERT_EQ(run.status, 0) << level << ": " << run.err;
        EXPECT_EQ(run.Json()["reached_level"], level + 1);
    }
    Engine::Json show = Profile({"show"}).Json();
    // Ten wins of 60 stars make 600, whereas the star chest's Progress below reads 500 and not the
    // full sum.
    EXPECT_EQ(show["player"]["EarnedStars"], 600);
    EXPECT_EQ(show["lives"]["Count"], 5) << "won levels cost no life";
    EXPECT_EQ(show["ledgers"]["level-chest"]["claimable"], true);
    EXPECT_EQ(show["ledgers"]["star-chest"]["state"]["Progress"], 500);

    // The chest's content is drawn at random, so the test cannot name an amount. It takes the
    // balance before the claim and expects it to grow by what the payout itself reports.
    const int coins = show["wallet"]["Coins"];
    RunResult claim = Profile({"claim", "star-chest"});
    ASSERT_EQ(claim.status, 0) << claim.err;
    const Engine::Json claimed = claim.Json();
    EXPECT_EQ(claimed["item_id"], "starchest");
    ASSERT_TRUE(claimed["payouts"].is_array());
    EXPECT_EQ(claimed["payouts"][0]["Type"], "Coins");
    EXPECT_EQ(claimed["wallet"]["Coins"], coins + claimed["payouts"][0]["Count"].get<int>());
    EXPECT_EQ(Profile({"claim", "star-chest"}).status, 1) << "one chest, one claim";
    EXPECT_EQ(Profile({"claim", "level-chest"}).status, 0);
    EXPECT_EQ(Profile({"claim", "level-chest"}).status, 1);

    // Only the player's current level can be played.
    RunResult wrong = Profile({"win", "3", "10"});
    EXPECT_EQ(wrong.status, 1);
    // Ten wins have brought the player to level 11, and the refused win of level 3 has not changed
    // that.
    EXPECT_EQ(Profile({"show"}).Json()["player"]["CurrentReachedLevel"], 11);
}

TEST_F(TumbleProfileTest, OneDailyGiftPerDayWhateverTheClockSays)
{
    // The gift opens on the second launch day, or at level 12; reach it by playing.
    for (int level = 1; level <= 11; ++level)
    {
        // Eleven wins bring the player from level 1 to 12, all at the same moment, so this is
        // still the first launch day.
        ASSERT_EQ(Profile({"win", std::to_string(level), "1"}).status, 0);
    }
    RunResult run = Profile({"claim", "daily-gift"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Json()["item_id"], "daily_D1");
    EXPECT_EQ(Profile({"claim", "daily-gift"}).status, 1) << "the same day";
    // Turning the clock back must not bring a second gift, whether by a day or by a month.
    EXPECT_EQ(Profile({"claim", "daily-gift"}, kTuesday - kDay).status, 1) << "the day before";
    EXPECT_EQ(Profile({"claim", "daily-gift"}, kTuesday - 30 * kDay).status, 1) << "a month back";
    run = Profile({"claim", "daily-gift"}, kTuesday + kDay);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Json()["item_id"], "daily_D2");
    const Engine::Json show = Profile({"show"}, kTuesday + kDay + 3600).Json();
    EXPECT_EQ(show["ledgers"]["daily-gift"]["claimable_day"], nullptr);
    // The moment is Wednesday at 11:00 UTC, an hour after the second claim. The next gift comes at
    // midnight, which is 24 - 11 = 13 hours away.
    EXPECT_EQ(show["ledgers"]["daily-gift"]["seconds_to_next_gift"], 13 * 3600);
    EXPECT_EQ(show["timers"]["timers.daily.gift"], 13 * 3600);
}

// On a new save none of these ledgers has anything to pay. The tool keeps its refusals apart by
// status: 1 for a request that cannot be granted, 2 for bad arguments and 3 for a save it cannot
// use.
TEST_F(TumbleProfileTest, NothingDueIsRefused)
{
    for (const char* ledger :
         {"daily-gift", "level-chest", "star-chest", "coin-challenge", "weekly-challenge"})
    {
        const RunResult run = Profile({"claim", ledger});
        EXPECT_EQ(run.status, 1) << ledger;
        EXPECT_TRUE(run.out.empty()) << ledger;
        EXPECT_NE(run.err.find("nothing to claim"), std::string::npos) << run.err;
    }
}

TEST_F(TumbleProfileTest, WeekendCoinsAndTheWeeklyLadder)
{
    // Level 28 opens both challenges; play up to it on the Saturday of a weekend.
    const std::int64_t saturday = kTuesday + 4 * kDay;
    // 27 wins bring the player to level 28, still on the same Saturday.
    for (int level = 1; level <= 27; ++level)
    {
        ASSERT_EQ(Profile({"win", std::to_string(level), "1"}, saturday).status, 0) << level;
    }
    Engine::Json show = Profile({"show"}, saturday).Json();
    ASSERT_EQ(show["features"]["CoinChallenge"], true);
    // The item type is read from the tool rather than written down, because it depends on the
    // week.
    const std::string weekly = show["ledgers"]["weekly-challenge"]["item_type"];
    // The first Sync on a Saturday waits for the next weekend.
    EXPECT_EQ(show["ledgers"]["coin-challenge"]["active"], false);

    // Ten days after Tuesday, 22 December, is Friday, 1 January, which lies in the following week
    // and is when the coin challenge is active.
    const std::int64_t nextFriday = kTuesday + 10 * kDay;
    RunResult run =
        Profile({"win", "28", "5", "--special", "Special_Coin=60", "--special", weekly + "=2"}, nextFriday);
    ASSERT_EQ(run.status, 0) << run.err;
    Engine::Json won = run.Json();
    // All 60 coins are booked, while Progress stands at 50, and that is enough to claim.
    EXPECT_EQ(won["booked"]["coin-challenge"], 60);
    EXPECT_EQ(won["ledgers"]["coin-challenge"]["state"]["Progress"], 50);
    EXPECT_EQ(won["ledgers"]["coin-challenge"]["claimable"], true);
    EXPECT_EQ(won["booked"]["weekly-challenge"], 0) << "last week's item type counts for nothing";

    run = Profile({"claim", "coin-challenge"}, nextFriday);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Json()["payouts"], Engine::Json::parse(R"([{"Type": "Coins", "Count": 50}])"));

    // A new week started on that Friday: four of its items fill the first step (3) and pay it.
    show = Profile({"show"}, nextFriday).Json();
    // Read again, since the item type of the earlier Saturday no longer counts.
    const std::string thisWeek = show["ledgers"]["weekly-challenge"]["item_type"];
    run = Profile({"win", "29", "5", "--special", thisWeek + "=4"}, nextFriday);
    ASSERT_EQ(run.status, 0) << run.err;
    won = run.Json();
    // weekly-reward is an object when a step was paid with the win. The claim below is refused for
    // that reason.
    ASSERT_TRUE(won["booked"]["weekly-reward"].is_object()) << won.dump(2);
    EXPECT_EQ(won["booked"]["weekly-reward"]["rank"], 1);
    EXPECT_EQ(Profile({"claim", "weekly-challenge"}, nextFriday).status, 1) << "already paid with the level";
}

TEST_F(TumbleProfileTest, BadArgumentsExitWithTwo)
{
    // Covers a missing or unknown command, too many and too few values, numbers that are no
    // positive count, unknown currencies and items, and options used with the wrong command. In
    // the case that pairs music=off with sfx=loud, the good half does not save the bad one.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"explode"},
        {"show", "extra"},
        {"credit", "Coins"},
        {"credit", "Coins", "ten"},
        {"credit", "Coins", "-5"},
        {"credit", "Gold", "5"},
        {"debit", "Currency_1", "1"},
        {"win", "1"},
        {"win", "0", "3"},
        {"win", "1", "3", "--special", "Apple=2"},
        {"win", "1", "3", "--special", "Special_Coin"},
        {"lose", "1", "--special", "Special_Coin=1"},
        {"claim", "chest"},
        {"claim"},
        {"settings", "music"},
        {"settings", "music=maybe"},
        {"settings", "volume=off"},
        {"settings", "music=off", "sfx=loud"},
        {"--bogus", "show"},
    };
    for (const auto& args : cases)
    {
        const RunResult run = Profile(args);
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_NE(run.err.find("usage: tumble-profile"), std::string::npos) << joined << run.err;
        EXPECT_TRUE(run.out.empty()) << joined;
    }
    // Profile would put a valid folder and moment in front, so these two go through Run.
    EXPECT_EQ(Run({"--now", "soon", "show"}).status, 2);
    EXPECT_EQ(Run({"--data-dir"}).status, 2);
    // Arguments have to be checked before the save is opened, because opening it would create the
    // file.
    EXPECT_FALSE(fs::exists(m_dir / "save" / "prefs.db")) << "bad arguments touch no save";
}

TEST_F(TumbleProfileTest, ACorruptLedgerRecordDoesNotStopTheTool)
{
    // The first run creates the database, so that the next step damages one record in an otherwise
    // sound save.
    ASSERT_EQ(Profile({"show"}).status, 0);
    {
        // A record cut short, as an old version killed mid-write might have left it.
        Engine::PreferenceStore store(m_dir / "save" / "prefs.db");
        // The block ends here, which closes the store before the tool opens the same file.
        store.SetString("norva.ledgers.starchest.state", "{\"Rank\": 1, \"Progress\":");
    }
    const RunResult run = Profile({"win", "1", "30"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The unreadable record counts as a fresh one: 0 + 30 = 30.
    EXPECT_EQ(run.Json()["ledgers"]["star-chest"]["state"]["Progress"], 30);
    Engine::PreferenceStore store(m_dir / "save" / "prefs.db");
    EXPECT_EQ(store.GetString("norva.ledgers.starchest.state.corrupt"), "{\"Rank\": 1, \"Progress\":")
        << "the bad text is kept for support";
}

// The tool only reads a save it cannot trust: it says why and leaves the file exactly as it was.
TEST_F(TumbleProfileTest, ADamagedOrForeignSaveIsRefusedAndLeftAsItIs)
{
    using namespace Tumble::TestSupport;
    const fs::path save = m_dir / "save", file = save / "prefs.db";
    // The saves are given as functions because each one is built anew for each command.
    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"a damaged data page", [&] { MakeStoreWithDamagedPage(file); }},
        {"not a database", [&] { WriteBytes(file, std::string(8192, '\x5a')); }},
        {"another schema", [&] { ExecRaw(file, "CREATE TABLE scores (id INTEGER, points INTEGER)"); }},
    };
    for (const auto& [what, make] : saves)
    {
        // One command that only looks and one that would write, so that neither path may repair or
        // replace the file.
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"show"}, std::vector<std::string>{"credit", "Coins", "5"}})
        {
            fs::remove_all(save);
            fs::create_directories(save);
            make();
            // Taken after make() and before the run. The bytes show whether the file was changed,
            // and the list of names shows whether something was moved aside or left next to it.
            const std::string before = ReadBytes(file);
            const std::vector<std::string> files = FilesIn(save);

            const RunResult run = Profile(command);
            EXPECT_EQ(run.status, 3) << what << " / " << command[0] << ": " << run.err;
            EXPECT_TRUE(run.out.empty()) << what;
            EXPECT_NE(run.err.find("the save cannot be used"), std::string::npos) << what << ": " << run.err;
            EXPECT_NE(run.err.find("left as it is"), std::string::npos) << what << ": " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
            EXPECT_EQ(ReadBytes(file), before) << what << " / " << command[0];
            EXPECT_EQ(FilesIn(save), files) << what << " / " << command[0] << ": nothing moved, nothing left";
        }
    }
}

TEST_F(TumbleProfileTest, ASaveThatCannotBeWrittenEndsWithOneLineAndExitThree)
{
    using namespace Tumble::TestSupport;
    const fs::path save = m_dir / "save", file = save / "prefs.db";
    // 100 coins at the start plus 7 give the 107 that is checked after the lock is gone.
    ASSERT_EQ(Profile({"credit", "Coins", "7"}).status, 0);
    {
        // The inner block limits how long the file stays locked; the last look at the save needs
        // it to be usable again.
        Unwritable lock(file);
        // Without a working lock the tool would simply succeed and the test would prove nothing.
        if (!lock.Active())
            GTEST_SKIP() << "this file system cannot make a file unwritable for this user";
        const std::vector<std::string> files = FilesIn(save);
        const RunResult run = Profile({"show"});
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(FilesIn(save), files) << "no -wal or -shm left behind";
    }
    EXPECT_EQ(Profile({"show"}).Json()["wallet"]["Coins"], 107) << "the save is intact";

    fs::remove_all(save);
    // Creates a folder under the database's own name, a second way for the save to be unusable.
    fs::create_directories(file);
    const RunResult folder = Profile({"show"});
    EXPECT_EQ(folder.status, 3) << folder.err;
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
    EXPECT_EQ(FilesIn(save), std::vector<std::string>{"prefs.db"});
}

TEST_F(TumbleProfileTest, NowMustBeAMomentTheCalendarCanHold)
{
    // The first value is one second past 9999-12-31 23:59:59 UTC, the second is the largest signed
    // 64-bit number, the third does not fit into 64 bits at all, and the last lies before 1970.
    for (const char* now : {"253402300800", "9223372036854775807", "99999999999999999999", "-1"})
    {
        const RunResult run = Run({"--data-dir", (m_dir / "save").string(), "--now", now, "show"});
        EXPECT_EQ(run.status, 2) << now << ": " << run.err;
        EXPECT_NE(run.err.find("--now"), std::string::npos) << now << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << now;
    }
    EXPECT_FALSE(fs::exists(m_dir / "save" / "prefs.db")) << "a refused moment touches no save";
    // The last second of the year 9999 is still accepted, which pins the limit from both sides.
    const RunResult latest = Profile({"show"}, 253'402'300'799);
    EXPECT_EQ(latest.status, 0) << latest.err;
}

} // namespace
