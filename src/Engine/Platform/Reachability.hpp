#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

enum class NetworkReachability : std::int32_t
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// What the operating system reports about the device's network. On Linux: an interface other than
// loopback that is up, running and has an IPv4 or IPv6 address means reachable; mobile modems
// (wwan*, rmnet*, ppp*, usb modems named ww*) count as the carrier network.
//
//   if (Engine::Reachability::Current() == Engine::NetworkReachability::NotReachable) ...
class Reachability
{
public:
    struct Interface
    {
        std::string Name;
        bool Up = false;
        bool Running = false;
        bool Loopback = false;
        bool HasAddress = false;
    };

    // Asks the system now (a few microseconds; fine to call every second).
    static NetworkReachability Current();
    // The system's interfaces, merged by name.
    static std::vector<Interface> ListInterfaces();
    static NetworkReachability Classify(const std::vector<Interface>& interfaces);

    // Forces an answer, as a developer "network off" switch does; nullopt asks the system again.
    static void SetForced(std::optional<NetworkReachability> reachability);
    static std::optional<NetworkReachability> Forced();
};

} // namespace Engine
