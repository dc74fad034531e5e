#pragma once

#include "Appendix/API/TeamResponse.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace SW::Appendix
{

struct TeamPlayer
{
    std::string UserID;
    std::string Name;
};

// One life sent on a request; the sender is known so that a member is not offered to send twice.
struct LifeDonation
{
    std::string SenderID;
};

struct LifeRequest
{
    std::string UserID;
    std::vector<LifeDonation> LifeDonations;

    bool HasDonationFrom(const std::string& senderID) const;
    static LifeRequest FromResponse(const TeamLifeRequestResponse& response);
};

// A team as the game shows it, built from the backend's answer; absent arrays become empty ones.
struct Team
{
    std::string ID;
    std::string Name;
    std::string Description;
    std::int32_t MinimumLevel = 0;
    std::string OwnerID;
    std::string AvatarID;
    std::vector<TeamPlayer> Players;
    std::vector<LifeRequest> LifeRequests;

    std::int32_t PlayerCount() const { return static_cast<std::int32_t>(Players.size()); }
    // The open request of this member, or null.
    const LifeRequest* FindLifeRequest(const std::string& userID) const;

    static Team FromResponse(const TeamResponse& response);
};

} // namespace SW::Appendix
