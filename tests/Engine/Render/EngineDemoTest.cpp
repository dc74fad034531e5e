// Runs the tumble program's engine demo as a player would start it and checks what it reports.
#include "Engine/Resources/Image.hpp"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

const std::string kProgram = std::string(TUMBLE_BINARY_DIR) + "/src/tumble";

// Runs the program through the shell and returns its standard output and error together. The
// status is the raw value of pclose, which is 0 only for a normal exit with code 0, or -1 if the
// pipe could not be opened.
std::string RunTumble(const std::string& arguments, int& status)
{
    // Drivers already set in the environment are kept; otherwise the run needs neither display nor
    // sound device. The arguments reach the shell unquoted, so callers put quotes around paths
    // themselves.
    const std::string command =
        "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} '" +
        kProgram + "' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        status = -1;
        return output;
    }
    char buffer[4096];
    // A line longer than the buffer arrives in several pieces, which are simply joined. Reading to
    // the end before pclose keeps the program from blocking on a full pipe.
    while (std::fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    status = pclose(pipe);
    return output;
}

struct Stats
{
    // -1 means that the program did not report the number, which differs from a reported 0.
    int MedianDrawCalls = -1;
    int MaxDrawCalls = -1;
    int Picks = -1;
};

// Finds the statistics line anywhere in the output. "draw calls median 12 max 15 mesh instances 80
// picks 1" gives 12, 15 and 1; the 80 is read but not stored. Without such a line the fields stay
// at -1.
Stats ParseStats(const std::string& output)
{
    Stats s;
    const auto at = output.find("draw calls median");
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at, "draw calls median %d max %d mesh instances %*d picks %d",
                    &s.MedianDrawCalls, &s.MaxDrawCalls, &s.Picks);
    return s;
}

} // namespace

TEST(EngineDemoTest, TheDemoSceneStaysWithinTwentyDrawCallsWithAnItemOutlined)
{
    int status = 0;
    // The tap lands in the middle of the pile once it has come down.
    const std::string output =
        RunTumble("--demo engine --headless --frames 200 --stats --tap 270,700@2.5", status);
    ASSERT_EQ(status, 0) << output;
    const Stats s = ParseStats(output);
    // Without this check, a missing statistics line would leave -1 and pass the upper limit below.
    ASSERT_GE(s.MaxDrawCalls, 0) << output;
    EXPECT_EQ(s.Picks, 1) << output;
    EXPECT_LE(s.MaxDrawCalls, 20) << output;
    EXPECT_GE(s.MedianDrawCalls, 8) << "the pile, its shadows and the panel are all drawn";
}

TEST(EngineDemoTest, APressOnTheInterfacePicksNothing)
{
    int status = 0;
    // (100, 140) is the Shake button.
    const std::string output =
        RunTumble("--demo engine --headless --frames 200 --stats --tap 100,140@2.5", status);
    ASSERT_EQ(status, 0) << output;
    // Exactly 0 is expected, so a run that printed no statistics, and so gives -1, fails as well.
    EXPECT_EQ(ParseStats(output).Picks, 0) << output;
}

TEST(EngineDemoTest, TheOffscreenScreenshotShowsTheScene)
{
    const auto path = std::filesystem::temp_directory_path() / "tumble-demo-test" / "engine.png";
    // Removes a picture left by an earlier run, which could otherwise pass for the new one.
    std::filesystem::remove_all(path.parent_path());
    int status = 0;
    const std::string output = RunTumble("--demo engine --headless --size 270x585 --screenshot '" +
                                             path.string() + "' --at 1 --seconds 1",
                                         status);
    ASSERT_EQ(status, 0) << output;
    std::optional<Engine::Resources::Image> image;
    ASSERT_TRUE(Engine::Resources::Image::TryLoad(path, image)) << output;
    EXPECT_EQ(image->Width, 270);
    EXPECT_EQ(image->Height, 585);
    // Not blank: many colours, and the middle of the screen (the box) differs from the clear colour
    // in the bottom corner.
    std::set<std::uint32_t> colours;
    // Four bytes make a pixel; the first three are packed into one number and alpha is left out.
    for (std::size_t i = 0; i + 3 < image->Pixels.size(); i += 4)
        colours.insert(image->Pixels[i] | image->Pixels[i + 1] << 8 | image->Pixels[i + 2] << 16);
    EXPECT_GT(colours.size(), 200u);
    auto at = [&](int x, int y)
    {
        const std::uint8_t* p = &image->Pixels[(static_cast<std::size_t>(y) * image->Width + x) * 4];
        return std::uint32_t(p[0]) | p[1] << 8 | p[2] << 16;
    };
    // Two pixels in from the left and three rows up from the bottom edge: row 582 of 585.
    const std::uint32_t clear = at(2, image->Height - 3);
    int different = 0;
    // 20 rows by 23 columns make 460 samples, so at most 59 of them may show the clear colour.
    for (int y = 200; y < 400; y += 10)
        for (int x = 20; x < 250; x += 10)
            different += at(x, y) != clear ? 1 : 0;
    EXPECT_GT(different, 400) << "the pile fills the middle of the screen";
    std::filesystem::remove_all(path.parent_path());
}

TEST(EngineDemoTest, BadOptionsAreRefusedWithUsage)
{
    for (const char* bad : {"--size 12", "--frames -3", "--demo nope", "--bogus", "--tap 1"})
    {
        int status = 0;
        const std::string output = RunTumble(bad, status);
        // A crash would also give a status other than 0, so the program's own message is required
        // too.
        EXPECT_NE(status, 0) << bad;
        EXPECT_NE(output.find("tumble:"), std::string::npos) << bad << ": " << output;
    }
}

// The game's own field and heads-up widgets drawn through each context a device may give: desktop
// GL 3.3 and OpenGL ES 3.0 (what a phone has), screenshot taken three seconds into the first level
// (which starts about four seconds in: the start-up scene's wait and the bot's consent answer).
TEST(EngineDemoTest, TheFieldAndItsWidgetsDrawThroughGl33AndThroughEs30)
{
    const struct
    {
        const char* Name;
        const char* Flag;
    } contexts[] = {{"gl33", ""}, {"es30", "--gles"}};
    for (const auto& c : contexts)
    {
        SCOPED_TRACE(c.Name);
        const auto dir =
            std::filesystem::temp_directory_path() / ("tumble-field-shot-" + std::string(c.Name));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
        const auto path = dir / "field.png";
        int status = 0;
        const std::string output = RunTumble(
            std::string(c.Flag) + " --headless --size 270x585 --seed 3 --autoplay --levels 1 --data-dir '" +
                (dir / "save").string() + "' --shot '7:" + path.string() + "'",
            status);
        ASSERT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("OpenGL ES 3.0 context") != std::string::npos, std::string(c.Flag) == "--gles")
            << output;
        std::optional<Engine::Resources::Image> image;
        ASSERT_TRUE(Engine::Resources::Image::TryLoad(path, image)) << output;
        ASSERT_EQ(image->Width, 270);
        ASSERT_EQ(image->Height, 585);
        auto at = [&](int x, int y)
        {
            const std::uint8_t* p = &image->Pixels[(static_cast<std::size_t>(y) * image->Width + x) * 4];
            return std::uint32_t(p[0]) | p[1] << 8 | p[2] << 16;
        };
        // Many colours over the field's middle (the items), and the top band (the HUD's widgets) is
        // not one flat colour either.
        std::set<std::uint32_t> field, hud;
        for (int y = 150; y < 450; ++y)
            for (int x = 0; x < 270; ++x)
                field.insert(at(x, y));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 270; ++x)
                hud.insert(at(x, y));
        EXPECT_GT(field.size(), 200u);
        EXPECT_GT(hud.size(), 20u);
        std::filesystem::remove_all(dir);
    }
}
