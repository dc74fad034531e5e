/*
 * Tests how ConnectivityChecker turns polled network state into change events, and how Kiwi joins
 * split settings. Reachability is forced to chosen values, and a checker is stepped by calling
 * Update with small time slices. Start polls at once, later polls wait for the check delay to run
 * out, and an event is raised only when the polled value differs from the last one.
 */
#include "Appendix/ConnectivityChecker.hpp"

#include "Appendix/Kiwi.hpp"
#include "Engine/Platform/Settings.hpp"

#include <gtest/gtest.h>

namespace
{
using Engine::NetworkReachability;
using Engine::Reachability;
using SW::Appendix::ConnectivityChecker;

// Switches the network off and on as the developer switch does, and puts the system back afterwards.
class ConnectivityCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_token = ConnectivityChecker::OnReachabilityChanged.Subscribe([this](NetworkReachability r)
                                                                       { m_changes.push_back(r); });
    }
    // The forced value outlives a single test, so it is cleared here to keep it from leaking into
    // the next one.
    void TearDown() override { Reachability::SetForced(std::nullopt); }

    // Frames of 1/60 s of real time until `seconds` have passed.
    void Frames(ConnectivityChecker& checker, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            checker.Update(1.0f / 60.0f);
    }

    std::vector<NetworkReachability> m_changes;
    Engine::EventToken m_token;
};

TEST_F(ConnectivityCheckerTest, TheFirstPollOfAConnectedDeviceAnnouncesIt)
{
    Reachability::SetForced(NetworkReachability::ReachableViaLocalAreaNetwork);
    ConnectivityChecker checker;
    // The checker starts out assuming no network, which is why the first poll of a connected
    // device counts as a change.
    EXPECT_EQ(checker.LastReachability(), NetworkReachability::NotReachable);
    checker.Start();
    EXPECT_EQ(m_changes, std::vector<NetworkReachability>{NetworkReachability::ReachableViaLocalAreaNetwork});
    Frames(checker, 3.0f);
    EXPECT_EQ(m_changes.size(), 1u); // no change, no event
}

TEST_F(ConnectivityCheckerTest, NetworkOffAndOnIsAnnouncedWithinOnePeriod)
{
    Reachability::SetForced(NetworkReachability::ReachableViaLocalAreaNetwork);
    ConnectivityChecker checker;
    checker.Start();
    // Drops the announcement made by Start, so that only the later switches are counted.
    m_changes.clear();

    Reachability::SetForced(NetworkReachability::NotReachable);
    EXPECT_FALSE(ConnectivityChecker::Reachable()); // read directly, before any poll
    // The extra 0.05 s is about three frames, enough to carry the summed frame times past the
    // delay despite rounding.
    Frames(checker, checker.ReachabilityCheckDelay() + 0.05f);
    EXPECT_EQ(m_changes, std::vector<NetworkReachability>{NetworkReachability::NotReachable});

    Reachability::SetForced(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(ConnectivityChecker::Reachable());
    Frames(checker, 0.5f);
    EXPECT_EQ(m_changes.size(), 1u); // not yet: the period has not run out
    // Together with the 0.5 s above this makes 1.05 s, which must be enough to reach the next
    // poll.
    Frames(checker, 0.55f);
    ASSERT_EQ(m_changes.size(), 2u);
    EXPECT_EQ(m_changes.back(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ConnectivityCheckerTest, AStoppedOrUnstartedCheckerDoesNotPoll)
{
    Reachability::SetForced(NetworkReachability::ReachableViaLocalAreaNetwork);
    ConnectivityChecker checker;
    Frames(checker, 2.0f);
    EXPECT_TRUE(m_changes.empty());
    checker.Start();
    checker.Stop();
    Reachability::SetForced(NetworkReachability::NotReachable);
    Frames(checker, 2.0f);
    // The single change comes from the poll in Start; after Stop, updates no longer notice that
    // the network went away.
    EXPECT_EQ(m_changes.size(), 1u);
}

TEST(KiwiTest, AssemblesFivePiecesFromTheSettings)
{
    Engine::Settings settings;
    settings.ApiTokenPieces = {"tu", "mb", "le", "-t", "ok"};
    // The key comes in two pieces and the token in five, so joining must follow the list's length
    // and order.
    settings.ChecksumKeyPieces = {"0011223344556677", "8899aabbccddeeff"};
    Engine::ScopedSettings scoped(settings);
    EXPECT_EQ(SW::Appendix::Kiwi::GetFruit(), "tumble-tok");
    EXPECT_EQ(SW::Appendix::Kiwi::GetDNA(), "00112233445566778899aabbccddeeff");
    Engine::ScopedSettings empty{Engine::Settings()};
    EXPECT_EQ(SW::Appendix::Kiwi::GetFruit(), "");
}

} // namespace
