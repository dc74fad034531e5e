// The game started in each shipped language takes a screenshot of a level's start, through OpenGL
// offscreen, and says nothing wrong on the way: no glyph the fonts lack, no string the language's
// file lacks, no warning at all.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

class LocalizedScreenshotTest : public ::testing::TestWithParam<const char*>
{
};

// Standard output and error of a shell command, and its exit status.
int RunShell(const std::string& command, std::string& output)
{
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    return ::pclose(pipe);
}
} // namespace

TEST_P(LocalizedScreenshotTest, ALevelStartsInTheLanguageWithEveryGlyphDrawn)
{
    const std::string locale = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("tumble-shot-" + locale + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path shot = dir / "start.png";
    // Level 12 opens with the booster popup over the board: titles, a button, a lock label.
    // LeakSanitizer's scan at exit can crash on the dynamic TLS of Mesa's render threads (a fault of
    // the sanitizer with this glibc, depending on the memory layout), so the game does not scan for
    // leaks here; the other tests of the game do.
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
        std::string(TUMBLE_GAME_BINARY) + " --headless --data-dir " + (dir / "save").string() + " --locale " +
        locale + " --rank 12 --shot 2:" + shot.string() + " --seconds 2.5";
    std::string output;
    const int status = RunShell(command, output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("has a glyph"), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot be localized"), std::string::npos) << output;
    EXPECT_EQ(output.find("warning:"), std::string::npos) << output;
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    std::ifstream png(shot, std::ios::binary);
    std::stringstream bytes;
    bytes << png.rdbuf();
    EXPECT_EQ(bytes.str().substr(0, 4), "\x89PNG") << shot;
    EXPECT_GT(bytes.str().size(), 10000u) << "a whole screen";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedScreenshotTest,
                         ::testing::Values("en-US", "fr-FR", "de-DE", "es-ES", "it-IT", "pt-BR", "ru-RU",
                                           "ja-JP", "ko-KR", "zh-CN"),
                         [](const auto& info)
                         {
                             std::string name = info.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });
