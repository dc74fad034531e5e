// A process killed at a random moment while it moves money must lose nothing that a returned call had
// written, and the store must open cleanly afterwards; a game writing per frame must lose no frame it
// was told had reached the disk, and no frame may land in part. The child really forks and really
// gets SIGKILL.
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;

// The balance after `ops` operations starting from `start`: credit 3, credit 3, debit 5, ...
std::int64_t BalanceAfter(std::int64_t start, std::int64_t ops)
{
    std::int64_t b = start;
    for (std::int64_t j = 1; j <= ops; ++j)
        b += (j % 3 == 0) ? -5 : 3;
    return b;
}

[[noreturn]] void RunChild(const std::filesystem::path& file, int reportFd)
{
    Engine::PreferenceStore::OpenShared(file);
    const std::int64_t start = Wallet::GetBalance(Currency::Coins);
    for (std::int64_t j = 1;; ++j)
    {
        if (j % 3 == 0)
            (void)Wallet::Debit(5, Currency::Coins, true, "test", "kill");
        else
            Wallet::Credit(3, Currency::Coins, true, "test", "kill");
        // Reported only after the call returned: from here on this value must survive.
        const std::int64_t report[2] = {start, j};
        if (::write(reportFd, report, sizeof report) != static_cast<ssize_t>(sizeof report))
            ::_exit(3);
    }
}

// Forks `child`, which reports pairs of numbers through a pipe as it writes, SIGKILLs it at a
// random moment, and hands out the last pair it reported (untouched when it reported none).
void ForkWriteAndKill(void (*child)(const std::filesystem::path&, int), const std::filesystem::path& file,
                      std::mt19937& random, std::int64_t& first, std::int64_t& second)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        ::close(fds[0]);
        child(file, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 180));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
    std::int64_t report[2];
    while (::read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report))
    {
        first = report[0];
        second = report[1];
    }
    ::close(fds[0]);
}

TEST(PrefStorageKill, KilledWritersLoseNothingThatWasReturned)
{
    Engine::ScopedPreferenceStore scope;
    const auto file = scope.Folder() / Engine::PreferenceStore::CT_FILE_NAME;
    Wallet::Set(1000, Currency::Coins, false);
    Engine::PreferenceStore::CloseShared(); // no SQLite handle may cross a fork

    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 8; ++round)
    {
        std::int64_t start = -1, acknowledged = 0;
        ForkWriteAndKill(RunChild, file, random, start, acknowledged);
        if (::testing::Test::HasFatalFailure())
            return;

        Engine::PreferenceStore store(file); // opens (and checks) cleanly after the kill
        const std::int64_t stored = store.GetInt("norva.wallet.currencies.balance.coins", -1);
        if (start < 0)
        {
            continue; // killed before the first write returned
        }
        // Either every acknowledged operation, or those plus the one in flight.
        const std::int64_t done = BalanceAfter(start, acknowledged);
        const std::int64_t inFlight = BalanceAfter(start, acknowledged + 1);
        EXPECT_TRUE(stored == done || stored == inFlight)
            << "round " << round << ": stored " << stored << ", acknowledged " << done << " after "
            << acknowledged << " operations";
        EXPECT_GT(acknowledged, 0);
    }
}

// Each frame sets every "kill.now.<i>" to the frame's number and adds "kill.frame.<number>"; frames
// are numbered on from what the file holds, so they run on across kills.
constexpr int kKeysPerFrame = 8;
const std::string kFramePrefix = "kill.frame.";

std::string NowKey(int i)
{
    return "kill.now." + std::to_string(i);
}

[[noreturn]] void RunFrameChild(const std::filesystem::path& file, int reportFd)
{
    Engine::PreferenceStore store(file);
    const std::int64_t start = store.GetInt(NowKey(0), 0);
    store.BeginBatching();
    for (std::int64_t frame = start + 1;; ++frame)
    {
        for (int i = 0; i < kKeysPerFrame; ++i)
        {
            store.SetInt(NowKey(i), static_cast<std::int32_t>(frame));
            if (i == kKeysPerFrame / 2)
                store.SetInt(kFramePrefix + std::to_string(frame), static_cast<std::int32_t>(frame));
        }
        (void)store.Flush();
        // Every frame writes, so commit n carries frame start + n.
        const std::int64_t report[2] = {frame, start + static_cast<std::int64_t>(store.WrittenFrames())};
        if (::write(reportFd, report, sizeof report) != static_cast<ssize_t>(sizeof report))
            ::_exit(3);
    }
}

TEST(PrefStorageKill, KilledFrameWritersKeepEveryWrittenFrameWholeAndNoFrameInPart)
{
    Engine::ScopedPreferenceStore scope;
    const auto file = scope.Folder() / Engine::PreferenceStore::CT_FILE_NAME;
    Engine::PreferenceStore::CloseShared(); // no SQLite handle may cross a fork

    std::mt19937 random(std::random_device{}());
    std::int64_t everWritten = 0;
    for (int round = 0; round < 8; ++round)
    {
        std::int64_t flushed = 0, written = 0;
        ForkWriteAndKill(RunFrameChild, file, random, flushed, written);
        if (::testing::Test::HasFatalFailure())
            return;

        Engine::PreferenceStore store(file); // opens (and checks) cleanly after the kill
        const std::int64_t last = store.GetInt(NowKey(0), 0);
        for (int i = 1; i < kKeysPerFrame; ++i)
            EXPECT_EQ(store.GetInt(NowKey(i), -1), last)
                << "round " << round << ": frame " << last << " landed in part";
        std::set<std::int64_t> frames;
        for (const auto& entry : store.Entries())
            if (entry.Key.starts_with(kFramePrefix))
                frames.insert(std::stoll(entry.Key.substr(kFramePrefix.size())));
        EXPECT_EQ(static_cast<std::int64_t>(frames.size()), last)
            << "round " << round << ": a frame is missing";
        if (!frames.empty())
        {
            EXPECT_EQ(*frames.rbegin(), last) << "round " << round << ": a later frame landed in part";
        }
        EXPECT_GE(last, written) << "round " << round << ": a frame reported as written was lost";
        if (flushed > 0)
        {
            EXPECT_LE(last, flushed + 1) << "round " << round << ": a frame never flushed is on disk";
        }
        everWritten = std::max(everWritten, written);
    }
    EXPECT_GT(everWritten, 0) << "no frame was ever reported as written: the kills came too early";
}

} // namespace
