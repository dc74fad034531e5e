// The game as a phone loads it: libtumble_app.so opened with dlopen, SDL_main found by name and run on
// a thread of its own (SDL's Java activity does the same), the window's insets reported beforehand
// from the loading thread, as the activity's UI thread would.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using MainFunction = int (*)(int, char**);
using ReportFunction = int (*)(float, float, float, float);

// Exit statuses of the loading child for what went wrong before the game ran.
constexpr int CT_NOT_LOADED = 90;
constexpr int CT_NO_ENTRY = 91;
constexpr int CT_BAD_REPORT_TAKEN = 92;
constexpr int CT_REPORT_REFUSED = 93;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the activity does, in a child process so that the game's process-wide state and its exit
// stay out of the test's.
[[noreturn]] void LoadAndRun(const std::vector<std::string>& args, const std::filesystem::path& output)
{
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    ::unsetenv("TUMBLE_API_URL");
    void* library = ::dlopen(TUMBLE_APP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
        std::exit(CT_NOT_LOADED);
    }
    auto sdlMain = reinterpret_cast<MainFunction>(::dlsym(library, "SDL_main"));
    auto report = reinterpret_cast<ReportFunction>(::dlsym(library, "TumbleReportSafeArea"));
    if (sdlMain == nullptr || report == nullptr)
        std::exit(CT_NO_ENTRY);
    if (report(88, -1, 0, 0) == 0 || report(NAN, 0, 0, 0) == 0)
        std::exit(CT_BAD_REPORT_TAKEN);
    if (report(88, 34, 0, 0) != 0)
        std::exit(CT_REPORT_REFUSED);

    std::vector<std::string> owned = args;
    std::vector<char*> argv;
    for (std::string& arg : owned)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int status = -1;
    std::thread sdlThread([&] { status = sdlMain(static_cast<int>(owned.size()), argv.data()); });
    sdlThread.join();
    std::fflush(stdout);
    std::exit(status);
}

TEST(AppLibraryTest, SdlMainOnAThreadOfItsOwnPlaysALevelWithTheReportedSafeArea)
{
    std::random_device device;
    const auto dir =
        std::filesystem::temp_directory_path() / ("tumble-app-library-" + std::to_string(device()));
    std::filesystem::create_directories(dir / "game");
    const auto output = dir / "output.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        LoadAndRun(
            {"tumble", "--headless", "--autoplay", "--levels", "1", "--data-dir", (dir / "game").string()},
            output);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string text = ReadFile(output);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("Autoplay: 1 level, 1 won"), std::string::npos) << text;
    EXPECT_NE(text.find("safe area insets top 88, bottom 34, left 0, right 0 (the system's)"),
              std::string::npos)
        << text;
    std::filesystem::remove_all(dir);
}

// Only the entry points are visible to the process that loads the library: nothing of the game's
// own can be taken over by a symbol of the loader's.
TEST(AppLibraryTest, ExportsOnlyItsEntryPoints)
{
    const std::string command =
        std::string("nm -D --defined-only --format=just-symbols ") + TUMBLE_APP_LIBRARY;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        symbols.emplace_back(line, std::strcspn(line, "\n"));
    ASSERT_EQ(::pclose(pipe), 0) << command;
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, (std::vector<std::string>{"SDL_main", "TumbleMain", "TumbleReportSafeArea"}));
}

} // namespace
