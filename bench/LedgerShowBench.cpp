// How long `tumble-profile show` takes on a full profile: the report alone on running services, and
// the whole program as a tester runs it (process start, store open, start-up sync, report, save).
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "ProfileOptions.hpp"
#include "ProfileReport.hpp"
#include "ProfileSession.hpp"
#include "Storage/PrefStorage.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Filling and reading share this one instant, so the 30 and 60 minute modes set in FillProfile
// have not run out when the report is made.
constexpr std::int64_t kSaturday = 1'798'279'200; // 2026-12-26 10:00 UTC

// A player well into the game: every feature open, every ledger and timer in use.
void FillProfile(const fs::path& folder)
{
    Tumble::Profile::ProfileOptions options;
    options.DataDir = folder.string();
    options.Now = kSaturday;
    // The session has to exist before the storage and manager calls below, and it ends with this
    // function, before a benchmark opens the same folder.
    Tumble::Profile::ProfileSession session(options);
    // Written before the ledgers are synced, so that the sync already sees level 60.
    Keel::Storage::PrefStorage::SetInt(SW::Appendix::Player::PF_GAMEPLAY_CORE_LEVEL_REACH, 60);
    Tumble::Profile::ProfileSession::SyncLedgers();
    SW::Appendix::BoosterManager::EnableInfiniteMode(std::chrono::minutes(30), SW::Models::Game::Booster::A);
    Norva::Features::Lives::LivesManager::EnableInfiniteMode(std::chrono::minutes(60));
}

fs::path MakeFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("tumble-ledger-bench-" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::setenv("TZ", "UTC", 1);
    FillProfile(folder);
    return folder;
}

void BM_ShowReport(benchmark::State& state)
{
    const fs::path folder = MakeFolder();
    {
        Tumble::Profile::ProfileOptions options;
        options.DataDir = folder.string();
        options.Now = kSaturday;
        // The inner block ends this session before the folder under it is deleted.
        Tumble::Profile::ProfileSession session(options);
        for (auto _ : state)
        {
            // Measures both making the report and turning it into indented text.
            std::string text = Tumble::Profile::ProfileReport::Show().dump(2);
            benchmark::DoNotOptimize(text);
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ShowReport)->Unit(benchmark::kMicrosecond);

void BM_ShowProgram(benchmark::State& state)
{
    const fs::path folder = MakeFolder();
    // Prepared before the fork, so the child only has to redirect its output and start the
    // program.
    const std::string now = std::to_string(kSaturday);
    for (auto _ : state)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // Keeps the program's report out of the benchmark's own table on standard output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execl(TUMBLE_PROFILE_BINARY, TUMBLE_PROFILE_BINARY, "--data-dir", folder.c_str(), "--now",
                    now.c_str(), "show", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The exit code can be read only after a normal exit, so that is tested first. A failed
        // exec shows up here as code 127.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("tumble-profile show failed");
            // Marking the run as skipped does not leave a range-based loop, so the break is
            // needed.
            break;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ShowProgram)->Unit(benchmark::kMillisecond);

} // namespace
