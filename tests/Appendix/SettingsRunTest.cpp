// The player's switches across restarts of the real program: two runs of tumble on one save folder,
// with tumble-profile storing and reading the switches between them.
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace
{

struct ProgramRun
{
    int Status = -1;
    std::string Output;
};

ProgramRun Command(const std::string& command)
{
    ProgramRun run;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.Output += buffer.data();
    run.Status = ::pclose(pipe);
    return run;
}

class SettingsRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path() / ("tumble-settings-run-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    ProgramRun Game()
    {
        return Command("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(TUMBLE_GAME_BINARY) +
                       "' --headless --frames 20 --data-dir '" + m_dir.string() + "'");
    }
    nlohmann::json Settings(const std::string& changes = "")
    {
        const ProgramRun run = Command("'" + std::string(TUMBLE_PROFILE_BINARY) + "' --data-dir '" +
                                       m_dir.string() + "' settings " + changes);
        EXPECT_EQ(run.Status, 0) << run.Output;
        return nlohmann::json::parse(run.Output, nullptr, false);
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(SettingsRunTest, TheSwitchesSurviveRestartsAndApplyAtEachStart)
{
    // A fresh install: all four on, and the game says so as it applies them.
    ProgramRun run = Game();
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("[SW] settings: music on, effects on, haptics on, notifications on"),
              std::string::npos)
        << run.Output;
    EXPECT_EQ(Settings(),
              nlohmann::json::parse(R"({"Music":true,"SFX":true,"Haptics":true,"Notifications":true})"));

    Settings("music=off notifications=off");
    // Two starts in a row: the start-up applies the stored switches and leaves them as they were.
    for (int start = 0; start < 2; ++start)
    {
        run = Game();
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_NE(run.Output.find("[SW] settings: music off, effects on, haptics on, notifications off"),
                  std::string::npos)
            << "start " << start << ":\n"
            << run.Output;
        EXPECT_EQ(run.Output.find("warning"), std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.find("error"), std::string::npos) << run.Output;
    }
    EXPECT_EQ(Settings(),
              nlohmann::json::parse(R"({"Music":false,"SFX":true,"Haptics":true,"Notifications":false})"));

    Settings("music=on sfx=off haptics=off");
    run = Game();
    EXPECT_NE(run.Output.find("[SW] settings: music on, effects off, haptics off, notifications off"),
              std::string::npos)
        << run.Output;
}
