/*
 * Works out what kind of network the device has from the system's interface list. ListInterfaces
 * gathers the facts, Classify turns them into one answer without touching the system, and Current
 * joins the two unless an answer has been forced through the atomic g_forced.
 */
#include "Engine/Platform/Reachability.hpp"

#include <algorithm>
#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Engine
{
namespace
{
// -1 means not forced.
std::atomic<int> g_forced{-1};

bool IsCarrierName(const std::string& name)
{
    // "ww" also catches modem names such as wwp0s20; wlan0 matches no prefix and so counts as
    // local network.
    for (const char* prefix : {"wwan", "rmnet", "ppp", "ww", "ccmni"})
    {
        if (name.starts_with(prefix))
            return true;
    }
    return false;
}
} // namespace

std::vector<Reachability::Interface> Reachability::ListInterfaces()
{
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    // On failure the list stays empty, which Classify reads as not reachable.
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_name)
            continue;
        // getifaddrs gives one entry per address, so an interface with IPv4 and IPv6 appears
        // several times; the flags are OR-ed into one record.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Interface& i) { return i.Name == entry->ifa_name; });
        if (it == out.end())
        {
            out.push_back(Interface{entry->ifa_name});
            it = out.end() - 1;
        }
        it->Up = it->Up || (entry->ifa_flags & IFF_UP) != 0;
        it->Running = it->Running || (entry->ifa_flags & IFF_RUNNING) != 0;
        it->Loopback = it->Loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null for an interface without an address.
        const bool ip = entry->ifa_addr &&
                        (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        it->HasAddress = it->HasAddress || ip;
    }
    freeifaddrs(list);
    return out;
}

NetworkReachability Reachability::Classify(const std::vector<Interface>& interfaces)
{
    bool carrier = false;
    for (const auto& i : interfaces)
    {
        if (i.Loopback || !i.Up || !i.Running || !i.HasAddress)
            continue;
        // A local network wins at once, whatever the order: wwan0 followed by eth0 still answers
        // local area network.
        if (!IsCarrierName(i.Name))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

NetworkReachability Reachability::Current()
{
    if (auto forced = Forced())
        return *forced;
    return Classify(ListInterfaces());
}

void Reachability::SetForced(std::optional<NetworkReachability> reachability)
{
    g_forced = reachability ? static_cast<int>(*reachability) : -1;
}

std::optional<NetworkReachability> Reachability::Forced()
{
    const int value = g_forced.load();
    // Zero is a real forced answer (NotReachable), so only negative values mean none.
    if (value < 0)
        return std::nullopt;
    return static_cast<NetworkReachability>(value);
}

} // namespace Engine
