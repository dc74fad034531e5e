#include "Engine/Platform/StoreDamage.hpp"
#include "Support/ServerProcess.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{
constexpr const char* CT_TOKEN = "tok-gameview-autoplay-run";
constexpr const char* CT_CHECKSUM_KEY = "8899aabbccddeeff0011223344556677";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    Backend::ServerProcess server(options);

    {
        std::ofstream settings(dir / "game" / "settings.json");
        settings << "{\"api_url\": \"http://127.0.0.1:" << server.Port() << "\", \"api_token\": \""
                 << CT_TOKEN << "\", \"checksum_key\": \"" << CT_CHECKSUM_KEY << "\"}\n";
    }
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
    EXPECT_EQ(Lines(output, ": won,"), 5) << output;
    for (int rank = 1; rank <= 5; ++rank)
        EXPECT_EQ(Lines(output, "Level " + std::to_string(rank) + ": won"), 1) << output;
    EXPECT_EQ(Lines(output, "Autoplay: 5 levels, 5 won, 0 lost"), 1) << output;
    EXPECT_EQ(Lines(log, "levels from the backend"), 1) << log;
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    EXPECT_EQ(log.find(CT_TOKEN), std::string::npos) << "the access token showed in the log";

    server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

namespace
{
struct GameRun
{
    int status = -1;
    std::string log;
};

// One short headless run of the game on the given save folder, offline.
GameRun RunGameOn(const std::filesystem::path& save)
{
    const std::filesystem::path log = save.parent_path() / "game.log";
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
        fs::remove_all(dir);
        fs::create_directories(save);
        c.make();
        const std::string before = fs::is_regular_file(file) ? ReadBytes(file) : "";
        const std::vector<std::string> files = FilesIn(save);
        GameRun run;
        {
            std::optional<Unwritable> lock;
            if (c.lockFile)
            {
                lock.emplace(file);
                if (!lock->Active())
                {
                    std::cout << "skipped " << c.name << ": this file system cannot make a file unwritable\n";
                    continue;
                }
            }
            run = RunGameOn(save);
            if (c.status != 0)
            {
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
            EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << c.name << ": one line\n"
                                                                           << run.log;
        }
        else
        {
            std::string aside;
            for (const std::string& name : FilesIn(save))
            {
                if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
                    !name.ends_with("-shm"))
                    aside = name;
            }
            ASSERT_FALSE(aside.empty()) << c.name;
            EXPECT_EQ(ReadBytes(save / aside), before) << c.name << ": the old save is kept as it was";
        }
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
                                " --headless --frames 20 --stats --data-dir '" + dir.string() + "' 2>/dev/null";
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
    const auto at = output.find("draws ");
    ASSERT_NE(at, std::string::npos) << output;
    int draws = -1, triangles = -1;
    double worst = -1, update = -1, physics = -1, drawList = -1, render = -1;
    ASSERT_EQ(std::sscanf(output.c_str() + at,
                          "draws %d triangles %d worst-frame %lf update %lf physics %lf draw-list %lf render %lf",
                          &draws, &triangles, &worst, &update, &physics, &drawList, &render),
              7)
        << output;
    EXPECT_GT(draws, 0) << "the interface alone takes calls";
    EXPECT_GT(triangles, 0);
    EXPECT_GE(worst, update);
    EXPECT_GE(worst, render);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
