/*
 * Runs the built game as a separate process and judges it from outside, by its exit status, its
 * printed lines, its log and what it leaves on disk. RunCommand serves runs that end by
 * themselves, while GameProcess serves one that must be signalled while it is still going. Each
 * test works in a folder with a random name under the temporary directory. Where a save or a
 * database is inspected, the process that wrote it has ended first, so the files hold their final
 * state.
 */
#include "Engine/Platform/StoreDamage.hpp"
#include "Support/ServerProcess.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Given both to the server and to the game's settings file, which must agree. The first test also
// searches the game's log for it.
constexpr const char* CT_TOKEN = "tok-gameview-autoplay-run";
constexpr const char* CT_CHECKSUM_KEY = "8899aabbccddeeff0011223344556677";

// A file that cannot be opened gives an empty string, so the callers can print a log without
// checking that it exists.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the folder with "game" inside it as the data folder. Logs go beside "game" and so stay out
// of the save.
std::filesystem::path FreshFolder(const std::string& name)
{
    std::random_device device;
    const auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(device()));
    std::filesystem::create_directories(dir / "game");
    return dir;
}

// Runs a command through the shell and hands back its standard output and exit status.
int RunCommand(const std::string& command, std::string& output)
{
    // popen captures standard output only; a command that wants its errors kept or dropped
    // redirects them itself.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    std::array<char, 512> buffer{};
    // Reads to the end of the output before closing, so the command is not stuck on a full pipe.
    // Text is appended to what `output` already holds.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    // This is the raw wait status and not the exit code: an exit with 3 arrives as 768 on Linux,
    // so callers go through WIFEXITED and WEXITSTATUS.
    return ::pclose(pipe);
}

// The game started in the background with its standard output on a pipe and its log in a file.
class GameProcess
{
public:
    GameProcess(std::vector<std::string> args, const std::filesystem::path& log)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // Both processes now hold both ends of the pipe. The child puts the write end in place of
        // its standard output and closes the originals; the parent keeps only the read end.
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(fds[1], 1);
            // Emptied on opening, so the log holds this run alone. Its copy on descriptor 2
            // outlives the exec.
            const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::close(fds[0]);
            ::close(fds[1]);
            // The pointers lead into `args`, which this constructor owns by value, so the strings
            // stay valid until execv replaces the process.
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(TUMBLE_GAME_BINARY));
            for (auto& arg : args)
                argv.push_back(arg.data());
            // execv needs a null at the end of the list. It returns only when it fails, and the
            // child then leaves through _exit, so it does not flush buffers or run exit handlers
            // copied from the test program.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent's write end is closed by now. Were it still open, read would not report the
        // end of the output and the draining loop in Wait would not finish.
        m_out = fds[0];
    }
    ~GameProcess()
    {
        // Only a process that has not been waited for may be killed, since its number could
        // otherwise belong to another process by now. This also ends a game left running by a
        // failed assertion.
        if (m_pid > 0 && !m_reaped)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    // A copy would kill the same process and close the same descriptor a second time.
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // A failed pipe leaves both values at -1, and a failed fork leaves the process number at -1.
    bool Started() const { return m_pid > 0 && m_out >= 0; }
    // Reads standard output until it holds `needle` or the time is up.
    bool WaitForOutput(const std::string& needle, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Output.find(needle) == std::string::npos)
        {
            // Waits in slices of 100 ms so that the limit is looked at in between. The end of the
            // output stops the wait too, so a game that dies early fails at once and not after the
            // full limit.
            if (std::chrono::steady_clock::now() > end || !ReadSome(100))
                return Output.find(needle) != std::string::npos;
        }
        return true;
    }
    void Signal(int signal) const { ::kill(m_pid, signal); }
    // The exit status, or nullopt when the process still runs after `limit`.
    std::optional<int> Wait(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            // Goes on reading while it waits; a game that fills the pipe would block on its next
            // write and not get to exit.
            ReadSome(50);
            int status = 0;
            // With WNOHANG the call returns 0 while the process still runs, and its number once it
            // has ended and been collected.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_reaped = true;
                // What the game wrote just before it ended may still be in the pipe, so it is read
                // to the end; the summary lines come last and would be lost otherwise.
                while (ReadSome(0))
                {
                }
                return status;
            }
        }
        // The process is still running and not collected, so the destructor will kill it.
        return std::nullopt;
    }

    // Everything read so far. It grows only inside WaitForOutput and Wait.
    std::string Output;

private:
    // False at the end of the output.
    bool ReadSome(int milliseconds)
    {
        pollfd fd{m_out, POLLIN, 0};
        // A quiet spell counts as "not ended yet" and gives true; only read itself can report the
        // end.
        if (::poll(&fd, 1, milliseconds) <= 0)
            return true;
        char buffer[512];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        Output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
};

// Counts lines and not matches: a line that holds the text twice adds one.
int Lines(const std::string& text, const std::string& needle)
{
    int count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        count += line.find(needle) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

// The whole program as ./play runs it headless: the shipped progression from a real backend on
// loopback, the bot tapping through the screen, a fresh save.
TEST(GameShellRunTest, TheBotWinsTheFirstFiveLevelsOfTheShippedProgression)
{
    std::random_device device;
    const auto dir = std::filesystem::temp_directory_path() / ("tumble-autoplay-" + std::to_string(device()));
    std::filesystem::create_directories(dir / "game");

    Backend::ServerProcessOptions options;
    options.Binary = TUMBLE_SERVER_BINARY;
    options.Database = (dir / "server.db").string();
    options.Token = CT_TOKEN;
    options.ChecksumKey = CT_CHECKSUM_KEY;
    options.SecretsInEnvironment = true;
    options.LevelFiles = {TUMBLE_SERVER_LEVELS_FILE};
    // Started before the settings are written, because they need the port it listens on.
    Backend::ServerProcess server(options);

    {
        // The enclosing block closes the file, and so writes it out, before the game starts and
        // reads it.
        std::ofstream settings(dir / "game" / "settings.json");
        settings << "{\"api_url\": \"http://127.0.0.1:" << server.Port() << "\", \"api_token\": \""
                 << CT_TOKEN << "\", \"checksum_key\": \"" << CT_CHECKSUM_KEY << "\"}\n";
    }
    // Standard error goes to a file of its own, so `output` holds only what the game prints as its
    // result.
    const std::string command = std::string(TUMBLE_GAME_BINARY) +
                                " --headless --autoplay --levels 5 --data-dir '" + (dir / "game").string() +
                                "' 2>'" + (dir / "game.log").string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    const int status = ::pclose(pipe);
    const std::string log = ReadFile(dir / "game.log");

    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output << log;
    // Five wins in all and then one for each rank: together they rule out one level won twice
    // while another is skipped.
    EXPECT_EQ(Lines(output, ": won,"), 5) << output;
    for (int rank = 1; rank <= 5; ++rank)
        EXPECT_EQ(Lines(output, "Level " + std::to_string(rank) + ": won"), 1) << output;
    EXPECT_EQ(Lines(output, "Autoplay: 5 levels, 5 won, 0 lost"), 1) << output;
    EXPECT_EQ(Lines(log, "levels from the backend"), 1) << log;
    // A sanitizer may report a fault and let the program go on to exit with 0, so the log is
    // searched as well as the status.
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    EXPECT_EQ(Lines(log, "warning: ") + Lines(log, "error: "), 0) << "a clean run logged a problem:\n" << log;
    EXPECT_EQ(log.find(CT_TOKEN), std::string::npos) << "the access token showed in the log";

    // The server is stopped before its database is opened, so no score is still being written.
    server.Stop();
    // Every posted score reached the board, and the moment each one's checksum carries is the real
    // one: the game's frames run on a virtual clock, its wall clock does not.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // The difference is positive when a score's checksum moment lies after its arrival, and MAX
    // picks the one furthest ahead.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*), MAX(checksum_ts - received_at) FROM scores", -1,
                                 &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(query, 0), 5) << log;
    // Wins within one real second carry moments a second apart, so five scores lead by 5 s at most.
    EXPECT_LE(sqlite3_column_int64(query, 1), 5) << "a score's checksum moment was ahead of the real clock";
    // Released before the pointer is used for the next statement; sqlite3_close would also refuse
    // while a statement is open.
    sqlite3_finalize(query);
    // The player's record came with the first start, under its default name.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players WHERE name LIKE 'Player%'", -1, &query, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(query, 0), 1) << log;
    sqlite3_finalize(query);
    sqlite3_close(db);
    // With an error code passed in, a folder that cannot be removed throws nothing and does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// SIGTERM and SIGINT end a headless run that would go on for ever as a quit does: the summary is
// printed, the status is 0 and the save holds every level the run reported.
TEST(GameShellRunTest, ATerminationSignalEndsAnEndlessRunCleanlyWithItsSaveIntact)
{
    for (const int signal : {SIGTERM, SIGINT})
    {
        // Adds the signal's number to any failure message, as both turns run the same checks.
        SCOPED_TRACE(signal);
        const auto dir = FreshFolder("tumble-signal");
        // Kept outside the block, so that the process object is gone before the save is read while
        // its text remains.
        std::string out;
        {
            GameProcess game({"--headless", "--autoplay", "--bench", "--data-dir", (dir / "game").string()},
                             dir / "game.log");
            ASSERT_TRUE(game.Started());
            // Signals only after a first level has been reported, so there is progress that the
            // save has to hold.
            ASSERT_TRUE(game.WaitForOutput("Level 1: ", std::chrono::seconds(120)))
                << game.Output << ReadFile(dir / "game.log");
            game.Signal(signal);
            const auto status = game.Wait(std::chrono::seconds(20));
            ASSERT_TRUE(status.has_value()) << "still running 20 s after the signal";
            ASSERT_TRUE(WIFEXITED(*status)) << ReadFile(dir / "game.log");
            EXPECT_EQ(WEXITSTATUS(*status), 0) << ReadFile(dir / "game.log");
            out = game.Output;
        }
        EXPECT_EQ(Lines(out, "Autoplay: "), 1) << out;
        // The line break put in front lets a match at the very start of the text count, while the
        // word in the middle of a line does not.
        EXPECT_NE(("\n" + out).find("\nframe "), std::string::npos)
            << "the bench figures were not printed: " << out;

        int won = 0, stars = 0;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
        {
            int rank = 0, levelStars = 0;
            // Gives 2 only for a won level. A line with another outcome stops matching after the
            // rank and gives 1, so it adds neither a win nor stars.
            if (std::sscanf(line.c_str(), "Level %d: won, %d stars", &rank, &levelStars) == 2)
            {
                ++won;
                stars += levelStars;
            }
        }
        ASSERT_GE(won, 1) << out;
        std::string profile;
        // Another program reads the save, so only what truly reached the disk counts.
        const int status = RunCommand(std::string(TUMBLE_PROFILE_BINARY) + " --data-dir '" +
                                          (dir / "game").string() + "' show",
                                      profile);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << profile;
        const auto save = nlohmann::json::parse(profile);
        // A fresh player stands at level 1 and each win moves on by one, so three wins must leave
        // 4.
        EXPECT_EQ(save["player"]["CurrentReachedLevel"].get<int>(), 1 + won) << profile;
        EXPECT_EQ(save["player"]["EarnedStars"].get<int>(), stars) << profile;

        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

// --bench prints the medians of one level's frames in milliseconds, physics being the field's steps.
TEST(GameShellRunTest, BenchPrintsTheFramePhysicsUpdateAndDrawMediansOfTheLevel)
{
    const auto dir = FreshFolder("tumble-bench");
    std::string out;
    const int status = RunCommand(std::string(TUMBLE_GAME_BINARY) +
                                      " --headless --bench --autoplay --levels 1 --rank 3 --data-dir '" +
                                      (dir / "game").string() + "' 2>'" + (dir / "game.log").string() + "'",
                                  out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << ReadFile(dir / "game.log");
    std::istringstream lines(out);
    int found = 0;
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.starts_with("frame ") || line.starts_with("frames "))
            continue;
        ++found;
        double frame = -1, physics = -1, update = -1, draw = -1;
        // Filled by %n with the number of characters read. It does not count as a converted value,
        // so sscanf still returns 4.
        int used = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "frame %lf physics %lf update %lf draw %lf%n", &frame, &physics,
                              &update, &draw, &used),
                  4)
            << line;
        // Equal only when the fourth figure is the last thing on the line.
        EXPECT_EQ(static_cast<std::size_t>(used), line.size()) << "more after the figures: " << line;
        for (const std::string part : {" physics ", " update ", " draw "})
            EXPECT_NE(line.find(part), std::string::npos) << line;
        EXPECT_GT(physics, 0.0) << "the field's physics steps were not timed: " << line;
        EXPECT_GT(update, 0.0) << line;
        // A part of a frame takes no longer than the frame, and medians keep that order: parts of
        // 1, 2 and 3 ms in frames of 2, 4 and 6 ms give 2 against 4.
        EXPECT_LE(physics, frame) << line;
        EXPECT_LE(draw, frame) << line;
    }
    EXPECT_EQ(found, 1) << out;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

namespace
{
struct GameRun
{
    // Stays -1 unless the command exited normally, a value that none of the expected codes shares.
    int status = -1;
    std::string log;
};

// One short headless run of the game on the given save folder, offline.
GameRun RunGameOn(const std::filesystem::path& save)
{
    // Beside the save folder and not in it, or the log would show up when the folder's files are
    // compared.
    const std::filesystem::path log = save.parent_path() / "game.log";
    // The variable is taken out of the environment, so a backend address set by whoever runs the
    // tests does not reach the game.
    const std::string command = "env -u TUMBLE_API_URL " + std::string(TUMBLE_GAME_BINARY) +
                                " --headless --frames 3 --data-dir '" + save.string() + "' >/dev/null 2>'" +
                                log.string() + "'";
    const int status = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadFile(log);
    return run;
}
} // namespace

// A save the game cannot write ends the run with one line and exit 3; a damaged or foreign one is
// kept aside and the game starts fresh. Never an abort, never a stray file.
TEST(GameShellRunTest, ASaveItCannotUseEndsTheRunCleanly)
{
    using namespace Tumble::TestSupport;
    namespace fs = std::filesystem;
    std::random_device device;
    const fs::path dir = fs::temp_directory_path() / ("tumble-badsave-" + std::to_string(device()));
    const fs::path save = dir / "save", file = save / "prefs.db";

    // One kind of unusable save: how to make it, whether the file is locked for the run, the exit
    // status expected and a phrase the log must hold.
    struct Case
    {
        const char* name;
        std::function<void()> make;
        bool lockFile;
        int status;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"folder in place of the save", [&] { fs::create_directories(file); }, false, 3, "is a folder"},
        {"read-only save", [&] { PreferenceStore(file).SetInt("player.gameplay.core.level.reach", 4); }, true,
         3, "read-only"},
        {"damaged data page", [&] { MakeStoreWithDamagedPage(file); }, false, 0, "moved aside"},
        {"another schema", [&] { ExecRaw(file, "CREATE TABLE scores (id INTEGER)"); }, false, 0,
         "moved aside"},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an empty folder; a copy moved aside by the one before would
        // otherwise be taken for its own.
        fs::remove_all(dir);
        fs::create_directories(save);
        c.make();
        // A folder in place of the save has no bytes to read, so it is remembered as empty and
        // left out of the comparison at the end.
        const std::string before = fs::is_regular_file(file) ? ReadBytes(file) : "";
        const std::vector<std::string> files = FilesIn(save);
        GameRun run;
        {
            // The lock lasts until this block ends, so the file is released again before its bytes
            // are compared and the folder is removed.
            std::optional<Unwritable> lock;
            if (c.lockFile)
            {
                lock.emplace(file);
                // Some users and file systems can write in spite of the lock. The case is then
                // skipped with a note, since it would prove nothing.
                if (!lock->Active())
                {
                    std::cout << "skipped " << c.name << ": this file system cannot make a file unwritable\n";
                    continue;
                }
            }
            run = RunGameOn(save);
            if (c.status != 0)
            {
                // Compared with the listing taken before the run, so a refused save must leave the
                // folder with the same names in it.
                EXPECT_EQ(FilesIn(save), files) << c.name << ": no -wal, -shm or copy left behind";
            }
        }
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.log;
        EXPECT_NE(run.log.find(c.says), std::string::npos) << c.name << "\n" << run.log;
        EXPECT_EQ(run.log.find("terminate called"), std::string::npos) << c.name << "\n" << run.log;
        EXPECT_EQ(run.log.find("AddressSanitizer"), std::string::npos) << c.name << "\n" << run.log;
        EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << c.name << "\n" << run.log;
        if (c.status != 0)
        {
            // One line break means one line: the player gets the reason and nothing else.
            EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << c.name << ": one line\n"
                                                                           << run.log;
        }
        else
        {
            std::string aside;
            for (const std::string& name : FilesIn(save))
            {
                // SQLite's side files share the name of their database, so they are passed over to
                // find the database itself.
                if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
                    !name.ends_with("-shm"))
                    aside = name;
            }
            ASSERT_FALSE(aside.empty()) << c.name;
            // Compared byte for byte, so the game may move the old save but not repair or change
            // it.
            EXPECT_EQ(ReadBytes(save / aside), before) << c.name << ": the old save is kept as it was";
        }
        // A refused save must be unchanged. The folder case has no regular file and so drops out
        // here.
        if (fs::is_regular_file(file) && c.status != 0)
        {
            EXPECT_EQ(ReadBytes(file), before) << c.name;
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// --stats ends a run with the median draw calls and triangles of its frames and the worst frame.
TEST(GameShellRunTest, StatsEndTheRunWithTheFrameCosts)
{
    std::random_device device;
    const auto dir = std::filesystem::temp_directory_path() / ("tumble-stats-" + std::to_string(device()));
    std::filesystem::create_directories(dir);
    const std::string command = "env -u TUMBLE_API_URL " + std::string(TUMBLE_GAME_BINARY) +
                                " --headless --frames 20 --stats --data-dir '" + dir.string() +
                                "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(Lines(output, "draws "), 1) << output;
    // The figures are parsed from where they begin, whatever was printed ahead of them.
    const auto at = output.find("draws ");
    ASSERT_NE(at, std::string::npos) << output;
    int draws = -1, triangles = -1;
    double worst = -1, update = -1, physics = -1, drawList = -1, render = -1;
    // The result is 7 only if each label matches in this order with a number after it; a changed
    // label ends the match early with a smaller count.
    ASSERT_EQ(
        std::sscanf(output.c_str() + at,
                    "draws %d triangles %d worst-frame %lf update %lf physics %lf draw-list %lf render %lf",
                    &draws, &triangles, &worst, &update, &physics, &drawList, &render),
        7)
        << output;
    EXPECT_GT(draws, 0) << "the interface alone takes calls";
    EXPECT_GT(triangles, 0);
    // The worst frame is at least as long as any other, and so at least as long as the median of
    // one of its parts.
    EXPECT_GE(worst, update);
    EXPECT_GE(worst, render);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
