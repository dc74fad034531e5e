#include "Appendix/NotificationScheduler.hpp"

#include "Appendix/Notifications.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Settings.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/HttpClientTestSupport.hpp"
#include "Engine/Platform/NotificationTestBus.hpp"
#include "Engine/Platform/Notifications.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

#include <gtest/gtest.h>
#include <iostream>

namespace
{
using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKeys;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using SW::Appendix::NotificationScheduler;
using SystemNotifications = Engine::Platform::Notifications;

// 2023-11-14 22:13:20 UTC: the next local midnight (UTC here) is 6400 s away.
constexpr double CT_NOW = 1700000000;

// A player with 3 lives of 5 who took today's gift; what the desktop got is checked by the caller.
// Exit status 0 when everything the child itself checks held.
int PlayAwayFromTheGame(bool notificationsOn)
{
    // Each check below returns a number of its own, from 10 to 15, so the exit status tells the
    // parent which step failed.
    Engine::ScopedPreferenceStore store;
    Engine::ScopedClock clock(CT_NOW);
    Engine::Clock::SetUtcOffset(0);
    PrefStorage::SetBool(PrefStorageKeys::PF_DEBUGGER_TIMELINE_SKIP, true);
    // The settings' switch starts push messaging, as the game's start does.
    SW::Appendix::Settings::SetNotifications(notificationsOn);
    Wallet::CreditCurrencyInitialBalancesEventually();
    Norva::Features::Timers::TimerManager timers;
    timers.Start();
    LivesManager lives;
    lives.OnEnable();
    // Two lives are missing, and the regeneration started on the next line counts from CT_NOW. All
    // lives are then back 3600 s later, the moment the plan must hold for lives.full.
    Wallet::Set(3, Currency::Lives, false);
    LivesManager::UpdateRegeneration();
    std::shared_ptr<Norva::Features::Economy::Reward> reward;
    // Today's gift has to be claimed first. Only then is the next one due at midnight, 6400 s
    // ahead, which is the time expected for daily.gift.
    const auto day = Norva::Features::Metagameplay::DailyGiftLedger::GetClaimableDay();
    if (!day || !Norva::Features::Metagameplay::DailyGiftLedger::TryClaim(*day, reward))
        return 10;

    NotificationScheduler scheduler;
    scheduler.OnEnable();
    // The token is handed out before the main scene listens to push messaging; it still arrives.
    scheduler.Update();
    const auto pushHandlers = NotificationScheduler::SubscribePushHandlers();
    // The push token reached the player record.
    if (notificationsOn &&
        (SW::Appendix::Notifications::DeviceToken().empty() ||
         SW::Appendix::Player::GetDeviceToken() != SW::Appendix::Notifications::DeviceToken()))
        return 11;
    // Whether a notification service is there is found out in the background. The loop waits in
    // real time, up to 2000 times 5 ms or 10 s, because the scoped clock stands still.
    for (int i = 0;
         i < 2000 && SystemNotifications::GetAvailability() == SystemNotifications::Availability::Unknown;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (SystemNotifications::GetAvailability() != SystemNotifications::Availability::Available)
        return 12;

    timers.OnApplicationPause(true);
    scheduler.OnApplicationPause(true);
    const auto& plan = scheduler.Plan();
    if (!notificationsOn)
    {
        // Switched off, the plan itself stays empty; the notifications are not merely held back
        // when they come due.
        if (!plan.empty())
            return 13;
    }
    else if (plan.size() != 2 || plan[0].Id != "lives.full" || plan[0].At != CT_NOW + 3600 ||
             plan[1].Id != "daily.gift" || plan[1].At != CT_NOW + 6400)
    {
        std::cerr << "unexpected plan of " << plan.size() << "\n";
        return 14;
    }
    // Away: nothing before its moment, each at its moment.
    for (const double away : {3599.0, 3600.0, 6400.0})
    {
        // One second before the lives are full nothing may show, at 3600 s the first is due and at
        // 6400 s the second.
        Engine::Clock::SetNow(CT_NOW + away);
        scheduler.Update();
        // Waits until the calls are out before the clock moves on, which keeps the order in the
        // service's record fixed.
        if (!SystemNotifications::WaitIdle(10))
            return 15;
    }
    scheduler.OnApplicationPause(false);
    timers.OnApplicationPause(false);
    // Resuming asks for the shown notifications to be closed; those calls have to be out before
    // Stop below, or the parent could miss the two Close lines.
    SystemNotifications::WaitIdle(10);
    scheduler.OnDisable();
    lives.OnDisable();
    SystemNotifications::Stop();
    SW::Appendix::Notifications::Reset();
    return 0;
}

TEST(NotificationSchedulerTest, LivesFullAndTheGiftShowAtTheirMomentsWhileTheGameIsAway)
{
    TumbleTest::TempDir dir;
    TumbleTest::PrivateBus bus(dir.Path());
    TumbleTest::NotificationServiceProcess service(bus.Address(), dir.Path());
    // The bus address and the static state of the game belong to the child, so neither run affects
    // the other or the rest of the test program.
    EXPECT_EQ(TumbleTest::InChildOnBus(bus.Address(), [] { return PlayAwayFromTheGame(true); }), 0);
    // Coming back takes them down.
    EXPECT_EQ(service.Calls(),
              (std::vector<std::string>{
                  "Notify Tumble 0 Your lives are full! | Every life is back. Ready for the next level?",
                  "Notify Tumble 0 Your daily gift is ready | Come back and open today's gift.", "Close 1",
                  "Close 2"}));
}

TEST(NotificationSchedulerTest, WithTheSettingOffNothingIsPlanned)
{
    TumbleTest::TempDir dir;
    TumbleTest::PrivateBus bus(dir.Path());
    TumbleTest::NotificationServiceProcess service(bus.Address(), dir.Path());
    EXPECT_EQ(TumbleTest::InChildOnBus(bus.Address(), [] { return PlayAwayFromTheGame(false); }), 0);
    // The child also fails when it finds no service, so the empty record is due to the setting and
    // not to a missing connection.
    EXPECT_TRUE(service.Calls().empty());
}

} // namespace
