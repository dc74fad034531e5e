/*
 * Checks how a list of network interfaces becomes one answer and how that answer can be forced.
 * Classify gets hand-made interfaces, so its table needs no real network, while the second test
 * uses the machine's own list.
 */
#include "Engine/Platform/Reachability.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using Engine::NetworkReachability;
using Engine::Reachability;
using Interface = Engine::Reachability::Interface;

TEST(ReachabilityTest, ClassifiesTheSystemsInterfaces)
{
    // The flags stand for up, running, loopback and having an address, in that order; ethNoAddress
    // differs from eth only in the last.
    const Interface lo{"lo", true, true, true, true};
    const Interface eth{"eth0", true, true, false, true};
    const Interface ethDown{"eth0", false, false, false, true};
    const Interface ethNoAddress{"eth0", true, true, false, false};
    const Interface wlanNotRunning{"wlan0", true, false, false, true};
    const Interface wwan{"wwan0", true, true, false, true};
    struct Case
    {
        std::string Name;
        std::vector<Interface> Interfaces;
        NetworkReachability Expected;
    };
    // wwan0 has the same flags as eth0, so only its name can mark it as a carrier network. Listing
    // it before the cable shows that the local network wins by rank, not by position.
    const std::vector<Case> cases = {
        {"nothing", {}, NetworkReachability::NotReachable},
        {"loopback only", {lo}, NetworkReachability::NotReachable},
        {"cable", {lo, eth}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"cable down", {lo, ethDown}, NetworkReachability::NotReachable},
        {"no address yet", {lo, ethNoAddress}, NetworkReachability::NotReachable},
        {"wifi not associated", {lo, wlanNotRunning}, NetworkReachability::NotReachable},
        {"modem", {lo, wwan}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"modem and cable", {wwan, eth}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::Classify(c.Interfaces), c.Expected) << c.Name;
}

TEST(ReachabilityTest, TheSystemListHasLoopbackAndAForcedAnswerWins)
{
    const auto interfaces = Reachability::ListInterfaces();
    EXPECT_TRUE(
        std::any_of(interfaces.begin(), interfaces.end(), [](const Interface& i) { return i.Loopback; }));
    EXPECT_EQ(Reachability::Current(), Reachability::Classify(interfaces));
    Reachability::SetForced(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
    // The forced answer outlives the test, so it must be cleared.
    Reachability::SetForced(std::nullopt);
    EXPECT_EQ(Reachability::Current(), Reachability::Classify(Reachability::ListInterfaces()));
}

} // namespace
