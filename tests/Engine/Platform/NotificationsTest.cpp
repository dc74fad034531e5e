/*
 * Checks the notification client from a child process that talks to a message bus of the test's
 * own. The child starts the client, waits for its answer, shows and closes notifications and
 * stops; it reports back through its exit number alone. The parent then compares that number with
 * 0 and, where a recording service ran, the calls the service received. Waiting for the answer
 * comes before any showing, since availability is Unknown at first.
 */
#include "Engine/Platform/Notifications.hpp"

#include "Engine/Platform/HttpClientTestSupport.hpp"
#include "Engine/Platform/NotificationTestBus.hpp"

#include <gtest/gtest.h>
#include <iostream>

namespace
{
using Engine::Platform::Notifications;
using TumbleTest::InChildOnBus;
using TumbleTest::NotificationServiceProcess;
using TumbleTest::PrivateBus;

// In the child: until the service answered whether it can be used.
Notifications::Availability WaitForAnswer()
{
    // Gives up after 2000 waits of 5 ms, about ten seconds, and then returns Unknown, so a silent
    // service fails the caller's comparison instead of hanging the child.
    for (int i = 0; i < 2000 && Notifications::GetAvailability() == Notifications::Availability::Unknown; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Notifications::GetAvailability();
}

TEST(NotificationsTest, WithoutANotificationServiceItSaysSoAndNothingFails)
{
    TumbleTest::TempDir dir;
    PrivateBus bus(dir.Path());
    // Two ways to have no service: a socket path with no bus behind it, and a real bus on which
    // this test starts no service.
    for (const std::string& address : {"unix:path=" + (dir / "no-bus-here").string(), bus.Address()})
    {
        SCOPED_TRACE(address);
        const int status =
            InChildOnBus(address,
                         []
                         {
                             // Each check returns a number of its own, so the status seen by the
                             // parent names the step that failed.
                             Notifications::Start("Tumble");
                             if (WaitForAnswer() != Notifications::Availability::Unavailable)
                                 return 1;
                             if (Notifications::UnavailableReason().empty())
                                 return 2;
                             // Showing without a service must leave nothing pending: WaitIdle
                             // still succeeds and the count stays 0.
                             Notifications::Show("lives.full", "title", "body");
                             if (!Notifications::WaitIdle(10) || Notifications::ShownCount() != 0)
                                 return 3;
                             Notifications::Stop();
                             return 0;
                         });
        EXPECT_EQ(status, 0);
    }
}

TEST(NotificationsTest, NotificationsGoToTheDesktopsServiceAndAreReplacedAndClosedById)
{
    TumbleTest::TempDir dir;
    PrivateBus bus(dir.Path());
    NotificationServiceProcess service(bus.Address(), dir.Path());
    const int status = InChildOnBus(bus.Address(),
                                    []
                                    {
                                        Notifications::Start("Tumble");
                                        if (WaitForAnswer() != Notifications::Availability::Available)
                                        {
                                            // The parent gets just a number, so the reason is
                                            // printed here.
                                            std::cerr << Notifications::UnavailableReason() << "\n";
                                            return 1;
                                        }
                                        if (Notifications::ServerName() != "Recorder / Tumble tests")
                                            return 2;
                                        Notifications::Show("lives.full", "Lives", "All back");
                                        // The same id again replaces the first notification
                                        // instead of adding one.
                                        Notifications::Show("lives.full", "Lives again", "Still all back");
                                        Notifications::Show("daily.gift", "Gift", "Ready");
                                        Notifications::Close("lives.full");
                                        Notifications::Close("never.shown");
                                        // Two ids were shown and one was closed, which leaves 1.
                                        if (!Notifications::WaitIdle(10) || Notifications::ShownCount() != 1)
                                            return 3;
                                        // What is still shown goes with the service.
                                        Notifications::Stop();
                                        return 0;
                                    });
    EXPECT_EQ(status, 0);
    // The number after the name is the notification to replace, 0 for a new one. The service
    // numbers the first 1, the second call reuses 1, and the gift gets 2. "Close 1" is the
    // explicit close, "Close 2" comes from Stop, and the id never shown causes no call.
    EXPECT_EQ(service.Calls(),
              (std::vector<std::string>{"Notify Tumble 0 Lives | All back",
                                        "Notify Tumble 1 Lives again | Still all back",
                                        "Notify Tumble 0 Gift | Ready", "Close 1", "Close 2"}));
}

} // namespace
