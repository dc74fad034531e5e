#pragma once

#include "Appendix/Player.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/PrefStorage.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace LedgerTest
{

// Unix seconds of a wall-clock moment in the fixture's time zone (UTC unless a test moves it).
inline double At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    using Norva::Features::Metagameplay::LocalCalendar;
    const std::int64_t local = LocalCalendar::FromDate(year, month, day) +
                               hour * LocalCalendar::TicksPerHour + minute * LocalCalendar::TicksPerMinute +
                               second * LocalCalendar::TicksPerSecond;
    return static_cast<double>(LocalCalendar::UnixFromLocal(local));
}

inline std::int64_t LocalTicks(int year, int month, int day, int hour = 0, int minute = 0)
{
    using Norva::Features::Metagameplay::LocalCalendar;
    return LocalCalendar::FromDate(year, month, day) + hour * LocalCalendar::TicksPerHour +
           minute * LocalCalendar::TicksPerMinute;
}

// Points the asset lookup at another folder for a scope (an empty one: every table is missing).
class ScopedAssetsDir
{
public:
    explicit ScopedAssetsDir(const std::filesystem::path& folder)
    {
        if (const char* previous = std::getenv("TUMBLE_ASSETS_DIR"))
            m_previous = previous;
        std::filesystem::create_directories(folder);
        ::setenv("TUMBLE_ASSETS_DIR", folder.c_str(), 1);
    }
    ~ScopedAssetsDir()
    {
        if (m_previous)
            ::setenv("TUMBLE_ASSETS_DIR", m_previous->c_str(), 1);
        else
            ::unsetenv("TUMBLE_ASSETS_DIR");
    }
    ScopedAssetsDir(const ScopedAssetsDir&) = delete;
    ScopedAssetsDir& operator=(const ScopedAssetsDir&) = delete;

private:
    std::optional<std::string> m_previous;
};

// A fresh save, a fixed clock in UTC, a timer service and a seeded shared generator. December 2026:
// the 18th and the 25th are Fridays, the 22nd is a Tuesday.
class LedgerFixture : public ::testing::Test
{
protected:
    LedgerFixture()
    {
        Engine::Clock::SetUtcOffset(0);
        Engine::Clock::SetNow(At(2026, 12, 22, 10));
        Engine::Random::InitState(1234);
    }
    ~LedgerFixture() override { Engine::Clock::UseSystemTimeZone(); }

    static void SetNow(double unix) { Engine::Clock::SetNow(unix); }
    static void SetLevel(std::int32_t level)
    {
        Keel::Storage::PrefStorage::SetInt(SW::Appendix::Player::PF_GAMEPLAY_CORE_LEVEL_REACH, level);
    }

    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{0};
    Engine::ScopedRandomState m_random;
    Norva::Features::Timers::TimerManager m_timers;
};

} // namespace LedgerTest
