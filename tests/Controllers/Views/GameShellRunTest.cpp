#include "Support/ServerProcess.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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
