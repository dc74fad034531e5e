// A process killed at a random moment while it moves money must lose nothing that a returned call had
// written, and the store must open cleanly afterwards. The child really forks and really gets SIGKILL.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"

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

TEST(PrefStorageKill, KilledWritersLoseNothingThatWasReturned)
{
    Engine::ScopedPreferenceStore scope;
    const auto file = scope.Folder() / Engine::PreferenceStore::CT_FILE_NAME;
    Wallet::Set(1000, Currency::Coins, false);
    Engine::PreferenceStore::CloseShared(); // no SQLite handle may cross a fork

    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 8; ++round)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            RunChild(file, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 180));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;

        std::int64_t start = -1, acknowledged = 0, report[2];
        while (::read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report))
        {
            start = report[0];
            acknowledged = report[1];
        }
        ::close(fds[0]);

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
            << "round " << round << ": stored " << stored << ", acknowledged " << done << " after " << acknowledged
            << " operations";
        EXPECT_GT(acknowledged, 0);
    }
}

} // namespace
